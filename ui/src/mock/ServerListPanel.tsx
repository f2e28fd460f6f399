import AddIcon from '@mui/icons-material/Add';
import AutoAwesomeIcon from '@mui/icons-material/AutoAwesome';
import DnsOutlinedIcon from '@mui/icons-material/DnsOutlined';
import ExpandMoreIcon from '@mui/icons-material/ExpandMore';
import ChevronRightIcon from '@mui/icons-material/ChevronRight';
import MoreVertIcon from '@mui/icons-material/MoreVert';
import RefreshIcon from '@mui/icons-material/Refresh';
import {
  Alert,
  Box,
  Button,
  CircularProgress,
  IconButton,
  ListItemButton,
  Menu,
  MenuItem,
  Tooltip,
  Typography,
} from '@mui/material';
import { useVirtualizer } from '@tanstack/react-virtual';
import { useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { MethodLabel } from '../kit/MethodLabel';
import type { ListRow } from './listRows';
import { endpointKey, endpointTitle, isBuiltIn, type MockEndpoint, type MockServer } from './model';

const ROW_PX = 36;

export interface ServerListPanelProps {
  rows: ListRow[];
  selectedEndpoint: string | null;
  canCreateServer: boolean;
  creatingServer: boolean;
  reloading: boolean;
  onReload(): void;
  onNewServer(): void;
  onSelectServer(guid: string): void;
  onSelectEndpoint(key: string): void;
  onRetryEndpoints(): void;
  onAddEndpoint(): void;
  onGenerate(): void;
  onRename(server: MockServer): void;
  onExport(server: MockServer): void;
  onDuplicate(endpoint: MockEndpoint): void;
  onDelete(endpoint: MockEndpoint): void;
}

type MenuTarget =
  | { kind: 'server'; anchor: HTMLElement; server: MockServer }
  | { kind: 'endpoint'; anchor: HTMLElement; endpoint: MockEndpoint };

/** The servers and, under the selected one, its endpoints: only the rows in view are drawn. */
export function ServerListPanel(props: ServerListPanelProps) {
  const { t } = useTranslation();
  const { rows, selectedEndpoint } = props;
  const scroller = useRef<HTMLDivElement>(null);
  const [menu, setMenu] = useState<MenuTarget | null>(null);
  const virtualizer = useVirtualizer({
    count: rows.length,
    getScrollElement: () => scroller.current,
    estimateSize: () => ROW_PX,
    getItemKey: (index) => rows[index].key,
    overscan: 10,
  });
  const act = (action: () => void) => () => {
    setMenu(null);
    action();
  };

  return (
    <Box sx={{ display: 'flex', flexDirection: 'column', minHeight: 0, height: '100%' }}>
      <Box
        sx={{
          display: 'flex',
          alignItems: 'center',
          gap: 0.5,
          px: 1.5,
          py: 1,
          borderBottom: 1,
          borderColor: 'divider',
        }}
      >
        <Typography variant="subtitle2" component="h2" sx={{ flex: 1, fontWeight: 700 }}>
          {t('mockServer.servers', 'Mock Servers')}
        </Typography>
        <Tooltip title={t('mockServer.reload', 'Reload')}>
          <span>
            <IconButton
              size="small"
              aria-label={t('mockServer.reload', 'Reload')}
              disabled={props.reloading}
              onClick={props.onReload}
            >
              {props.reloading ? <CircularProgress size={16} /> : <RefreshIcon fontSize="small" />}
            </IconButton>
          </span>
        </Tooltip>
        <Tooltip
          title={
            props.canCreateServer
              ? t('mockServer.newServer', 'New Server')
              : t('mockServer.oneServerOnly', 'Only one mock server is supported.')
          }
        >
          <span>
            <Button
              size="small"
              startIcon={<AddIcon />}
              disabled={!props.canCreateServer || props.creatingServer}
              onClick={props.onNewServer}
            >
              {t('mockServer.newServer', 'New Server')}
            </Button>
          </span>
        </Tooltip>
      </Box>
      <Box ref={scroller} sx={{ flex: 1, minHeight: 0, overflowY: 'auto' }} data-testid="mock-list">
        <Box role="list" sx={{ position: 'relative', height: virtualizer.getTotalSize() }}>
          {virtualizer.getVirtualItems().map((item) => {
            const row = rows[item.index];
            return (
              <Box
                key={item.key}
                role="listitem"
                data-index={item.index}
                ref={virtualizer.measureElement}
                sx={{ position: 'absolute', top: 0, insetInlineStart: 0, width: '100%' }}
                style={{ transform: `translateY(${item.start}px)` }}
              >
                <Row
                  row={row}
                  selected={row.kind === 'endpoint' && endpointKey(row.endpoint) === selectedEndpoint}
                  props={props}
                  onMenu={setMenu}
                />
              </Box>
            );
          })}
        </Box>
      </Box>
      <Menu anchorEl={menu?.anchor} open={menu !== null} onClose={() => setMenu(null)}>
        {menu?.kind === 'server' && [
          <MenuItem key="rename" onClick={act(() => props.onRename(menu.server))}>
            {t('mockServer.rename', 'Rename')}
          </MenuItem>,
          <MenuItem key="export" onClick={act(() => props.onExport(menu.server))}>
            {t('mockServer.exportAsCollection', 'Export as Collection')}
          </MenuItem>,
        ]}
        {menu?.kind === 'endpoint' && [
          <MenuItem key="duplicate" onClick={act(() => props.onDuplicate(menu.endpoint))}>
            {t('mockServer.duplicate', 'Duplicate')}
          </MenuItem>,
          !isBuiltIn(menu.endpoint) && (
            <MenuItem
              key="delete"
              sx={{ color: 'error.main' }}
              onClick={act(() => props.onDelete(menu.endpoint))}
            >
              {t('common.delete', 'Delete')}
            </MenuItem>
          ),
        ]}
      </Menu>
    </Box>
  );
}

interface RowProps {
  row: ListRow;
  selected: boolean;
  props: ServerListPanelProps;
  onMenu(target: MenuTarget): void;
}

/**
 * A selectable row with its actions button beside it (not inside it, so each is one control
 * with its own name).
 */
function ActionRow({
  selected,
  onSelect,
  actionsLabel,
  onActions,
  children,
  sx,
}: {
  selected: boolean;
  onSelect(): void;
  actionsLabel: string;
  onActions(anchor: HTMLElement): void;
  children: React.ReactNode;
  sx?: object;
}) {
  return (
    <Box
      sx={{
        display: 'flex',
        alignItems: 'center',
        pe: 1,
        bgcolor: selected ? 'action.selected' : undefined,
        ...sx,
      }}
    >
      <ListItemButton onClick={onSelect} sx={{ gap: 1, py: 0.25, minHeight: ROW_PX, minWidth: 0 }}>
        {children}
      </ListItemButton>
      <Tooltip title={actionsLabel}>
        <IconButton
          size="small"
          aria-label={actionsLabel}
          onClick={(event) => onActions(event.currentTarget)}
        >
          <MoreVertIcon fontSize="small" />
        </IconButton>
      </Tooltip>
    </Box>
  );
}

function Row({ row, selected, props, onMenu }: RowProps) {
  const { t } = useTranslation();
  switch (row.kind) {
    case 'server': {
      const { server } = row;
      return (
        <ActionRow
          selected={false}
          onSelect={() => props.onSelectServer(server.guid)}
          actionsLabel={t('mockServer.serverActions', 'Actions')}
          onActions={(anchor) => onMenu({ kind: 'server', anchor, server })}
        >
          <DnsOutlinedIcon fontSize="small" color="action" />
          <Typography noWrap sx={{ flex: 1, fontWeight: row.selected ? 700 : 400, fontSize: 14 }}>
            {server.name || server.guid}
          </Typography>
          {row.selected ? (
            <ExpandMoreIcon fontSize="small" />
          ) : (
            <ChevronRightIcon
              fontSize="small"
              sx={{ transform: (theme) => (theme.direction === 'rtl' ? 'scaleX(-1)' : undefined) }}
            />
          )}
        </ActionRow>
      );
    }
    case 'loading':
      return (
        <Box sx={{ display: 'flex', justifyContent: 'center', py: 1 }}>
          <CircularProgress size={20} />
        </Box>
      );
    case 'endpointsFailed':
      return (
        <Alert
          severity="error"
          sx={{ mx: 1, my: 0.5, py: 0 }}
          action={
            <Button color="inherit" size="small" onClick={props.onRetryEndpoints}>
              {t('mockServer.retry', 'Retry')}
            </Button>
          }
        >
          {t('mockServer.endpointsLoadError', 'Could not load the endpoints.')}
        </Alert>
      );
    case 'endpoint': {
      const { endpoint } = row;
      return (
        <ActionRow
          selected={selected}
          onSelect={() => props.onSelectEndpoint(endpointKey(endpoint))}
          actionsLabel={t('mockServer.endpointActions', 'Actions')}
          onActions={(anchor) => onMenu({ kind: 'endpoint', anchor, endpoint })}
          sx={{ ps: 2, opacity: endpoint.enabled ? 1 : 0.5 }}
        >
          <MethodLabel method={endpoint.method} />
          <Typography noWrap sx={{ flex: 1, fontSize: 13 }}>
            {endpointTitle(endpoint)}
          </Typography>
        </ActionRow>
      );
    }
    case 'addEndpoint':
      return (
        <ListItemButton
          onClick={props.onAddEndpoint}
          sx={{ gap: 1, ps: 4, minHeight: ROW_PX, color: 'primary.main' }}
        >
          <AddIcon fontSize="small" />
          <Typography sx={{ fontSize: 13 }}>{t('mockServer.addEndpoint', 'Add Endpoint')}</Typography>
        </ListItemButton>
      );
    case 'generate':
      return (
        <ListItemButton
          onClick={props.onGenerate}
          sx={{ gap: 1, ps: 4, minHeight: ROW_PX, color: 'secondary.main' }}
        >
          <AutoAwesomeIcon fontSize="small" />
          <Typography sx={{ fontSize: 13 }}>{t('mockServer.aiEndpoint', 'Generate with AI')}</Typography>
        </ListItemButton>
      );
  }
}
