// Development builds are told apart at a glance: " Dev" in the title and a distinct icon.
export function applyDevelopmentMarks(doc: Document, appTitle: string): void {
  doc.title = `${appTitle} Dev`;
  let icon = doc.querySelector<HTMLLinkElement>('link[rel="icon"]');
  if (!icon) {
    icon = doc.createElement('link');
    icon.rel = 'icon';
    doc.head.appendChild(icon);
  }
  icon.href = '/logo-dev.svg';
  icon.type = 'image/svg+xml';
}
