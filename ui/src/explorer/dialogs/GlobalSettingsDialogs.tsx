import { GlobalHeadersDialog } from './GlobalHeadersDialog';
import { GlobalTimeoutDialog } from './GlobalTimeoutDialog';
import { GlobalVariablesDialog } from './GlobalVariablesDialog';
import { globalDialogs } from './globalDialogs';

/**
 * The Global Variables, Global Headers and Global Timeout dialogs, mounted once in the signed-in
 * layout. Each is mounted afresh for every opening, so its rows start from what is stored.
 */
export function GlobalSettingsDialogs() {
  const open = globalDialogs((state) => state.open);
  const close = globalDialogs((state) => state.close);
  switch (open) {
    case 'variables':
      return <GlobalVariablesDialog onClose={close} />;
    case 'headers':
      return <GlobalHeadersDialog onClose={close} />;
    case 'timeout':
      return <GlobalTimeoutDialog onClose={close} />;
    default:
      return null;
  }
}
