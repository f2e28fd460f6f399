import { Box, InputBase, type SxProps, type Theme } from '@mui/material';
import { useCallback, useEffect, useId, useLayoutEffect, useRef, useState, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { renamePlaceholder } from '../../lib/placeholders';
import { applyCompletion, completionAt, type Completion } from './completion';
import { CompletionList } from './CompletionList';
import { fieldFrame } from './fieldStyle';
import { useVariableScope } from './VariableContext';
import { VariableDisplay } from './VariableDisplay';
import { VariablePopover } from './VariablePopover';

/** How long the completion list outlives the field's focus. */
const CLOSE_DELAY_MS = 100;

export interface VariableInputProps {
  value: string;
  /** Receives the edited text when the field is left, or at once when a completion is applied. */
  onChange(value: string): void;
  /** The accessible name of the field, in both states. */
  label?: string;
  placeholder?: string;
  disabled?: boolean;
  /** Offered as the browser's own completion list (key fields). */
  suggestions?: readonly string[];
  multiline: boolean;
  /** Box height, for the multi-line field. */
  height?: number | string;
  /** Placement of the field in its container (its flex share, width, margins). */
  sx?: SxProps<Theme>;
}

const TEXT_ENTRY_OFF = { spellCheck: false, autoCapitalize: 'off', autoCorrect: 'off', autoComplete: 'off' };

/** A text field that draws `{{name}}` placeholders as chips at rest and completes names while editing. */
export function VariableInput({
  value,
  onChange,
  label,
  placeholder,
  disabled,
  suggestions,
  multiline,
  height,
  sx,
}: VariableInputProps) {
  const { t } = useTranslation();
  const scope = useVariableScope();
  const [editing, setEditing] = useState(false);
  // The editing copy: typing changes only this until the field is left.
  const [draft, setDraft] = useState(value);
  const [completion, setCompletion] = useState<Completion | null>(null);
  const [chip, setChip] = useState<{ anchor: HTMLElement; name: string } | null>(null);
  const [frame, setFrame] = useState<HTMLDivElement | null>(null);
  const input = useRef<HTMLInputElement | HTMLTextAreaElement>(null);
  const pendingCaret = useRef<number | null>(null);
  const closeTimer = useRef<ReturnType<typeof setTimeout>>(undefined);
  // The value as last handed in, for the handlers that run after a render (blur, a finished save).
  const latestValue = useRef(value);
  useLayoutEffect(() => {
    latestValue.current = value;
  }, [value]);
  const listId = useId();
  const suggestionsId = useId();

  useEffect(() => () => clearTimeout(closeTimer.current), []);

  useLayoutEffect(() => {
    const field = input.current;
    const caret = pendingCaret.current;
    if (!editing || !field || caret === null) return;
    pendingCaret.current = null;
    field.focus();
    field.setSelectionRange(caret, caret);
  }, [editing, draft]);

  const startEditing = useCallback(() => {
    clearTimeout(closeTimer.current);
    pendingCaret.current = latestValue.current.length;
    setDraft(latestValue.current);
    setEditing(true);
  }, []);

  const openChip = useCallback((anchor: HTMLElement, name: string) => setChip({ anchor, name }), []);

  function changed(text: string, caret: number) {
    setDraft(text);
    setCompletion(completionAt(text, caret, scope.variables));
  }

  function apply(key: string) {
    if (!completion) return;
    const next = applyCompletion(draft, completion, key);
    pendingCaret.current = next.caret;
    setDraft(next.text);
    setCompletion(null);
    onChange(next.text);
  }

  function handleKey(event: KeyboardEvent) {
    if (event.key === 'Tab' && completion && completion.matches.length > 0) {
      event.preventDefault();
      apply(completion.matches[0].key);
    } else if (event.key === 'Escape' && completion) {
      event.stopPropagation();
      setCompletion(null);
    }
  }

  function leave() {
    if (draft !== latestValue.current) onChange(draft);
    setEditing(false);
    closeTimer.current = setTimeout(() => setCompletion(null), CLOSE_DELAY_MS);
  }

  const frameSx = [fieldFrame(multiline), multiline ? { height } : {}];
  return (
    <Box
      ref={setFrame}
      sx={[
        { minWidth: 0, flex: 1, display: 'flex', height: multiline ? height : undefined },
        ...(Array.isArray(sx) ? sx : [sx]),
      ]}
    >
      {editing ? (
        <InputBase
          inputRef={input}
          value={draft}
          multiline={multiline}
          placeholder={placeholder}
          onChange={(event) =>
            changed(event.target.value, event.target.selectionStart ?? event.target.value.length)
          }
          onKeyDown={handleKey}
          onBlur={leave}
          inputProps={{
            ...TEXT_ENTRY_OFF,
            dir: 'auto',
            'aria-label': label,
            'aria-autocomplete': 'list',
            'aria-expanded': Boolean(completion && completion.matches.length > 0),
            'aria-controls': listId,
            list: suggestions ? suggestionsId : undefined,
          }}
          sx={[
            ...frameSx,
            { borderColor: 'primary.main', alignItems: 'flex-start', font: 'inherit' },
            {
              '& textarea, & input': {
                fontFamily: 'monospace',
                fontSize: '0.8125rem',
                lineHeight: 1.4375,
                p: 0,
              },
            },
            multiline ? { '& textarea': { height: '100% !important', overflowY: 'auto !important' } } : {},
          ]}
        />
      ) : (
        <VariableDisplay
          value={value}
          varMap={scope.varMap}
          label={label}
          placeholder={placeholder}
          multiline={multiline}
          disabled={disabled}
          sx={frameSx}
          onEdit={startEditing}
          onOpenChip={openChip}
        />
      )}
      {suggestions && (
        <datalist id={suggestionsId}>
          {suggestions.map((suggestion) => (
            <option key={suggestion} value={suggestion} />
          ))}
        </datalist>
      )}
      <CompletionList
        id={listId}
        anchor={completion ? frame : null}
        matches={completion?.matches ?? []}
        label={t('apiExplorer.variables', 'Variables')}
        onPick={apply}
      />
      {chip && (
        <VariablePopover
          anchor={chip.anchor}
          name={chip.name}
          onClose={() => setChip(null)}
          onSaved={(previousName, name) => {
            if (previousName !== name) onChange(renamePlaceholder(latestValue.current, previousName, name));
          }}
        />
      )}
    </Box>
  );
}
