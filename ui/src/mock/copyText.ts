import { copyToClipboard } from '../lib/clipboard';
import { show } from '../kit/notification';

type Translate = (key: string, fallback: string) => string;

/** Copies (with the selection fallback) and says whether it worked. */
export async function copyWithNotice(text: string, t: Translate): Promise<void> {
  if (await copyToClipboard(text)) show(t('common.copied', 'Copied!'), 'success');
  else show(t('mockServer.copyFailed', 'Could not copy'), 'error');
}
