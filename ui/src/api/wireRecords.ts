/** Server forms of the workspace records and the workspace document `UserSet`. */

export interface WireRow {
  key: string;
  value: string;
  enabled: boolean;
}

export type WireBody =
  | { type: 'form_data'; form_data: WireRow[] }
  | { type: 'json' | 'text' | 'binary' | 'none'; content?: string };

export interface WireRequest {
  id: string;
  name: string;
  method: string;
  url: string;
  auth: unknown;
  headers: WireRow[];
  query_params: WireRow[];
  body: WireBody;
  pre_script: string;
  post_script: string;
  timeout: number | null;
}

export interface WireFolder {
  id: string;
  name: string;
  auth: null;
  folders: WireFolder[];
  requests: WireRequest[];
}

export interface WireCollection {
  id: string;
  name: string;
  auth: null;
  variables: WireRow[];
  folders: WireFolder[];
  requests: WireRequest[];
}

export interface WireEnvironment {
  id: string;
  name: string;
  variables: WireRow[];
}

export interface UserProfile {
  id: string;
  login_name: string;
  email: string;
  display_name: string;
  role: string;
  is_active: boolean;
}

export interface OpenTabsDocument {
  open_tab_ids: string[];
  active_tab_id: string | null;
}

export interface UserSet {
  id: string;
  name: string;
  description: string;
  user: UserProfile;
  collections: WireCollection[];
  environments: WireEnvironment[];
  active_environment_id: string | null;
  /** Carried unchanged; the program does not interpret it. */
  globals: unknown[];
  open_tabs?: OpenTabsDocument;
}

/**
 * What documents from the server may look like: any member may be missing, at any depth.
 * The conversions fill the gaps.
 */
export type Incoming<T> = T extends (infer E)[]
  ? Incoming<E>[]
  : T extends object
    ? { [K in keyof T]?: Incoming<T[K]> }
    : T;
