// Workspace documents of a chosen size, in the server's form, for seeding an account over the API.
import { randomUUID } from "node:crypto";
import type {
  UserSet,
  WireCollection,
  WireRequest,
  WireRow,
} from "../../../ui/src/api/wireRecords";

export interface TreeShape {
  collections: number;
  foldersPerCollection: number;
  requestsPerFolder: number;
  /** Requests straight under each collection, outside its folders. */
  directRequests?: number;
  collectionVariables?: number;
}

export const requestCount = (shape: TreeShape) =>
  shape.collections *
  (shape.foldersPerCollection * shape.requestsPerFolder +
    (shape.directRequests ?? 0));

const METHODS = ["GET", "POST", "PUT", "PATCH", "DELETE"];
const row = (key: string, value: string): WireRow => ({
  key,
  value,
  enabled: true,
});

/** Names carry the position, so a bench can find any row by name. */
export const requestName = (c: number, f: number, r: number) =>
  `Request ${c + 1}.${f + 1}.${r + 1}`;
export const folderName = (c: number, f: number) => `Folder ${c + 1}.${f + 1}`;
export const collectionName = (c: number) => `Collection ${c + 1}`;

function request(name: string, index: number): WireRequest {
  const method = METHODS[index % METHODS.length];
  return {
    id: randomUUID(),
    name,
    method,
    url: `{{baseUrl}}/items/${index}?page={{page}}&sort=name`,
    auth: null,
    headers: [
      row("Accept", "application/json"),
      row("X-Trace", `trace-${index}`),
    ],
    query_params: [row("page", "{{page}}"), row("sort", "name")],
    body:
      method === "GET" || method === "DELETE"
        ? { type: "none" }
        : {
            type: "json",
            content: JSON.stringify({
              id: index,
              name: `item ${index}`,
              tags: ["a", "b"],
            }),
          },
    pre_script: "",
    post_script:
      index % 10 === 0
        ? 'pm.environment.set("last", pm.response.json().id);'
        : "",
    timeout: null,
  };
}

function collection(shape: TreeShape, c: number): WireCollection {
  let index = c * 100_000;
  return {
    id: randomUUID(),
    name: collectionName(c),
    auth: null,
    variables: Array.from({ length: shape.collectionVariables ?? 1 }, (_, v) =>
      row(
        v === 0 ? "baseUrl" : `variable${v + 1}`,
        v === 0 ? "https://api.example.test" : `value ${v + 1}`,
      ),
    ),
    folders: Array.from({ length: shape.foldersPerCollection }, (_, f) => ({
      id: randomUUID(),
      name: folderName(c, f),
      auth: null,
      folders: [],
      requests: Array.from({ length: shape.requestsPerFolder }, (_, r) =>
        request(requestName(c, f, r), index++),
      ),
    })),
    requests: Array.from({ length: shape.directRequests ?? 0 }, (_, r) =>
      request(`Loose request ${c + 1}.${r + 1}`, index++),
    ),
  };
}

/** A whole workspace document of the given shape, as the web app would save it. */
export function generatedWorkspace(shape: TreeShape): UserSet {
  return {
    id: "",
    name: "Bench Workspace",
    description: "",
    user: {
      id: "",
      login_name: "",
      email: "",
      display_name: "",
      role: "",
      is_active: true,
    },
    collections: Array.from({ length: shape.collections }, (_, c) =>
      collection(shape, c),
    ),
    environments: [
      {
        id: randomUUID(),
        name: "Bench",
        variables: [row("page", "1"), row("token", "bench-token")],
      },
    ],
    active_environment_id: null,
    globals: [],
  };
}
