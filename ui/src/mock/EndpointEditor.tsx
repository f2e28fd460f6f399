import ContentCopyIcon from '@mui/icons-material/ContentCopy';
import DeleteOutlineIcon from '@mui/icons-material/DeleteOutlined';
import LockIcon from '@mui/icons-material/Lock';
import {
  Box,
  Button,
  Chip,
  CircularProgress,
  IconButton,
  InputBase,
  TextField,
  Tooltip,
  Typography,
} from '@mui/material';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { JsonEditor } from '../kit/code/JsonEditor';
import { show } from '../kit/notification';
import { mockUrl } from './conversions';
import { copyWithNotice } from './copyText';
import { draftOf, panelFields, type EndpointDraft } from './endpointForm';
import { HeaderRowsEditor } from './HeaderRowsEditor';
import { MethodSelect } from './MethodSelect';
import { useSaveEndpoint, useUpdateEndpoint } from './mockMutations';
import { isBuiltIn, type EndpointFields, type MockEndpoint } from './model';
import type { MockContext } from './useEndpointActions';

const PLAIN_TYPING = { autoCapitalize: 'off', autoCorrect: 'off', spellCheck: false } as const;

export interface EndpointEditorProps {
  server: MockContext;
  endpoint: MockEndpoint;
  onDelete(endpoint: MockEndpoint): void;
  deleting: boolean;
  onCreateRequest(endpoint: MockEndpoint): void;
}

/**
 * One endpoint being edited. Mounted per endpoint key, so its editing state starts from the stored
 * endpoint when another one is selected and is not refilled by later reads of the same one.
 */
export function EndpointEditor({
  server,
  endpoint,
  onDelete,
  deleting,
  onCreateRequest,
}: EndpointEditorProps) {
  const { t } = useTranslation();
  const [draft, setDraft] = useState<EndpointDraft>(() => draftOf(endpoint));
  const edit = (change: Partial<EndpointDraft>) => setDraft((old) => ({ ...old, ...change }));
  const save = useSaveEndpoint(server.guid);
  const update = useUpdateEndpoint(server.guid);
  const builtIn = isBuiltIn(endpoint);
  const busy = save.isPending || update.isPending;

  const withFields = (send: (fields: EndpointFields) => void) => {
    const fields = panelFields(draft, endpoint);
    if (!fields) show(t('mockServer.invalidJson', 'Invalid JSON'), 'error');
    else send(fields);
  };
  const saveChanges = () =>
    withFields((fields) => update.mutate({ itemGuid: endpoint.guid!, enabled: endpoint.enabled, fields }));
  const duplicate = () => withFields((fields) => save.mutate({ ...fields, name: `${fields.name} copy` }));

  return (
    <Box
      sx={{ display: 'flex', flexDirection: 'column', minHeight: 0, height: '100%' }}
      data-testid="endpoint-detail"
    >
      <Box
        sx={{
          display: 'flex',
          alignItems: 'center',
          gap: 1,
          px: 2,
          py: 1,
          borderBottom: 1,
          borderColor: 'divider',
          flexWrap: 'wrap',
        }}
      >
        <InputBase
          value={draft.name}
          onChange={(event) => edit({ name: event.target.value })}
          placeholder={draft.endpoint || t('mockServer.name', 'Name')}
          disabled={builtIn}
          inputProps={{ 'aria-label': t('mockServer.name', 'Name') }}
          sx={{ flex: 1, minWidth: 120, fontWeight: 700, fontSize: 18 }}
        />
        {builtIn && <Chip size="small" icon={<LockIcon />} label={t('mockServer.builtIn', 'Built-in')} />}
        <Tooltip title={t('mockServer.duplicate', 'Duplicate')}>
          <span>
            <Button size="small" onClick={duplicate} disabled={busy}>
              {t('mockServer.duplicate', 'Duplicate')}
            </Button>
          </span>
        </Tooltip>
        {!builtIn && (
          <Button
            size="small"
            variant="contained"
            onClick={saveChanges}
            disabled={busy}
            startIcon={update.isPending ? <CircularProgress size={14} color="inherit" /> : undefined}
          >
            {t('common.save', 'Save')}
          </Button>
        )}
        <Button size="small" variant="outlined" onClick={() => onCreateRequest(endpoint)}>
          {t('mockServer.createRequest', 'Create Request')}
        </Button>
        {!builtIn && (
          <Tooltip title={t('common.delete', 'Delete')}>
            <span>
              <IconButton
                size="small"
                color="error"
                aria-label={t('common.delete', 'Delete')}
                disabled={busy || deleting}
                onClick={() => onDelete(endpoint)}
              >
                <DeleteOutlineIcon />
              </IconButton>
            </span>
          </Tooltip>
        )}
      </Box>
      <Box
        sx={{
          display: 'flex',
          alignItems: 'center',
          gap: 1,
          px: 2,
          py: 1,
          borderBottom: 1,
          borderColor: 'divider',
        }}
      >
        <MethodSelect
          width={110}
          ariaLabel={t('mockServer.method', 'Method')}
          value={draft.method}
          disabled={builtIn}
          onChange={(method) => edit({ method })}
        />
        <Tooltip title={server.url} describeChild>
          <Chip
            size="small"
            label={t('mockServer.mockUrl', 'Mock URL')}
            onClick={server.url ? () => void copyWithNotice(server.url, t) : undefined}
          />
        </Tooltip>
        <Typography sx={{ fontFamily: 'monospace', color: 'text.secondary' }}>/</Typography>
        <InputBase
          value={draft.endpoint}
          onChange={(event) => edit({ endpoint: event.target.value })}
          placeholder="users/1"
          disabled={builtIn}
          inputProps={{ ...PLAIN_TYPING, 'aria-label': t('mockServer.endpoint', 'Endpoint') }}
          sx={{ flex: 1, minWidth: 0, fontFamily: 'monospace' }}
        />
        <Tooltip title={t('mockServer.copyUrl', 'Copy URL')}>
          <span>
            <IconButton
              size="small"
              aria-label={t('mockServer.copyUrl', 'Copy URL')}
              disabled={server.url === ''}
              onClick={() => void copyWithNotice(mockUrl(server.url, draft.endpoint), t)}
            >
              <ContentCopyIcon fontSize="small" />
            </IconButton>
          </span>
        </Tooltip>
      </Box>
      <Box
        sx={{
          flex: 1,
          minHeight: 0,
          overflowY: 'auto',
          p: 2,
          display: 'flex',
          flexDirection: 'column',
          gap: 2,
        }}
      >
        <TextField
          size="small"
          type="number"
          label={t('mockServer.statusCode', 'Status')}
          value={draft.status}
          disabled={builtIn}
          onChange={(event) => edit({ status: event.target.value })}
          sx={{ width: 140 }}
        />
        <Box>
          <Typography variant="caption" color="text.secondary" component="div" sx={{ mb: 1 }}>
            {t('mockServer.headers', 'Headers')}
          </Typography>
          <HeaderRowsEditor rows={draft.rows} onChange={(rows) => edit({ rows })} />
        </Box>
        <Box>
          <Typography variant="caption" color="text.secondary" component="div" sx={{ mb: 1 }}>
            {t('mockServer.responseBody', 'Response Body')}
          </Typography>
          <Box sx={{ border: 1, borderColor: 'divider', borderRadius: 1, overflow: 'hidden' }}>
            <JsonEditor
              value={draft.bodyText}
              onChange={(bodyText) => edit({ bodyText })}
              readOnly={builtIn}
              height={240}
              label={t('mockServer.responseBody', 'Response Body')}
            />
          </Box>
        </Box>
      </Box>
    </Box>
  );
}
