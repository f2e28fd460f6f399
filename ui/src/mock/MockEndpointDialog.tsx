import CloseIcon from '@mui/icons-material/Close';
import {
  Box,
  Button,
  Dialog,
  DialogActions,
  DialogContent,
  DialogTitle,
  IconButton,
  TextField,
  Typography,
} from '@mui/material';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { JsonEditor } from '../kit/code/JsonEditor';
import {
  dialogFields,
  emptyDraft,
  NO_PROBLEMS,
  type DraftProblems,
  type EndpointDraft,
} from './endpointForm';
import { HeaderRowsEditor } from './HeaderRowsEditor';
import { MethodSelect } from './MethodSelect';
import type { EndpointFields } from './model';

const PLAIN_TYPING = { autoCapitalize: 'off', autoCorrect: 'off', spellCheck: false } as const;

export interface MockEndpointDialogProps {
  open: boolean;
  saving: boolean;
  /** Resolves true when the endpoint was saved; the dialog stays open with its values otherwise. */
  onSave(fields: EndpointFields): Promise<boolean>;
  onClose(): void;
}

/** Add Endpoint: a new endpoint checked before it is sent. */
export function MockEndpointDialog(props: MockEndpointDialogProps) {
  const { t } = useTranslation();
  return (
    <Dialog open={props.open} onClose={props.onClose} maxWidth="sm" fullWidth>
      <DialogTitle sx={{ display: 'flex', alignItems: 'center', pe: 1 }}>
        <Box sx={{ flex: 1 }}>{t('mockServer.addEndpoint', 'Add Endpoint')}</Box>
        <IconButton aria-label={t('common.close', 'Close')} onClick={props.onClose}>
          <CloseIcon />
        </IconButton>
      </DialogTitle>
      {/* Mounted per opening, so every opening starts from the empty form. */}
      {props.open && <EndpointForm {...props} />}
    </Dialog>
  );
}

function EndpointForm({ saving, onSave, onClose }: MockEndpointDialogProps) {
  const { t } = useTranslation();
  const [draft, setDraft] = useState<EndpointDraft>(emptyDraft);
  const [problems, setProblems] = useState<DraftProblems>(NO_PROBLEMS);
  const edit = (change: Partial<EndpointDraft>) => setDraft((old) => ({ ...old, ...change }));

  const submit = async () => {
    if (saving) return;
    const outcome = dialogFields(draft);
    if (!outcome.ok) {
      setProblems(outcome.problems);
      return;
    }
    setProblems(NO_PROBLEMS);
    if (await onSave(outcome.fields)) onClose();
  };

  return (
    <Box
      component="form"
      noValidate
      onSubmit={(event) => {
        event.preventDefault();
        void submit();
      }}
    >
      <DialogContent sx={{ display: 'flex', flexDirection: 'column', gap: 2, pt: 1 }}>
        <TextField
          size="small"
          label={t('mockServer.name', 'Name')}
          placeholder={t('mockServer.namePlaceholder', 'Defaults to the path')}
          value={draft.name}
          onChange={(event) => edit({ name: event.target.value })}
          sx={{ mt: 1 }}
        />
        <Box sx={{ display: 'flex', gap: 1 }}>
          <MethodSelect
            width={130}
            label={t('mockServer.method', 'Method')}
            value={draft.method}
            error={problems.method}
            onChange={(method) => edit({ method })}
          />
          <TextField
            size="small"
            fullWidth
            label={t('mockServer.endpoint', 'Endpoint')}
            placeholder="users/1"
            value={draft.endpoint}
            error={problems.endpoint}
            onChange={(event) => edit({ endpoint: event.target.value })}
            slotProps={{ htmlInput: { ...PLAIN_TYPING, sx: { fontFamily: 'monospace' } } }}
          />
        </Box>
        <TextField
          size="small"
          type="number"
          label={t('mockServer.statusCode', 'Status')}
          value={draft.status}
          error={problems.status}
          onChange={(event) => edit({ status: event.target.value })}
          sx={{ width: 130 }}
        />
        <Box>
          <Typography variant="caption" color="text.secondary" component="div" sx={{ mb: 1 }}>
            {t('mockServer.headers', 'Headers')}
          </Typography>
          <HeaderRowsEditor
            rows={draft.rows}
            onChange={(rows) => edit({ rows })}
            invalid={problems.headers}
          />
          <Typography
            variant="caption"
            component="div"
            color={problems.headers ? 'error' : 'text.secondary'}
            sx={{ mt: 0.5 }}
          >
            {problems.headers
              ? t('mockServer.contentTypeRequired', 'A Content-Type header is required.')
              : t(
                  'mockServer.contentTypeInferred',
                  'Content-Type is required and sets the response content type.',
                )}
          </Typography>
        </Box>
        <Box>
          <Typography variant="caption" color="text.secondary" component="div" sx={{ mb: 1 }}>
            {t('mockServer.body', 'Response Body (JSON)')}
          </Typography>
          <Box
            sx={{
              border: 1,
              borderColor: problems.body ? 'error.main' : 'divider',
              borderRadius: 1,
              overflow: 'hidden',
            }}
          >
            <JsonEditor
              value={draft.bodyText}
              onChange={(bodyText) => edit({ bodyText })}
              height={220}
              label={t('mockServer.body', 'Response Body (JSON)')}
            />
          </Box>
          {problems.body && (
            <Typography variant="caption" color="error" component="div" sx={{ mt: 0.5 }}>
              {t('mockServer.invalidJson', 'Invalid JSON')}
            </Typography>
          )}
        </Box>
      </DialogContent>
      <DialogActions>
        <Button onClick={onClose}>{t('common.cancel', 'Cancel')}</Button>
        <Button type="submit" variant="contained" disabled={saving}>
          {t('common.save', 'Save')}
        </Button>
      </DialogActions>
    </Box>
  );
}
