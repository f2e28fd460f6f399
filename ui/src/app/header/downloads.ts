// The files the program offers: the browser extension and the desktop installers.
import { openOutside } from '../../host/openOutside';
import { show } from '../../kit/notification';
import { buildSettings, isDevelopmentBuild } from '../../lib/buildSettings';
import { i18n } from '../../lib/localization';

export const EXTENSION_FILE = 'corvane-extension.zip';

export const installerFile = (): string =>
  isDevelopmentBuild(buildSettings()) ? 'corvane-setup-dev.msi' : 'corvane-setup-prod.msi';

/**
 * Whether the program's own assets hold the file. A server that answers a missing file with the
 * app's page would otherwise hand out that page under the file's name.
 */
async function fileExists(path: string): Promise<boolean> {
  try {
    const answer = await fetch(path, { method: 'HEAD', cache: 'no-store' });
    return answer.ok && !(answer.headers.get('Content-Type') ?? '').startsWith('text/html');
  } catch {
    return false;
  }
}

/** Downloads one of the program's files under its name, or says it is not available. */
export async function downloadFile(fileName: string): Promise<void> {
  const path = `/${fileName}`;
  if (!(await fileExists(path))) {
    show(i18n.t('downloadApp.unavailable', 'This download is not available right now.'), 'error');
    return;
  }
  const link = document.createElement('a');
  link.href = path;
  link.download = fileName;
  document.body.appendChild(link);
  link.click();
  link.remove();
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
