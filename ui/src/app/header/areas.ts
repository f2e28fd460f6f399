// The program's two areas and what the current path says about them.

export interface Area {
  path: '/api-explorer' | '/mock';
  titleKey: string;
  title: string;
}

export const AREAS: readonly Area[] = [
  { path: '/api-explorer', titleKey: 'apiExplorer.title', title: 'API Explorer' },
  { path: '/mock', titleKey: 'mockServer.title', title: 'Mockwell' },
];

/** A path under "/mock" is Mockwell; any other is the API Explorer. */
export const activeArea = (pathname: string): Area['path'] =>
  pathname.startsWith('/mock') ? '/mock' : '/api-explorer';

/** Whether the explorer's own tools belong in the header. */
export const onExplorerPath = (pathname: string): boolean => pathname.startsWith('/api-explorer');

/** A navigation entry is selected on its path and below it. */
export const entrySelected = (pathname: string, path: string): boolean =>
  pathname === path || pathname.startsWith(`${path}/`);
