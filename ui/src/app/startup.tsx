import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { RouterProvider, createBrowserRouter } from 'react-router';
import { warmUpLocalStore } from '../workspace/store/database';
import { initBuildSettings, isDevelopmentBuild } from '../lib/buildSettings';
import { applyDevelopmentMarks } from './developmentMarks';
import { initLocalization } from '../lib/localization';
import { routes } from './routes';

/** The program's start-up sequence; invalid build settings stop it before anything is drawn. */
export function start(): void {
  void initLocalization();
  const settings = initBuildSettings();
  if (isDevelopmentBuild(settings)) applyDevelopmentMarks(document, settings.APP_TITLE);
  const router = createBrowserRouter(routes);
  warmUpLocalStore();
  createRoot(document.getElementById('root')!).render(
    <StrictMode>
      <RouterProvider router={router} />
    </StrictMode>,
  );
}
