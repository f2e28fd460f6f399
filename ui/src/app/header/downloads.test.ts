import { afterEach, describe, expect, it, vi } from 'vitest';
import { useNotificationStore } from '../../kit/notification';
import { initBuildSettings } from '../../lib/buildSettings';
import { downloadInstaller, installExtension } from './downloads';

const settings = (members: Record<string, string> = {}) =>
  initBuildSettings({
    API_URL: 'http://api.test/v7',
    APP_TITLE: 'Corvane',
    APPLICATION_ID: 'ZRWKTM2P-EXAC-7LUQ-BNSV-GOPAXC8RJTMD',
    MODE: 'production',
    ...members,
  });

/** Answers HEAD requests and records the link the page clicks. */
function serve(status: number, contentType: string) {
  const fetched = vi.fn(async () => new Response(null, { status, headers: { 'Content-Type': contentType } }));
  vi.stubGlobal('fetch', fetched);
  const clicked: { href: string; download: string }[] = [];
  vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
    clicked.push({
      href: this.href.startsWith('blob:') ? this.href : new URL(this.href).pathname,
      download: this.download,
    });
  });
  return { fetched, clicked };
}

describe('downloads', () => {
  afterEach(() => {
    vi.unstubAllGlobals();
    vi.restoreAllMocks();
    useNotificationStore.setState({ open: false });
  });

  it('downloads the production installer when it exists', async () => {
    settings();
    const { fetched, clicked } = serve(200, 'application/x-msi');
    await downloadInstaller();
    expect(fetched).toHaveBeenCalledWith(
      '/corvane-setup-prod.msi',
      expect.objectContaining({ method: 'HEAD' }),
    );
    expect(clicked).toEqual([{ href: '/corvane-setup-prod.msi', download: 'corvane-setup-prod.msi' }]);
  });

  it.each([
    ['a 404', 404, 'text/plain'],
    ['the app page instead of the file', 200, 'text/html; charset=utf-8'],
  ])('a missing installer (%s) gives an error notification, not a file', async (_, status, type) => {
    settings();
    const { clicked } = serve(status, type);
    await downloadInstaller();
    expect(clicked).toEqual([]);
    expect(useNotificationStore.getState()).toMatchObject({ open: true, severity: 'error' });
  });

  it('in the desktop program reads the file and hands it over as a blob', async () => {
    settings();
    const { fetched, clicked } = serve(200, 'application/zip');
    vi.stubGlobal('__CORVANE_HOST__', {});
    const createObjectURL = vi.fn(() => 'blob:corvane://app/7e1');
    vi.stubGlobal('URL', Object.assign(URL, { createObjectURL, revokeObjectURL: vi.fn() }));
    await installExtension();
    expect(fetched).toHaveBeenCalledWith(
      '/corvane-extension.zip',
      expect.objectContaining({ method: 'GET' }),
    );
    expect(createObjectURL).toHaveBeenCalledOnce();
    expect(clicked.map((link) => link.download)).toEqual(['corvane-extension.zip']);
  });

  it('opens the configured store page and download page instead of downloading', async () => {
    settings({ CHROME_EXTENSION_URL: 'https://store.test/ext', WINDOWS_DOWNLOAD_URL: 'https://dl.test/win' });
    const { fetched } = serve(200, 'application/zip');
    const opened = vi.fn();
    vi.stubGlobal('open', opened);
    await installExtension();
    await downloadInstaller();
    expect(opened.mock.calls).toEqual([
      ['https://store.test/ext', '_blank', 'noopener'],
      ['https://dl.test/win', '_blank', 'noopener'],
    ]);
    expect(fetched).not.toHaveBeenCalled();
  });
});
