import AddIcon from '@mui/icons-material/Add';
import DeleteOutlineIcon from '@mui/icons-material/DeleteOutlined';
import {
  Autocomplete,
  Box,
  Button,
  createFilterOptions,
  IconButton,
  Popper,
  TextField,
  Tooltip,
} from '@mui/material';
import { memo, useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { isBlankContentTypeRow, type HeaderRow } from './conversions';

export const HEADER_NAMES = [
  'Content-Type',
  'Cache-Control',
  'Content-Disposition',
  'Content-Encoding',
  'Content-Language',
  'Content-Length',
  'ETag',
  'Expires',
  'Last-Modified',
  'Location',
  'Set-Cookie',
  'Vary',
  'Retry-After',
  'WWW-Authenticate',
  'Access-Control-Allow-Origin',
  'Access-Control-Allow-Methods',
  'Access-Control-Allow-Headers',
  'Access-Control-Allow-Credentials',
  'X-RateLimit-Limit',
  'X-RateLimit-Remaining',
  'X-Request-Id',
  'Authorization',
  'Accept',
];

export const CONTENT_TYPES = [
  'application/json',
  'application/xml',
  'application/x-www-form-urlencoded',
  'application/octet-stream',
  'application/pdf',
  'text/plain',
  'text/html',
  'text/csv',
  'multipart/form-data',
  'image/png',
  'image/jpeg',
];

const NO_SUGGESTIONS: string[] = [];

// Containment, ignoring case and accents.
const filter = createFilterOptions<string>({ matchFrom: 'any', ignoreCase: true, ignoreAccents: true });

const WideList = (props: React.ComponentProps<typeof Popper>) => (
  <Popper {...props} placement="bottom-start" style={{ ...props.style, minWidth: 220 }} />
);

const PLAIN_TYPING = { autoCapitalize: 'off', autoCorrect: 'off', spellCheck: false } as const;

interface SuggestFieldProps {
  value: string;
  suggestions: string[];
  placeholder: string;
  label: string;
  error: boolean;
  disabled?: boolean;
  onChange(value: string): void;
}

function SuggestField({
  value,
  suggestions,
  placeholder,
  label,
  error,
  disabled,
  onChange,
}: SuggestFieldProps) {
  return (
    <Autocomplete
      freeSolo
      disableClearable
      size="small"
      sx={{ flex: 1, minWidth: 0 }}
      options={suggestions}
      filterOptions={filter}
      inputValue={value}
      onInputChange={(_event, next) => onChange(next)}
      disabled={disabled}
      slots={{ popper: WideList }}
      renderOption={({ key, ...props }, option) => (
        <Box component="li" key={key} {...props} sx={{ fontFamily: 'monospace', fontSize: 13 }}>
          {option}
        </Box>
      )}
      renderInput={(params) => (
        <TextField
          {...params}
          placeholder={placeholder}
          error={error}
          slotProps={{
            ...params.slotProps,
            htmlInput: { ...params.slotProps.htmlInput, ...PLAIN_TYPING, 'aria-label': label },
            input: { ...params.slotProps.input, sx: { fontFamily: 'monospace', fontSize: 13 } },
          }}
        />
      )}
    />
  );
}

interface RowProps {
  row: HeaderRow;
  index: number;
  marked: boolean;
  onChange(index: number, row: HeaderRow): void;
  onRemove(index: number): void;
}

const HeaderRowLine = memo(function HeaderRowLine({ row, index, marked, onChange, onRemove }: RowProps) {
  const { t } = useTranslation();
  const isContentTypeRow = row.key.trim().toLowerCase() === 'content-type';
  const nameText = t('mockServer.headerName', 'Header');
  const valueText = t('mockServer.headerValue', 'Value');
  return (
    <Box sx={{ display: 'flex', gap: 1, alignItems: 'center' }} data-testid="header-row">
      <SuggestField
        value={row.key}
        suggestions={HEADER_NAMES}
        placeholder={nameText}
        label={`${nameText} ${index + 1}`}
        error={marked}
        onChange={(key) => onChange(index, { ...row, key })}
      />
      <SuggestField
        value={row.value}
        suggestions={isContentTypeRow ? CONTENT_TYPES : NO_SUGGESTIONS}
        placeholder={valueText}
        label={`${valueText} ${index + 1}`}
        error={marked}
        onChange={(value) => onChange(index, { ...row, value })}
      />
      <Tooltip title={t('common.delete', 'Delete')}>
        <IconButton
          size="small"
          aria-label={`${t('common.delete', 'Delete')} ${nameText} ${index + 1}`}
          onClick={() => onRemove(index)}
        >
          <DeleteOutlineIcon fontSize="small" />
        </IconButton>
      </Tooltip>
    </Box>
  );
});

export interface HeaderRowsEditorProps {
  rows: HeaderRow[];
  onChange(rows: HeaderRow[]): void;
  /** Marks both fields of every Content-Type row with a blank value. */
  invalid?: boolean;
}

/** Response headers as name and value rows with suggestions. */
export function HeaderRowsEditor({ rows, onChange, invalid = false }: HeaderRowsEditorProps) {
  const { t } = useTranslation();
  const change = useCallback(
    (index: number, row: HeaderRow) => onChange(rows.map((old, i) => (i === index ? row : old))),
    [rows, onChange],
  );
  const remove = useCallback(
    (index: number) => onChange(rows.filter((_row, i) => i !== index)),
    [rows, onChange],
  );
  return (
    <Box sx={{ display: 'flex', flexDirection: 'column', gap: 1 }}>
      {rows.map((row, index) => (
        <HeaderRowLine
          // Rows have no identity of their own; their place is it.
          key={index}
          row={row}
          index={index}
          marked={invalid && isBlankContentTypeRow(row)}
          onChange={change}
          onRemove={remove}
        />
      ))}
      <Box>
        <Button
          size="small"
          startIcon={<AddIcon />}
          onClick={() => onChange([...rows, { key: '', value: '' }])}
        >
          {t('mockServer.addHeader', 'Add header')}
        </Button>
      </Box>
    </Box>
  );
}
