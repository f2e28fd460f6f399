import { hostBridge, invoke } from './bridge';

/**
 * Opens an address outside the program: the system's browser (or mail program) through the host
 * in the desktop program, a new window without a way back to this page in a browser.
 */
export async function openOutside(url: string): Promise<void> {
  const host = hostBridge();
  if (host) {
    await invoke(host, 'open_url', { url });
    return;
  }
  window.open(url, '_blank', 'noopener');
}
