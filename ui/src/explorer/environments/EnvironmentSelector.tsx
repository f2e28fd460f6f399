import { MenuItem, Select, useMediaQuery } from '@mui/material';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { show } from '../../kit/notification';
import { isNarrow } from '../../kit/narrowLayout';
import { NO_ENVIRONMENT } from '../../lib/storage';
import { useEnvironments } from '../../workspace/queries';
import { useActiveEnvironmentRestore, useChooseEnvironment } from '../explorerWiring';
import { useExplorerState } from '../state/explorerState';
import { ManageEnvironmentsDialog } from './ManageEnvironmentsDialog';

/** The entry that opens the Manage Environments dialog; it is never a selection. */
const MANAGE = '__manage__';

/** The environment drop-down of the header. */
export function EnvironmentSelector() {
  const { t } = useTranslation();
  useActiveEnvironmentRestore();
  const narrow = useMediaQuery(isNarrow);
  const { data: environments = [] } = useEnvironments();
  const activeId = useExplorerState((state) => state.activeEnvironmentId);
  const choose = useChooseEnvironment();
  const [managing, setManaging] = useState(false);
  // A deleted active environment stays the explorer's choice but no longer takes part, so
  // the selector says so rather than going blank.
  const value = environments.some((environment) => environment.id === activeId) ? activeId! : NO_ENVIRONMENT;

  function pick(chosen: string) {
    if (chosen === MANAGE) {
      setManaging(true);
      return;
    }
    choose(chosen === NO_ENVIRONMENT ? null : chosen).catch((error: unknown) => {
      console.error('[API Explorer] recording the active environment failed:', error);
      show(t('apiExplorer.environmentChooseFailed', 'The environment could not be chosen.'), 'error');
    });
  }

  return (
    <>
      <Select
        size="small"
        value={value}
        onChange={(event) => pick(event.target.value)}
        inputProps={{ 'aria-label': t('apiExplorer.environment', 'Environment') }}
        sx={{ minWidth: narrow ? 110 : 160, maxWidth: narrow ? 150 : undefined, fontSize: '0.875rem' }}
      >
        <MenuItem value={NO_ENVIRONMENT} divider={environments.length === 0} sx={{ fontStyle: 'italic' }}>
          {t('apiExplorer.noEnvironment', 'No Environment')}
        </MenuItem>
        {environments.map((environment, index) => (
          <MenuItem key={environment.id} value={environment.id} divider={index === environments.length - 1}>
            {environment.name}
          </MenuItem>
        ))}
        <MenuItem value={MANAGE} sx={{ color: 'primary.main', fontWeight: 500 }}>
          {t('apiExplorer.manageEnvironments', 'Manage Environments')}
        </MenuItem>
      </Select>
      <ManageEnvironmentsDialog open={managing} onClose={() => setManaging(false)} />
    </>
  );
}
