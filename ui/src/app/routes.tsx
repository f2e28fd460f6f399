import { Typography } from '@mui/material';
import { useTranslation } from 'react-i18next';
import { Navigate, type RouteObject } from 'react-router';
import { GoogleCallbackPage } from '../account/GoogleCallbackPage';
import { LoginPage } from '../account/LoginPage';
import { SignupPage } from '../account/SignupPage';
import { AppLayout } from './AppLayout';
import { AuthGate } from './AuthGate';
import { ErrorScreen } from './ErrorScreen';
import { NotFoundScreen } from './NotFoundScreen';
import { RootFrame } from './RootFrame';

/** Stands in for the API Explorer and Mockwell screens until they land. */
function AreaTitle({ titleKey, fallback }: { titleKey: string; fallback: string }) {
  const { t } = useTranslation();
  return (
    <Typography variant="h5" component="h1" sx={{ p: 3 }} data-testid="workspace-screen">
      {t(titleKey, fallback)}
    </Typography>
  );
}

const explorer = <AreaTitle titleKey="apiExplorer.title" fallback="API Explorer" />;

export const routes: RouteObject[] = [
  {
    path: '/',
    element: <RootFrame />,
    errorElement: <ErrorScreen />,
    children: [
      { index: true, element: <Navigate to="/api-explorer" replace /> },
      { path: 'login', element: <LoginPage /> },
      { path: 'signup', element: <SignupPage /> },
      { path: 'auth/google/callback', element: <GoogleCallbackPage /> },
      { path: '*', element: <NotFoundScreen /> },
      {
        element: <AuthGate />,
        children: [
          {
            element: <AppLayout />,
            children: [
              {
                path: 'api-explorer',
                children: [
                  { index: true, element: explorer },
                  { path: 'request/:requestId', element: explorer },
                ],
              },
              { path: 'mock', element: <AreaTitle titleKey="mockServer.title" fallback="Mockwell" /> },
            ],
          },
        ],
      },
    ],
  },
];
