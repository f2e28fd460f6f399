import { Navigate, type RouteObject } from 'react-router';
import { GoogleCallbackPage } from '../account/GoogleCallbackPage';
import { LoginPage } from '../account/LoginPage';
import { SignupPage } from '../account/SignupPage';
import { AuthGate } from './AuthGate';
import { ErrorScreen } from './ErrorScreen';
import { JoinWorkspaceRoute } from './JoinWorkspaceRoute';
import { NotFoundScreen } from './NotFoundScreen';
import { RootFrame } from './RootFrame';

// The signed-in frame and the large features load with their routes, so the sign-in pages
// start without them.
const appLayout = async () => ({ Component: (await import('./AppLayout')).AppLayout });
const explorerScreen = async () => ({
  Component: (await import('../explorer/ExplorerScreen')).ExplorerScreen,
});
const mockScreen = async () => ({ Component: (await import('../mock/MockwellPage')).MockwellPage });

/** Drawn while the routes of the first address load: nothing, as before the English texts arrive. */
const NothingYet = () => null;

export const routes: RouteObject[] = [
  {
    path: '/',
    element: <RootFrame />,
    errorElement: <ErrorScreen />,
    HydrateFallback: NothingYet,
    children: [
      { index: true, element: <Navigate to="/api-explorer" replace /> },
      { path: 'login', element: <LoginPage /> },
      { path: 'signup', element: <SignupPage /> },
      // Without an id the page shows its error.
      { path: 'join-workspace', element: <JoinWorkspaceRoute /> },
      { path: 'join-workspace/:invite_id', element: <JoinWorkspaceRoute /> },
      { path: 'auth/google/callback', element: <GoogleCallbackPage /> },
      { path: '*', element: <NotFoundScreen /> },
      {
        element: <AuthGate />,
        children: [
          {
            lazy: appLayout,
            children: [
              {
                path: 'api-explorer',
                children: [
                  { index: true, lazy: explorerScreen },
                  { path: 'request/:requestId', lazy: explorerScreen },
                ],
              },
              { path: 'mock', lazy: mockScreen },
            ],
          },
        ],
      },
    ],
  },
];
