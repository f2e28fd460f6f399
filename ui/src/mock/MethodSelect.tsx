import { MenuItem, TextField } from '@mui/material';
import { methodColor } from '../kit/methodColors';
import { MOCK_METHODS } from './model';

interface MethodSelectProps {
  value: string;
  onChange(method: string): void;
  width: number;
  label?: string;
  ariaLabel?: string;
  disabled?: boolean;
  error?: boolean;
}

const look = (method: string) => ({
  fontFamily: 'monospace',
  fontWeight: 700,
  color: methodColor(method) ?? 'text.secondary',
});

/** The five offered methods, plus the endpoint's own when it is another one (kept, never turned into GET). */
export function MethodSelect({
  value,
  onChange,
  width,
  label,
  ariaLabel,
  disabled,
  error,
}: MethodSelectProps) {
  const methods: readonly string[] = MOCK_METHODS.includes(value as never)
    ? MOCK_METHODS
    : [...MOCK_METHODS, value];
  return (
    <TextField
      select
      size="small"
      label={label}
      value={value}
      disabled={disabled}
      error={error}
      onChange={(event) => onChange(event.target.value)}
      sx={{ width, flexShrink: 0 }}
      slotProps={{
        select: { SelectDisplayProps: { 'aria-label': ariaLabel ?? label } as object, sx: look(value) },
      }}
    >
      {methods.map((method) => (
        <MenuItem key={method} value={method} sx={look(method)}>
          {method}
        </MenuItem>
      ))}
    </TextField>
  );
}
