import { Box, Button, Tooltip } from '@mui/material';
import { useRef } from 'react';
import { useTranslation } from 'react-i18next';

export interface FileChoiceProps {
  /** The file held for this row; a row read back from storage holds none, whatever its value says. */
  file: File | undefined;
  row: number;
  onChoose(file: File): void;
}

/** The file of a form row: a button that opens the file chooser, then the chosen file's name. */
export function FileChoice({ file, row, onChoose }: FileChoiceProps) {
  const { t } = useTranslation();
  const chooser = useRef<HTMLInputElement>(null);
  const choose = t('apiExplorer.chooseFile', 'Choose file');
  const tooltip = file ? `${t('apiExplorer.changeFile', 'Change')}: ${file.name}` : choose;
  return (
    <Box sx={{ display: 'flex', alignItems: 'center', gap: 1, flex: 1, minWidth: 0 }}>
      <Tooltip title={tooltip}>
        <Button
          size="small"
          variant="outlined"
          aria-label={`${tooltip} ${row}`}
          onClick={() => chooser.current?.click()}
          sx={{ flexShrink: 0 }}
        >
          {file ? t('apiExplorer.changeFile', 'Change') : choose}
        </Button>
      </Tooltip>
      <input
        ref={chooser}
        type="file"
        hidden
        tabIndex={-1}
        onChange={(event) => {
          const chosen = event.target.files?.[0];
          // Emptied so that choosing the same file again still reports a change.
          event.target.value = '';
          if (chosen) onChoose(chosen);
        }}
      />
      <Box
        component="span"
        sx={{
          fontSize: '0.8125rem',
          overflow: 'hidden',
          textOverflow: 'ellipsis',
          whiteSpace: 'nowrap',
          ...(file ? { fontFamily: 'monospace' } : { color: 'text.disabled' }),
        }}
      >
        {file ? file.name : t('apiExplorer.noFileChosen', 'No file chosen')}
      </Box>
    </Box>
  );
}
