import MoreHorizIcon from '@mui/icons-material/MoreHoriz';
import SearchIcon from '@mui/icons-material/Search';
import {
  Box,
  IconButton,
  InputAdornment,
  ListSubheader,
  Menu,
  MenuItem,
  TextField,
  Tooltip,
} from '@mui/material';
import { useMemo, useRef, useState, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import type { OpenTab } from '../state/explorerState';
import { tabMethodColor } from './tabMethodColor';

/** Keys the search field leaves to the menu: closing it and moving into the list. */
const MENU_KEYS = new Set(['Escape', 'ArrowDown', 'ArrowUp', 'Tab']);

/** The hidden tabs whose name, URL or method holds the text, ignoring case; all of them for none. */
export function matchingTabs(tabs: readonly OpenTab[], text: string): OpenTab[] {
  const query = text.trim().toLowerCase();
  if (query === '') return [...tabs];
  return tabs.filter(({ draft }) =>
    [draft.name, draft.url, draft.method].some((field) => field.toLowerCase().includes(query)),
  );
}

/** The button at the strip's end while tabs are hidden, and its searchable menu of them. */
export function HiddenTabsMenu({
  hiddenTabs,
  activeTabId,
  onChoose,
}: {
  hiddenTabs: readonly OpenTab[];
  activeTabId: string | null;
  onChoose(id: string): void;
}) {
  const { t } = useTranslation();
  const [anchor, setAnchor] = useState<HTMLElement | null>(null);
  const [search, setSearch] = useState('');
  const searchField = useRef<HTMLInputElement>(null);
  const shown = useMemo(() => matchingTabs(hiddenTabs, search), [hiddenTabs, search]);
  const label = t('apiExplorer.tabs.hiddenTabs', 'Hidden tabs');

  function open(button: HTMLElement) {
    setSearch('');
    setAnchor(button);
  }
  function choose(id: string) {
    setAnchor(null);
    onChoose(id);
  }
  function onSearchKey(event: KeyboardEvent) {
    // Typing here must not move the menu's selection to an entry starting with the letter.
    if (!MENU_KEYS.has(event.key)) event.stopPropagation();
  }

  return (
    <>
      <Tooltip title={label}>
        <IconButton
          size="small"
          aria-label={label}
          aria-haspopup="menu"
          onClick={(event) => open(event.currentTarget)}
          sx={{ mx: 0.5, flexShrink: 0 }}
        >
          <MoreHorizIcon fontSize="small" />
        </IconButton>
      </Tooltip>
      <Menu
        open={anchor !== null}
        anchorEl={anchor}
        onClose={() => setAnchor(null)}
        anchorOrigin={{ vertical: 'bottom', horizontal: 'right' }}
        transformOrigin={{ vertical: 'top', horizontal: 'right' }}
        autoFocus={false}
        disableAutoFocusItem
        slotProps={{
          paper: { sx: { width: 300, maxHeight: 420 } },
          transition: { onEntered: () => searchField.current?.focus() },
        }}
      >
        <ListSubheader sx={{ pt: 1, pb: 1, lineHeight: 'normal' }}>
          <TextField
            inputRef={searchField}
            size="small"
            fullWidth
            autoFocus
            value={search}
            placeholder={t('apiExplorer.tabs.searchTabs', 'Search tabs…')}
            onChange={(event) => setSearch(event.target.value)}
            onKeyDown={onSearchKey}
            slotProps={{
              htmlInput: {
                'aria-label': t('apiExplorer.tabs.searchTabs', 'Search tabs…'),
                autoComplete: 'off',
              },
              input: {
                startAdornment: (
                  <InputAdornment position="start">
                    <SearchIcon fontSize="small" />
                  </InputAdornment>
                ),
              },
            }}
          />
        </ListSubheader>
        {shown.length === 0 ? (
          <MenuItem disabled>{t('apiExplorer.tabs.noTabs', 'No matching tabs')}</MenuItem>
        ) : (
          shown.map(({ requestId, draft }) => (
            <MenuItem key={requestId} selected={requestId === activeTabId} onClick={() => choose(requestId)}>
              <Box
                component="span"
                sx={{
                  minWidth: 34,
                  marginInlineEnd: 1,
                  fontFamily: 'monospace',
                  fontSize: 11,
                  fontWeight: 700,
                  color: tabMethodColor(draft.method),
                }}
              >
                {draft.method}
              </Box>
              <Box component="span" dir="auto" sx={{ overflow: 'hidden', textOverflow: 'ellipsis' }}>
                {draft.name}
              </Box>
            </MenuItem>
          ))
        )}
      </Menu>
    </>
  );
}
