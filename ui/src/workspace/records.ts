/** Local forms of the workspace records, as held in memory and in the local store. */

export interface KeyValueRow {
  key: string;
  value: string;
  enabled: boolean;
  /** Only in form bodies: "text" (also when absent) or "file". */
  type?: 'text' | 'file';
  /** Only in form bodies of type "file"; never serialised, so copies lose it. */
  fileRef?: File;
}

export type BodyType = 'none' | 'json' | 'text' | 'form-data' | 'binary';

export interface RequestBody {
  type: BodyType;
  content: string;
  formData?: KeyValueRow[];
}

export interface ApiRequest {
  id: string;
  collectionId: string | null;
  folderId: string | null;
  name: string;
  method: string;
  url: string;
  /** Reserved: carried unchanged between the server and the local store. */
  auth: unknown;
  headers: KeyValueRow[];
  params: KeyValueRow[];
  body: RequestBody;
  /** Reserved: stored and exchanged with the server, never run. */
  preScript: string;
  postScript: string;
  order: number;
  /** Seconds; null means the global time-out applies. */
  timeout: number | null;
  createdAt: string;
  updatedAt: string;
}

export interface Folder {
  id: string;
  name: string;
  collectionId: string;
  /** Kept as loaded from nested server folders; no operation follows it. */
  parentFolderId: string | null;
  order: number;
  createdAt: string;
  updatedAt: string;
}

export interface Collection {
  id: string;
  name: string;
  order: number;
  variables: KeyValueRow[];
  createdAt: string;
  updatedAt: string;
}

export interface Environment {
  id: string;
  name: string;
  isActive: boolean;
  variables: KeyValueRow[];
  createdAt: string;
  updatedAt: string;
}

export type ScriptLogLevel = 'log' | 'info' | 'warn' | 'error';

export interface ScriptLogEntry {
  level: ScriptLogLevel;
  message: string;
  timestamp: string;
}

export interface ResponseRecord {
  /** 0 when no response arrived. */
  status: number;
  statusText: string;
  /** Milliseconds until the response head arrived; 0 for failures. */
  duration: number;
  /** Names in lower case. */
  headers: Record<string, string>;
  body: string;
  /** Bytes of the body as received. */
  size: number;
  /** Present only when the post-request script logged something. */
  logs?: ScriptLogEntry[];
}

export interface ResponseLog {
  id: string;
  requestId: string;
  timestamp: string;
  response: ResponseRecord;
}

/** The single record of the `ui_state` store. */
export interface TabsState {
  id: 'tabs_state';
  openTabIds: string[];
  activeTabId: string | null;
  /** Absent in older records. */
  pinnedTabIds?: string[];
}
