import { AreaTitle } from '../kit/AreaTitle';

/** The API Explorer page, loaded with its route so that the sign-in pages do not carry it. */
export function ExplorerScreen() {
  return <AreaTitle titleKey="apiExplorer.title" fallback="API Explorer" />;
}
