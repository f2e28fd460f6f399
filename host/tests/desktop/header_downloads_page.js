// Page script for corvane-desktop-probe --page-script: what the header's "Get Corvane" relies on
// inside the desktop program. The wrapper then checks the saved file and the system browser's log.
async function run() {
  const checks = [];
  const check = (ok, what) => checks.push({ ok: Boolean(ok), what });
  const host = window.__CORVANE_HOST__;

  // A missing installer is a 404 from the program's own files, not the app's page.
  const missing = await fetch('/corvane-setup-prod.msi', { method: 'HEAD' });
  check(missing.status === 404, `a missing installer answers 404 (got ${missing.status})`);
  const extension = await fetch('/corvane-extension.zip', { method: 'HEAD' });
  check(extension.ok, `the extension package is there (got ${extension.status})`);

  // The download the header starts in the program: the file read from its own assets, handed
  // over as a blob through a link with the download attribute, clicked and removed.
  const bytes = await (await fetch('/corvane-extension.zip')).blob();
  const link = document.createElement('a');
  link.href = URL.createObjectURL(bytes);
  link.download = 'corvane-extension.zip';
  document.body.appendChild(link);
  link.click();
  link.remove();

  // An outside address goes to the system's browser through the host.
  try {
    await host.invoke('open_url', { url: 'https://example.com/get-corvane' });
    check(true, 'open_url accepted an outside address');
  } catch (error) {
    check(false, `open_url failed: ${error?.message ?? error}`);
  }
  check(location.origin.startsWith('corvane://'), 'the window stayed on the program');
  // The program ends when this reports; the download of a small file is done well before.
  await new Promise((resolve) => setTimeout(resolve, 3000));
  report({ checks, lines: [] });
}
