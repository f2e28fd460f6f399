// A mock server of a chosen number of endpoints, created for a bench account over the API.
import { expect, type APIRequestContext } from "@playwright/test";
import { applicationId, base } from "../../../e2e/tests/accountSupport";
import type { BenchAccount } from "./account";

/** Names carry the position, so a bench can find any endpoint's row by name. */
export const endpointName = (i: number) => `Item ${i}`;

export async function seedMock(
  request: APIRequestContext,
  account: BenchAccount,
  endpoints: number,
) {
  const call = async (path: string, data: object) => {
    const answer = await request.post(`${base()}/v7${path}`, {
      headers: {
        "Application-Id": applicationId,
        Authorization: `Bearer ${account.accessToken}`,
      },
      data,
      timeout: 120_000,
    });
    expect(answer.ok(), path).toBe(true);
    return (await answer.json()).data;
  };
  const { guid } = await call("/create_mock", { name: "Bench" });
  const items = Array.from({ length: endpoints }, (_, i) => ({
    name: endpointName(i),
    method: i % 2 === 0 ? "GET" : "POST",
    endpoint: `items/${i}`,
    headers: { "X-Item": String(i) },
    body: { id: i, name: endpointName(i), tags: ["a", "b"], price: 9.5 },
  }));
  await call("/save_mock_item", { guid, items });
}
