import Box from '@mui/material/Box';
import { useMediaQuery } from '@mui/material';
import { useTranslation } from 'react-i18next';
import { isNarrow } from '../../../kit/narrowLayout';
import { ScriptCode } from './ScriptCode';
import { ScriptReference } from './ScriptReference';

/**
 * The Scripts tab: the post-request script editor beside its reference panel (below it in a
 * narrow window, where 280 px beside it would leave the editor no room). The text is handed to
 * `onCommit` when the editor loses the focus; a new `value` (another request) replaces it.
 */
export function ScriptEditor({ value, onCommit }: { value: string; onCommit(script: string): void }) {
  const { t } = useTranslation();
  const narrow = useMediaQuery(isNarrow);
  return (
    <Box
      sx={{
        display: 'flex',
        flexDirection: narrow ? 'column' : 'row',
        gap: 1.5,
        height: narrow ? 'auto' : '100%',
        minHeight: 0,
      }}
    >
      <Box sx={{ flex: narrow ? 'none' : 1, minWidth: 0, height: narrow ? 240 : 'auto', minHeight: 200 }}>
        <ScriptCode
          value={value}
          onCommit={onCommit}
          label={t('apiExplorer.script.editor', 'Post-request script')}
        />
      </Box>
      <ScriptReference narrow={narrow} />
    </Box>
  );
}
