// The list panel as one flat list of rows, so a single window draws servers and endpoints alike.
import { endpointKey, type MockEndpoint, type MockServer } from './model';

export type ListRow =
  | { kind: 'server'; key: string; server: MockServer; selected: boolean }
  | { kind: 'loading'; key: string }
  | { kind: 'endpointsFailed'; key: string }
  | { kind: 'endpoint'; key: string; endpoint: MockEndpoint }
  | { kind: 'addEndpoint'; key: string }
  | { kind: 'generate'; key: string };

export interface EndpointsState {
  loading: boolean;
  failed: boolean;
  items: readonly MockEndpoint[];
}

/** Every server; under the selected one its endpoints (or the load's state) and the two add rows. */
export function listRows(
  servers: readonly MockServer[],
  selected: string | null,
  endpoints: EndpointsState,
): ListRow[] {
  const rows: ListRow[] = [];
  for (const server of servers) {
    const isSelected = server.guid === selected;
    rows.push({ kind: 'server', key: `server:${server.guid}`, server, selected: isSelected });
    if (!isSelected) continue;
    if (endpoints.loading) rows.push({ kind: 'loading', key: 'loading' });
    else if (endpoints.failed) rows.push({ kind: 'endpointsFailed', key: 'failed' });
    else
      for (const endpoint of endpoints.items)
        rows.push({ kind: 'endpoint', key: `endpoint:${endpointKey(endpoint)}`, endpoint });
    rows.push({ kind: 'addEndpoint', key: 'add' }, { kind: 'generate', key: 'generate' });
  }
  return rows;
}
