import CodeIcon from '@mui/icons-material/Code';
import { IconButton, Menu, MenuItem, Tooltip } from '@mui/material';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { exportCommand, FILE_UPLOAD_NOTE, type CommandKind } from '../../execution/commandExport';
import { show } from '../../kit/notification';
import { readSendSettings } from '../../lib/settings';
import type { ApiRequest } from '../../workspace/records';
import { useSubstitution } from '../explorerWiring';
import { CopyIcon } from './CopyIcon';
import { useCopyFeedback } from './useCopyFeedback';

/** A menu that copies the request as a cURL or wget command, with the variables filled in. */
export function CopyCommandButton({ draft }: { draft: ApiRequest }) {
  const { t } = useTranslation();
  const { substitute } = useSubstitution();
  const { copied, copy } = useCopyFeedback();
  const [anchor, setAnchor] = useState<HTMLElement | null>(null);
  const hint = t('apiExplorer.copyAsCode', 'Copy as cURL / wget');

  async function copyAs(kind: CommandKind) {
    setAnchor(null);
    const { command, note } = exportCommand(draft, substitute, kind, readSendSettings());
    if (!(await copy(command)) || note === null) return;
    // The only note the export gives; shown in the user's language.
    show(note === FILE_UPLOAD_NOTE ? t('apiExplorer.fileUploadNote', FILE_UPLOAD_NOTE) : note, 'info');
  }

  return (
    <>
      <Tooltip title={copied ? t('common.copied', 'Copied!') : hint}>
        <span>
          <IconButton
            aria-label={hint}
            aria-haspopup="menu"
            disabled={draft.url === ''}
            onClick={(event) => setAnchor(event.currentTarget)}
          >
            <CopyIcon copied={copied} icon={<CodeIcon fontSize="small" />} />
          </IconButton>
        </span>
      </Tooltip>
      <Menu anchorEl={anchor} open={anchor !== null} onClose={() => setAnchor(null)}>
        <MenuItem onClick={() => void copyAs('curl')}>{t('apiExplorer.copyAsCurl', 'Copy as cURL')}</MenuItem>
        <MenuItem onClick={() => void copyAs('wget')}>{t('apiExplorer.copyAsWget', 'Copy as wget')}</MenuItem>
      </Menu>
    </>
  );
}
