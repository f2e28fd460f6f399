import Box from '@mui/material/Box';
import { useTranslation } from 'react-i18next';
import { ScriptCode } from './ScriptCode';
import { ScriptReference } from './ScriptReference';

/**
 * The Scripts tab: the post-request script editor beside its reference panel. The text is handed to
 * `onCommit` when the editor loses the focus; a new `value` (another request) replaces it.
 */
export function ScriptEditor({ value, onCommit }: { value: string; onCommit(script: string): void }) {
  const { t } = useTranslation();
  return (
    <Box sx={{ display: 'flex', gap: 1.5, height: '100%', minHeight: 0 }}>
      <Box sx={{ flex: 1, minWidth: 0, minHeight: 200 }}>
        <ScriptCode
          value={value}
          onCommit={onCommit}
          label={t('apiExplorer.script.editor', 'Post-request script')}
        />
      </Box>
      <ScriptReference />
    </Box>
  );
}
