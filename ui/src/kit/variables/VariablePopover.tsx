import { Box, Button, Popover, Stack, TextField, Typography } from '@mui/material';
import { useState, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { show } from '../notification';
import { environmentRow, popoverCaption, type CaptionTone } from './popoverCaption';
import { useVariableScope } from './VariableContext';

const TONE_COLOUR: Record<CaptionTone, string> = {
  success: 'success.main',
  warning: 'warning.main',
  neutral: 'text.secondary',
};

export interface VariablePopoverProps {
  anchor: HTMLElement;
  name: string;
  onClose(): void;
  /** Called once the active environment holds the variable under its (possibly new) name. */
  onSaved(previousName: string, name: string): void;
}

const monospace = { fontFamily: 'monospace', fontSize: '0.8125rem' };

/** Shows where a chip's variable comes from and defines or renames it in the active environment. */
export function VariablePopover({ anchor, name, onClose, onSaved }: VariablePopoverProps) {
  const { t } = useTranslation();
  const scope = useVariableScope();
  const caption = popoverCaption(scope, name);
  const [newName, setNewName] = useState(name);
  const [value, setValue] = useState(
    () => environmentRow(scope, name)?.value ?? scope.varMap.get(name) ?? '',
  );
  const canSave = scope.environment !== null;

  function save() {
    if (!canSave) return;
    const target = newName.trim() || name;
    onClose();
    // The tokens are renamed only once the environment holds the new name, so a failed write
    // leaves both the field and the environment as they were.
    scope.saveToEnvironment(name, target, value).then(
      () => onSaved(name, target),
      () => show(t('apiExplorer.variableSaveFailed', 'The variable could not be saved.'), 'error'),
    );
  }

  function handleKey(event: KeyboardEvent) {
    event.stopPropagation();
    // A focused button answers Enter itself, so Enter on Cancel cancels.
    if (event.key === 'Enter' && !(event.target instanceof HTMLButtonElement)) {
      event.preventDefault();
      save();
    } else if (event.key === 'Escape') {
      event.preventDefault();
      onClose();
    }
  }

  return (
    <Popover
      open
      anchorEl={anchor}
      onClose={onClose}
      anchorOrigin={{ vertical: 'bottom', horizontal: 'left' }}
      slotProps={{ paper: { onKeyDown: handleKey, sx: { minWidth: 260, p: 1.5 } } }}
    >
      <Stack spacing={1.25} component="form" onSubmit={(event) => event.preventDefault()}>
        {caption && (
          <Typography variant="caption" sx={{ color: TONE_COLOUR[caption.tone] }}>
            {caption.text}
          </Typography>
        )}
        <TextField
          size="small"
          label="Variable name"
          value={newName}
          onChange={(event) => setNewName(event.target.value)}
          autoFocus
          slotProps={{
            htmlInput: { spellCheck: false, autoCapitalize: 'off', autoCorrect: 'off', sx: monospace },
          }}
        />
        <TextField
          size="small"
          label="Value"
          value={value}
          disabled={!canSave}
          onChange={(event) => setValue(event.target.value)}
          slotProps={{
            htmlInput: { spellCheck: false, autoCapitalize: 'off', autoCorrect: 'off', sx: monospace },
          }}
        />
        <Box sx={{ display: 'flex', justifyContent: 'flex-end', gap: 1 }}>
          <Button size="small" onClick={onClose}>
            Cancel
          </Button>
          <Button size="small" variant="contained" disabled={!canSave} onClick={save}>
            Save
          </Button>
        </Box>
      </Stack>
    </Popover>
  );
}
