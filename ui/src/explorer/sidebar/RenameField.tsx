import { InputBase } from '@mui/material';
import { useRef } from 'react';
import { useTranslation } from 'react-i18next';

/** A request's name in place: Enter or leaving commits, Escape cancels; no key reaches other handlers. */
export function RenameField({ name, onDone }: { name: string; onDone(text: string | null): void }) {
  const { t } = useTranslation();
  const done = useRef(false);
  const finish = (text: string | null) => {
    if (done.current) return;
    done.current = true;
    onDone(text);
  };
  return (
    <InputBase
      autoFocus
      defaultValue={name}
      inputProps={{ 'aria-label': t('apiExplorer.requestName', 'Request Name') }}
      onFocus={(event) => event.target.select()}
      onClick={(event) => event.stopPropagation()}
      onDoubleClick={(event) => event.stopPropagation()}
      onPointerDown={(event) => event.stopPropagation()}
      onKeyDown={(event) => {
        event.stopPropagation();
        if (event.key === 'Enter') finish((event.target as HTMLInputElement).value);
        else if (event.key === 'Escape') finish(null);
      }}
      onBlur={(event) => finish(event.target.value)}
      sx={{ flex: 1, minWidth: 0, fontSize: 14, '& input': { py: 0.25 } }}
    />
  );
}
