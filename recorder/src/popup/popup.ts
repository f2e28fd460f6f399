// The popup: opens on the tab to record, keeps its view in step with storage every second, and
// asks the engine for everything else.
import { DEFAULT_WEB_APP_URL } from '../engine/environment';
import type { RecordedRequest } from '../engine/records';
import type { RecorderSettings } from '../engine/settings';
import { readSettings, writeSettings } from '../engine/storage';
import { fillForm, saveForm, saveSignInFields } from './form';
import { previewText, saveCaption } from './texts';
import { byId, draw, type Notice } from './view';

type Answer = { ok: boolean; error?: string } & Record<string, unknown>;

async function send(type: string, fields: Record<string, unknown> = {}): Promise<Answer> {
  try {
    return (
      ((await chrome.runtime.sendMessage({ type, ...fields })) as Answer | undefined) ?? {
        ok: false,
        error: 'No answer',
      }
    );
  } catch (error) {
    return { ok: false, error: error instanceof Error ? error.message : String(error) };
  }
}

let notice: Notice | null = null;
let dialogShownFor = '';
const dialog = byId<HTMLDialogElement>('save-dialog');

async function redraw(): Promise<RecorderSettings> {
  const settings = await readSettings();
  draw(settings, notice);
  return settings;
}

async function refill(): Promise<void> {
  fillForm(await redraw());
}

function failed(title: string, answer: Answer): boolean {
  if (answer.ok) return false;
  notice = { lines: [title, answer.error ?? ''] };
  return true;
}

function hidePreview(): void {
  byId('preview-area').hidden = true;
}

function openSaveDialog(settings: RecorderSettings, reason: string): void {
  dialogShownFor = reason;
  fillForm(settings);
  byId('save-caption').textContent = saveCaption(reason, settings.recordedCount);
  if (!dialog.open) dialog.showModal();
}

function checkPendingSave(settings: RecorderSettings): void {
  const reason = settings.pendingSaveReason;
  if (!settings.isRecording && reason && settings.recordedCount > 0 && dialogShownFor !== reason)
    openSaveDialog(settings, reason);
}

/** Runs a button's work with the last notice cleared, then redraws. */
function onClick(id: string, work: () => Promise<void>): void {
  byId(id).addEventListener('click', (event) => {
    event.preventDefault();
    notice = null;
    void work().then(redraw);
  });
}

onClick('login-web', async () => {
  await chrome.tabs.create({ url: DEFAULT_WEB_APP_URL });
  window.close();
});

onClick('toggle-manual', async () => {
  byId('manual-form').hidden = !byId('manual-form').hidden;
});

byId('manual-form').addEventListener('submit', (event) => {
  event.preventDefault();
  byId('sign-in').click();
});

onClick('sign-in', async () => {
  await saveSignInFields();
  const password = byId<HTMLInputElement>('password');
  const answer = await send('SIGNIN', {
    loginName: byId<HTMLInputElement>('login-name').value.trim(),
    password: password.value,
  });
  if (failed('Signin failed', answer)) return;
  password.value = '';
  await refill();
});

onClick('sign-out', async () => {
  await send('LOGOUT');
  hidePreview();
  await refill();
});

onClick('refresh', async () => {
  await saveForm();
  failed('Profile load failed', await send('LOAD_PROFILE'));
});

onClick('save-settings', saveForm);

onClick('start', async () => {
  await saveForm();
  if (failed('Start failed', await send('START_RECORDING'))) return;
  hidePreview();
  await refill();
});

onClick('stop', async () => {
  const counted = (await readSettings()).recordedCount;
  const answer = await send('STOP_RECORDING_KEEP_DATA');
  if (failed('Stop failed', answer)) return;
  hidePreview();
  if (Number(answer.recorded ?? counted) === 0) {
    notice = { lines: ['Recording stopped. No requests were captured.'] };
    return;
  }
  openSaveDialog(await readSettings(), 'manual_stop');
});

onClick('preview', async () => {
  const area = byId('preview-area');
  const answer = await send('GET_PREVIEW');
  area.textContent = answer.ok
    ? previewText(answer.records as RecordedRequest[])
    : `Preview failed: ${answer.error ?? ''}`;
  area.hidden = false;
});

async function discard(): Promise<void> {
  dialog.close();
  await send('DISCARD_RECORDING');
  hidePreview();
  await refill();
}

onClick('discard', discard);
onClick('dialog-discard', discard);

onClick('export', async () => {
  await saveForm();
  failed('Export failed', await send('EXPORT_JSON'));
});

onClick('dialog-save', async () => {
  dialog.close();
  await saveForm();
  const answer = await send('STOP_RECORDING');
  if (failed('Stop failed', answer)) return;
  hidePreview();
  await refill();
  const sent = Number(answer.sent ?? 0);
  notice = {
    lines: [
      sent > 0
        ? (typeof answer.message === 'string' && answer.message) || `Saved successfully: ${sent} records`
        : 'No requests were captured. Nothing was sent.',
    ],
  };
});

async function open(): Promise<void> {
  const tab = await send('GET_ACTIVE_TAB_INFO');
  const before = await readSettings();
  if (tab.ok && !before.isRecording) {
    const host = typeof tab.host === 'string' ? tab.host : '';
    await writeSettings({
      activeTabTitle: typeof tab.title === 'string' ? tab.title : '',
      activeTabHost: host,
      ...(host ? { hostFilter: host } : {}),
    });
  }
  await refill();
  const auto = await send('AUTO_AUTH_AND_PROFILE');
  if (auto.ok) await refill();
  else await redraw();
  checkPendingSave(await readSettings());
  document.body.dataset.ready = 'true';
  setInterval(() => void redraw().then(checkPendingSave), 1000);
  window.matchMedia('(prefers-color-scheme: dark)').addEventListener('change', () => void redraw());
}

void open();
