import type { SxProps, Theme } from '@mui/material';
import { DEFAULT_ROWS, rowsHeight } from './fieldStyle';
import { VariableInput } from './VariableInput';

export interface VariableTextAreaProps {
  value: string;
  onChange(value: string): void;
  label?: string;
  placeholder?: string;
  disabled?: boolean;
  rows?: number;
  /** Fills the height of its container instead of showing `rows` lines. */
  fill?: boolean;
  sx?: SxProps<Theme>;
}

/** Multi-line text with `{{name}}` chips; it wraps and keeps line breaks. */
export function VariableTextArea({ rows = DEFAULT_ROWS, fill, ...props }: VariableTextAreaProps) {
  return <VariableInput {...props} multiline height={fill ? '100%' : rowsHeight(rows)} />;
}
