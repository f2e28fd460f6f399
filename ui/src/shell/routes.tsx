import type { RouteObject } from 'react-router';
import { RootFrame } from './RootFrame';

function Placeholder() {
  return <main data-testid="app-ready">Corvane</main>;
}

export const routes: RouteObject[] = [
  {
    path: '/',
    element: <RootFrame />,
    children: [
      { path: '*', element: <Placeholder /> },
      { index: true, element: <Placeholder /> },
    ],
  },
];
