import LinkIcon from '@mui/icons-material/Link';
import { IconButton, Tooltip } from '@mui/material';
import { useTranslation } from 'react-i18next';
import { buildUrl } from '../../execution/assemble';
import type { ApiRequest } from '../../workspace/records';
import { useSubstitution } from '../explorerWiring';
import { CopyIcon } from './CopyIcon';
import { useCopyFeedback } from './useCopyFeedback';

/** Copies the URL as it is sent: variables filled in and the parameters encoded, not the typed text. */
export function CopyUrlButton({ draft }: { draft: ApiRequest }) {
  const { t } = useTranslation();
  const { substitute } = useSubstitution();
  const { copied, copy } = useCopyFeedback();
  const hint = t('apiExplorer.copyUrl', 'Copy URL');
  return (
    <Tooltip title={copied ? t('common.copied', 'Copied!') : hint}>
      <span>
        <IconButton
          aria-label={hint}
          disabled={draft.url === ''}
          onClick={() => void copy(buildUrl(draft, substitute))}
        >
          <CopyIcon copied={copied} icon={<LinkIcon fontSize="small" />} />
        </IconButton>
      </span>
    </Tooltip>
  );
}
