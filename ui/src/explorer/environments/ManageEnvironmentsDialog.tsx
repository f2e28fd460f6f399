import AddIcon from '@mui/icons-material/Add';
import {
  Box,
  Button,
  Dialog,
  DialogActions,
  DialogContent,
  DialogTitle,
  List,
  ListItem,
  ListItemButton,
  ListItemText,
  Stack,
  TextField,
  Typography,
} from '@mui/material';
import { useCallback, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { Environment } from '../../workspace/records';
import { useEnvironmentEditing, type EnvironmentEditing } from './useEnvironmentEditing';
import { VariableRowsEditor } from './VariableRowsEditor';

export interface ManageEnvironmentsDialogProps {
  open: boolean;
  onClose(): void;
}

/** Creates, renames, fills and deletes environments; whatever was changed is saved before it is left. */
export function ManageEnvironmentsDialog({ open, onClose }: ManageEnvironmentsDialogProps) {
  // The environment edited last, selected again at the next opening while it exists.
  const [rememberedId, setRememberedId] = useState<string | null>(null);
  const remember = useCallback((id: string | null) => setRememberedId(id), []);
  // Mounted for each opening, so every opening starts from a fresh copy of what is stored.
  return open && <ManageEnvironments rememberedId={rememberedId} onSelected={remember} onClose={onClose} />;
}

function ManageEnvironments({
  rememberedId,
  onSelected,
  onClose,
}: {
  rememberedId: string | null;
  onSelected(id: string | null): void;
  onClose(): void;
}) {
  const { t } = useTranslation();
  const editing = useEnvironmentEditing(rememberedId, onSelected, onClose);
  return (
    <Dialog open onClose={() => void editing.close()} maxWidth="md" fullWidth>
      <DialogTitle>{t('apiExplorer.manageEnvironments', 'Manage Environments')}</DialogTitle>
      <DialogContent dividers sx={{ p: 0 }}>
        <Box sx={{ display: 'flex', height: 480 }}>
          <EnvironmentList editing={editing} />
          <Box
            sx={{ flex: 1, minWidth: 0, overflow: 'auto', p: 2, display: 'flex', flexDirection: 'column' }}
          >
            {editing.copy ? (
              <EnvironmentEditor copy={editing.copy} edit={editing.edit} remove={editing.remove} />
            ) : (
              <Typography sx={{ m: 'auto', color: 'text.secondary' }}>
                {t('apiExplorer.selectOrCreateEnv', 'Select or create an environment')}
              </Typography>
            )}
          </Box>
        </Box>
      </DialogContent>
      <DialogActions>
        <Button onClick={() => void editing.close()}>{t('common.close', 'Close')}</Button>
        <Button variant="contained" disabled={!editing.modified} onClick={() => void editing.save()}>
          {t('common.save', 'Save')}
        </Button>
      </DialogActions>
    </Dialog>
  );
}

function EnvironmentList({ editing }: { editing: EnvironmentEditing }) {
  const { t } = useTranslation();
  return (
    <Box
      sx={{
        width: 200,
        flexShrink: 0,
        borderInlineEnd: 1,
        borderColor: 'divider',
        p: 1,
        overflow: 'auto',
      }}
    >
      <Button
        variant="outlined"
        size="small"
        fullWidth
        startIcon={<AddIcon />}
        onClick={() => void editing.create()}
      >
        {t('apiExplorer.newEnvironment', 'New Environment')}
      </Button>
      <List dense aria-label={t('apiExplorer.environments', 'Environments')}>
        {editing.environments.map((environment) => (
          <ListItem key={environment.id} disablePadding>
            <ListItemButton
              selected={environment.id === editing.copy?.id}
              onClick={() => void editing.choose(environment)}
            >
              <ListItemText primary={environment.name} slotProps={{ primary: { noWrap: true } }} />
            </ListItemButton>
          </ListItem>
        ))}
      </List>
    </Box>
  );
}

function EnvironmentEditor({
  copy,
  edit,
  remove,
}: { copy: Environment } & Pick<EnvironmentEditing, 'edit' | 'remove'>) {
  const { t } = useTranslation();
  return (
    <>
      <Stack spacing={2}>
        <TextField
          size="small"
          fullWidth
          label={t('apiExplorer.environmentName', 'Environment Name')}
          value={copy.name}
          onChange={(event) => edit({ name: event.target.value })}
        />
        <Box>
          <Typography
            variant="subtitle2"
            component="h3"
            sx={{ fontVariant: 'small-caps', color: 'text.secondary', mb: 1 }}
          >
            {t('apiExplorer.variables', 'Variables')}
          </Typography>
          <VariableRowsEditor
            rows={copy.variables}
            onChange={(variables) => edit({ variables })}
            toggle="checkbox"
            keyPlaceholder={t('apiExplorer.variableKey', 'Variable')}
            valuePlaceholder={t('apiExplorer.variableValue', 'Value')}
            addLabel={t('apiExplorer.addRow', 'Add Row')}
          />
        </Box>
      </Stack>
      {/* At the foot of the pane, however few rows there are. */}
      <Box sx={{ mt: 'auto', pt: 2 }}>
        <Button color="error" onClick={() => void remove()}>
          {t('apiExplorer.deleteEnvironment', 'Delete Environment')}
        </Button>
      </Box>
    </>
  );
}
