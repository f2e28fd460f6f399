import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { RouterProvider, createBrowserRouter } from 'react-router';
import { warmUpLocalStore } from '../workspace/store/database';
import { initBuildSettings, isDevelopmentBuild } from '../lib/buildSettings';
import { applyDevelopmentMarks } from './developmentMarks';
import { initLocalization } from '../lib/localization';
import { routes } from './routes';
import { show } from '../kit/notification';
import { registerChangeQueue } from '../sync/changeQueue';
import { setSyncNotifier } from '../sync/notices';
import { registerSyncStatus } from '../sync/syncState';

/** The program's start-up sequence; invalid build settings stop it before anything is drawn. */
export function start(): void {
  void initLocalization();
  const settings = initBuildSettings();
  if (isDevelopmentBuild(settings)) applyDevelopmentMarks(document, settings.APP_TITLE);
  const router = createBrowserRouter(routes);
  warmUpLocalStore();
  // Every local edit marks the workspace unsaved and, in the "change_queue" mode, is queued.
  registerSyncStatus();
  registerChangeQueue();
  setSyncNotifier(show);
  createRoot(document.getElementById('root')!).render(
    <StrictMode>
      <RouterProvider router={router} />
    </StrictMode>,
  );
}
