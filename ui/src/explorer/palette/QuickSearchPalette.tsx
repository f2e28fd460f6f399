import SearchIcon from '@mui/icons-material/Search';
import { Box, Dialog, InputBase } from '@mui/material';
import { useEffect, useId, useMemo, useRef, useState, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { useAllFolders, useAllRequests, useCollections, useEnvironments } from '../../workspace/queries';
import { requestPath } from '../requestRoute';
import { explorerState, useExplorerState } from '../state/explorerState';
import { PaletteRow, KeyHint } from './PaletteRow';
import { quickSearch, type QuickSearchResult } from './quickSearch';

/** The input takes the focus a moment after opening, once the dialog has taken it. */
const FOCUS_DELAY_MS = 50;
const NONE = [] as const;

const close = () => explorerState.getState().setSearchOpen(false);

/** The quick-search palette, mounted once in the signed-in layout; `searchOpen` opens it. */
export function QuickSearchPalette() {
  const open = useExplorerState((state) => state.searchOpen);
  return (
    <Dialog
      open={open}
      onClose={close}
      slotProps={{
        paper: {
          sx: { position: 'absolute', top: '10vh', m: 0, width: 600, maxWidth: '95vw', overflow: 'hidden' },
        },
        backdrop: { sx: { backdropFilter: 'blur(2px)' } },
      }}
    >
      {open && <PaletteContent />}
    </Dialog>
  );
}

/** Mounted only while open, so the lists are read for the palette alone and the input starts empty. */
function PaletteContent() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const [query, setQuery] = useState('');
  const [index, setIndex] = useState(0);
  const input = useRef<HTMLInputElement>(null);
  const listId = useId();
  const collections = useCollections().data ?? NONE;
  const folders = useAllFolders().data ?? NONE;
  const requests = useAllRequests().data ?? NONE;
  const environments = useEnvironments().data ?? NONE;
  const results = useMemo(
    () => quickSearch(query, { collections, folders, requests, environments }),
    [query, collections, folders, requests, environments],
  );
  // A shorter list moves the selection onto its last row.
  const selected = Math.min(index, results.length - 1);

  useEffect(() => {
    const timer = setTimeout(() => input.current?.focus(), FOCUS_DELAY_MS);
    return () => clearTimeout(timer);
  }, []);

  function choose(result: QuickSearchResult) {
    const { setRevealTarget } = explorerState.getState();
    close();
    if (result.kind === 'request') {
      setRevealTarget({
        collectionId: result.collectionId ?? null,
        folderId: result.folderId ?? undefined,
        requestId: result.id,
      });
      void navigate(requestPath(result.id));
    } else if (result.kind === 'folder' && result.collectionId) {
      setRevealTarget({ collectionId: result.collectionId, folderId: result.id });
    } else if (result.kind === 'collection') {
      setRevealTarget({ collectionId: result.id });
    }
  }

  function onKeyDown(event: KeyboardEvent) {
    if (event.key === 'ArrowDown') setIndex(Math.min(selected + 1, results.length - 1));
    else if (event.key === 'ArrowUp') setIndex(Math.max(selected - 1, 0));
    else if (event.key === 'Enter' && results[selected]) choose(results[selected]);
    else return;
    event.preventDefault();
  }

  const optionId = (i: number) => `${listId}-${i}`;
  const trimmed = query.trim();
  return (
    <Box data-testid="quick-search">
      <Box sx={{ display: 'flex', alignItems: 'center', gap: 1, px: 2, py: 1.25 }}>
        <SearchIcon sx={{ color: 'text.secondary' }} />
        <InputBase
          inputRef={input}
          fullWidth
          value={query}
          placeholder={t('globalSearch.placeholder', 'Search requests, collections, environments…')}
          onChange={(event) => {
            setQuery(event.target.value);
            setIndex(0);
          }}
          onKeyDown={onKeyDown}
          inputProps={{
            'aria-label': t('globalSearch.placeholder', 'Search requests, collections, environments…'),
            autoComplete: 'off',
            spellCheck: false,
            role: 'combobox',
            'aria-expanded': results.length > 0,
            'aria-controls': listId,
            'aria-activedescendant': results.length > 0 ? optionId(selected) : undefined,
          }}
        />
        <KeyHint>ESC</KeyHint>
      </Box>
      {results.length > 0 && (
        <>
          <Box
            id={listId}
            role="listbox"
            aria-label={t('globalSearch.results', 'Results')}
            sx={{ maxHeight: 400, overflowY: 'auto', borderTop: 1, borderColor: 'divider', py: 0.5 }}
          >
            {results.map((result, i) => (
              <PaletteRow
                key={`${result.kind}:${result.id}`}
                id={optionId(i)}
                result={result}
                selected={i === selected}
                onHover={() => setIndex(i)}
                onChoose={() => choose(result)}
              />
            ))}
          </Box>
          <Box
            sx={{
              display: 'flex',
              gap: 2,
              px: 2,
              py: 0.75,
              borderTop: 1,
              borderColor: 'divider',
              color: 'text.secondary',
              fontSize: 12,
            }}
          >
            <span>
              <KeyHint>↑↓</KeyHint> {t('globalSearch.navigate', 'navigate')}
            </span>
            <span>
              <KeyHint>↵</KeyHint> {t('globalSearch.open', 'open')}
            </span>
            <span>
              <KeyHint>ESC</KeyHint> {t('globalSearch.close', 'close')}
            </span>
          </Box>
        </>
      )}
      {results.length === 0 && trimmed !== '' && (
        <Box
          sx={{
            px: 2,
            py: 3,
            borderTop: 1,
            borderColor: 'divider',
            color: 'text.secondary',
            textAlign: 'center',
          }}
        >
          {t('globalSearch.noResults', 'No results for')} &quot;{trimmed}&quot;
        </Box>
      )}
    </Box>
  );
}
