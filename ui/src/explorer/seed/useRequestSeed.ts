import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { show } from '../../kit/notification';
import { useWorkspaceActions } from '../../workspace/actions';
import { requestSeedStore } from '../../workspace/requestSeed';
import { showTabRoute } from '../requestRoute';
import { explorerState } from '../state/explorerState';
import { storeSeededRequest } from './openSeed';

/**
 * Once `ready` (the tabs are restored, so the restore cannot replace the tab opened here): takes
 * the request handed over from Mockwell, if one is waiting, stores it in "Mock Requests", opens
 * it and shows its route in place of the current one. True once this step has finished, so the
 * route step runs after it.
 */
export function useRequestSeed(ready: boolean): boolean {
  const { t } = useTranslation();
  const { saveCollection, saveRequest } = useWorkspaceActions();
  const navigate = useNavigate();
  const [done, setDone] = useState(false);

  useEffect(() => {
    if (!ready) return;
    // Taken at once, so it is stored exactly once however often the page mounts.
    const seed = requestSeedStore.getState().takeSeed();
    // Not cancelled when the page unmounts meanwhile: the writes have begun and must finish.
    const stored = seed
      ? storeSeededRequest(seed, { saveCollection, saveRequest }).then(
          (request) => {
            explorerState.getState().openTab(request);
            showTabRoute(navigate, request.id, true);
          },
          (error: unknown) => {
            console.error('[API Explorer] the request from Mockwell could not be stored', error);
            show(t('apiExplorer.seedFailed', 'The request from Mockwell could not be opened.'), 'error');
          },
        )
      : Promise.resolve();
    void stored.finally(() => setDone(true));
  }, [ready, saveCollection, saveRequest, navigate, t]);

  return done;
}
