import { MenuItem, Select } from '@mui/material';
import { useTranslation } from 'react-i18next';
import { methodColor } from '../../kit/methodColors';

/** The methods the editor offers, in this order. */
export const EDITOR_METHODS = ['GET', 'POST', 'PUT', 'PATCH', 'DELETE'] as const;

/** The method choice: bold, its text and outline in the method's colour, each entry coloured too. */
export function MethodSelect({
  method,
  disabled,
  onChange,
  fullWidth,
}: {
  method: string;
  disabled: boolean;
  onChange(method: string): void;
  fullWidth?: boolean;
}) {
  const { t } = useTranslation();
  const colour = methodColor(method);
  // A stored method outside the five (HEAD, OPTIONS from an import) is still shown as it is.
  const methods: readonly string[] = EDITOR_METHODS.includes(method as never)
    ? EDITOR_METHODS
    : [...EDITOR_METHODS, method];
  return (
    <Select
      size="small"
      value={method}
      disabled={disabled}
      onChange={(event) => onChange(event.target.value)}
      inputProps={{ 'aria-label': t('apiExplorer.method', 'Method') }}
      sx={{
        minWidth: 96,
        flexShrink: 0,
        width: fullWidth ? undefined : 'auto',
        fontWeight: 700,
        fontFamily: 'monospace',
        color: colour,
        '& .MuiOutlinedInput-notchedOutline': colour ? { borderColor: colour } : {},
        '&:hover .MuiOutlinedInput-notchedOutline': colour ? { borderColor: colour } : {},
      }}
    >
      {methods.map((entry) => (
        <MenuItem
          key={entry}
          value={entry}
          sx={{ fontWeight: 700, fontFamily: 'monospace', color: methodColor(entry) }}
        >
          {entry}
        </MenuItem>
      ))}
    </Select>
  );
}
