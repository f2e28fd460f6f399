import { InputBase } from '@mui/material';
import { useTranslation } from 'react-i18next';

/** The request's name, borderless and bold; every keystroke reaches the draft, so the tab label follows. */
export function RequestNameField({
  name,
  disabled,
  onChange,
}: {
  name: string;
  disabled: boolean;
  onChange(name: string): void;
}) {
  const { t } = useTranslation();
  const placeholder = t('apiExplorer.requestName', 'Request Name');
  return (
    <InputBase
      value={name}
      disabled={disabled}
      placeholder={placeholder}
      onChange={(event) => onChange(event.target.value)}
      inputProps={{ 'aria-label': placeholder, dir: 'auto', 'data-testid': 'request-name' }}
      sx={{
        width: '100%',
        fontWeight: 700,
        fontSize: '1rem',
        borderBottom: 1,
        borderColor: 'transparent',
        '&:hover, &.Mui-focused': { borderColor: 'divider' },
      }}
    />
  );
}
