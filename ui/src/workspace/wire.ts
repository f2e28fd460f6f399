import { formFields } from './body';
import { now } from '../lib/identity';
import type {
  ApiRequest,
  BodyType,
  Collection,
  Environment,
  Folder,
  KeyValueRow,
  RequestBody,
} from './records';
import type {
  Incoming,
  WireBody,
  WireCollection,
  WireEnvironment,
  WireFolder,
  WireRequest,
  WireRow,
} from '../api/wireRecords';

const CARRIED_BODY_TYPES: readonly string[] = ['json', 'text', 'binary', 'none'];

// ---- local → wire -------------------------------------------------------------------------

function toWireRow({ key, value, enabled }: KeyValueRow): WireRow {
  return { key, value, enabled };
}

export function toWireBody(body: RequestBody): WireBody {
  if (body.type === 'form-data') return { type: 'form_data', form_data: formFields(body).map(toWireRow) };
  const type = CARRIED_BODY_TYPES.includes(body.type)
    ? (body.type as Exclude<BodyType, 'form-data'>)
    : 'none';
  return body.content ? { type, content: body.content } : { type };
}

export function toWireRequest(request: ApiRequest): WireRequest {
  return {
    id: request.id,
    name: request.name,
    method: request.method,
    url: request.url,
    auth: request.auth ?? null,
    headers: request.headers.map(toWireRow),
    query_params: request.params.map(toWireRow),
    body: toWireBody(request.body),
    pre_script: request.preScript,
    post_script: request.postScript,
    timeout: request.timeout ?? null,
  };
}

/** Inside change operations the lists stay empty; the workspace snapshot fills them. */
export function toWireCollection(
  collection: Collection,
  folders: WireFolder[] = [],
  requests: WireRequest[] = [],
): WireCollection {
  return {
    id: collection.id,
    name: collection.name,
    auth: null,
    variables: collection.variables.map(toWireRow),
    folders,
    requests,
  };
}

export function toWireFolder(folder: Folder, requests: WireRequest[] = []): WireFolder {
  return { id: folder.id, name: folder.name, auth: null, folders: [], requests };
}

export function toWireEnvironment(environment: Environment): WireEnvironment {
  return { id: environment.id, name: environment.name, variables: environment.variables.map(toWireRow) };
}

// ---- wire → local (createdAt and updatedAt become the time of conversion) -----------------

function fromWireRow(row: Incoming<WireRow>): KeyValueRow {
  return { key: row.key ?? '', value: row.value ?? '', enabled: row.enabled ?? true };
}

function fromWireRows(rows: Incoming<WireRow>[] | undefined): KeyValueRow[] {
  return (rows ?? []).map(fromWireRow);
}

/** Bodies from the server may carry any type text. */
interface IncomingBody {
  type?: string;
  content?: string;
  form_data?: Incoming<WireRow>[];
}

export function fromWireBody(body: IncomingBody | undefined): RequestBody {
  if (!body) return { type: 'none', content: '' };
  if (body.type === 'form_data')
    return { type: 'form-data', content: '', formData: fromWireRows(body.form_data) };
  const type = CARRIED_BODY_TYPES.includes(body.type ?? '') ? (body.type as BodyType) : 'none';
  return { type, content: body.content ?? '' };
}

export function fromWireRequest(
  wire: Incoming<WireRequest>,
  collectionId: string | null,
  folderId: string | null,
  order: number,
): ApiRequest {
  const time = now();
  return {
    id: wire.id ?? '',
    collectionId,
    folderId,
    name: wire.name ?? '',
    method: wire.method ?? 'GET',
    url: wire.url ?? '',
    auth: wire.auth ?? null,
    headers: fromWireRows(wire.headers),
    params: fromWireRows(wire.query_params),
    body: fromWireBody(wire.body),
    preScript: wire.pre_script ?? '',
    postScript: wire.post_script ?? '',
    order,
    timeout: wire.timeout ?? null,
    createdAt: time,
    updatedAt: time,
  };
}

export function fromWireCollection(wire: Incoming<WireCollection>, order: number): Collection {
  const time = now();
  return {
    id: wire.id ?? '',
    name: wire.name ?? '',
    order,
    variables: fromWireRows(wire.variables),
    createdAt: time,
    updatedAt: time,
  };
}

export function fromWireFolder(
  wire: Incoming<WireFolder>,
  collectionId: string,
  order: number,
  parentFolderId: string | null,
): Folder {
  const time = now();
  return {
    id: wire.id ?? '',
    name: wire.name ?? '',
    collectionId,
    parentFolderId,
    order,
    createdAt: time,
    updatedAt: time,
  };
}

export function fromWireEnvironment(wire: Incoming<WireEnvironment>): Environment {
  const time = now();
  return {
    id: wire.id ?? '',
    name: wire.name ?? '',
    isActive: false,
    variables: fromWireRows(wire.variables),
    createdAt: time,
    updatedAt: time,
  };
}
