// The files the program offers: the browser extension and the desktop installers.
import { hostBridge } from '../../host/bridge';
import { openOutside } from '../../host/openOutside';
import { show } from '../../kit/notification';
import { buildSettings, isDevelopmentBuild } from '../../lib/buildSettings';
import { i18n } from '../../lib/localization';

export const EXTENSION_FILE = 'corvane-extension.zip';

export const installerFile = (): string =>
  isDevelopmentBuild(buildSettings()) ? 'corvane-setup-dev.msi' : 'corvane-setup-prod.msi';

/**
 * Where to download the file from, or null when the program's assets do not hold it (a server that
 * answers a missing file with the app's page would otherwise hand out that page under the file's
 * name). The desktop program's web view cannot download from the program's own scheme, so there
 * the file is read and handed over as a blob.
 */
async function downloadAddress(path: string): Promise<string | null> {
  const inDesktop = hostBridge() !== null;
  try {
    const answer = await fetch(path, { method: inDesktop ? 'GET' : 'HEAD', cache: 'no-store' });
    if (!answer.ok || (answer.headers.get('Content-Type') ?? '').startsWith('text/html')) return null;
    return inDesktop ? URL.createObjectURL(await answer.blob()) : path;
  } catch {
    return null;
  }
}

/** Downloads one of the program's files under its name, or says it is not available. */
export async function downloadFile(fileName: string): Promise<void> {
  const path = `/${fileName}`;
  const address = await downloadAddress(path);
  if (!address) {
    show(i18n.t('downloadApp.unavailable', 'This download is not available right now.'), 'error');
    return;
  }
  const link = document.createElement('a');
  link.href = address;
  link.download = fileName;
  document.body.appendChild(link);
  link.click();
  link.remove();
  // The download has taken the blob's bytes by then.
  if (address !== path) setTimeout(() => URL.revokeObjectURL(address), 60_000);
}

function openOrDownload(address: string | undefined, fileName: string): Promise<void> {
  if (address) return openOutside(address).catch(() => {});
  return downloadFile(fileName);
}

/** The extension's store page when the build names one, else its package. */
export const installExtension = (): Promise<void> =>
  openOrDownload(buildSettings().CHROME_EXTENSION_URL, EXTENSION_FILE);

/** The Windows download page when the build names one, else the installer of this kind of build. */
export const downloadInstaller = (): Promise<void> =>
  openOrDownload(buildSettings().WINDOWS_DOWNLOAD_URL, installerFile());
