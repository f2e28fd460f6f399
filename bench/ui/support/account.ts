// A fresh account per measurement, signed in over the API, with its workspace document seeded
// through the same call the web app saves with.
import { expect, type APIRequestContext, type Page } from "@playwright/test";
import {
  applicationId,
  base,
  createAccount,
  newIdentity,
} from "../../../e2e/tests/accountSupport";
import type { UserSet } from "../../../ui/src/api/wireRecords";

export interface BenchAccount {
  accessToken: string;
  cookieToken: string;
}

async function call(
  request: APIRequestContext,
  path: string,
  data: unknown,
  token = "",
) {
  const headers: Record<string, string> = { "Application-Id": applicationId };
  if (token) headers.Authorization = token;
  const answer = await request.post(`${base()}/v7${path}`, {
    headers,
    data,
    timeout: 120_000,
  });
  const body = await answer.json();
  expect(body.code, `${path}: ${body.msg}`).toBe(0);
  return body.data;
}

export async function benchAccount(
  request: APIRequestContext,
): Promise<BenchAccount> {
  const identity = await createAccount(request, newIdentity("bench"));
  const data = await call(request, "/signin", {
    login_name: identity.email,
    password: identity.password,
  });
  return { accessToken: data.token, cookieToken: data.login_cookie_token };
}

/** Replaces the account's workspace document, as a snapshot save does. */
export async function saveDocument(
  request: APIRequestContext,
  account: BenchAccount,
  workspace: UserSet,
) {
  await call(
    request,
    "/save_user_set",
    { payload: { workspace } },
    account.accessToken,
  );
}

export async function loadDocument(
  request: APIRequestContext,
  account: BenchAccount,
): Promise<UserSet> {
  const headers = {
    "Application-Id": applicationId,
    Authorization: account.accessToken,
  };
  const answer = await request.get(`${base()}/v7/get_user_set`, {
    headers,
    timeout: 120_000,
  });
  return (await answer.json()).data.workspace;
}

/** Makes every page of the context start signed in, as after an earlier sign-in in this browser. */
export async function signInContext(page: Page, account: BenchAccount) {
  await page.addInitScript(
    ([access, cookie]) => {
      localStorage.setItem("access_token", access);
      localStorage.setItem("login_cookie_token", cookie);
    },
    [account.accessToken, account.cookieToken],
  );
}
