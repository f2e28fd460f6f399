// A workspace document of a few named requests, in the server's form, for the response and
// typing benches: each request is opened by its route, /api-explorer/request/<id>.
import { randomUUID } from "node:crypto";
import type { UserSet, WireBody } from "../../../ui/src/api/wireRecords";

export interface RequestOutline {
  name: string;
  method?: string;
  url: string;
  body?: WireBody;
}

/** The document, and the id given to each request, by name. */
export function requestsWorkspace(outlines: RequestOutline[]): {
  workspace: UserSet;
  ids: Record<string, string>;
} {
  const ids: Record<string, string> = {};
  const requests = outlines.map((outline) => {
    ids[outline.name] = randomUUID();
    return {
      id: ids[outline.name],
      name: outline.name,
      method: outline.method ?? "GET",
      url: outline.url,
      auth: null,
      headers: [],
      query_params: [],
      body: outline.body ?? { type: "none" as const },
      pre_script: "",
      post_script: "",
      timeout: null,
    };
  });
  const workspace: UserSet = {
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
    collections: [
      {
        id: randomUUID(),
        name: "Bench requests",
        auth: null,
        variables: [],
        folders: [],
        requests,
      },
    ],
    environments: [],
    active_environment_id: null,
    globals: [],
  };
  return { workspace, ids };
}
