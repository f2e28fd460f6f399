import type { SxProps, Theme } from '@mui/material';
import { VariableInput } from './VariableInput';

export interface VariableFieldProps {
  value: string;
  onChange(value: string): void;
  label?: string;
  placeholder?: string;
  disabled?: boolean;
  suggestions?: readonly string[];
  sx?: SxProps<Theme>;
}

/** One line of text with `{{name}}` chips; it does not wrap. */
export function VariableField(props: VariableFieldProps) {
  return <VariableInput {...props} multiline={false} />;
}
