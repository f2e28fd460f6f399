import { expect as baseExpect, test, type Locator, type Page } from '@playwright/test';
import { resolve } from 'node:path';
import { localRecords, saveWorkspaceDocument, signedInExplorer, wireRequest } from './explorerSupport';
import { chooseFromUserMenu, USER_MENU } from './headerSupport';
import {
  editorWorkspace,
  localEnvironmentVariables,
  startEditorPeer,
  type EditorPeer,
} from './editorSupport';

// The request editor in Chromium against the real server, sending to a loopback peer that the
// test starts: the URL bar, the editor tabs and every body mode, Send by button and by
// Ctrl+Enter, and the response panel with its views, console and history.

// A send runs the post-request script in its worker; on a loaded machine that takes a while.
const expect = baseExpect.configure({ timeout: 20_000 });
test.setTimeout(360_000);

const screenshots = resolve(import.meta.dirname, '..', 'artifacts', 'editor');
let peer: EditorPeer;

test.beforeAll(async () => {
  peer = await startEditorPeer();
});

test.afterAll(async () => {
  await peer.close();
});

async function openExplorer(page: Page, request: Parameters<typeof signedInExplorer>[1]) {
  await page.setViewportSize({ width: 1280, height: 800 });
  await signedInExplorer(page, request);
  await saveWorkspaceDocument(page, request, editorWorkspace(peer.url));
  await page.reload();
}

async function openRequest(page: Page, id: string) {
  await page.getByTestId(`tree-request-${id}`).click();
  await expect(page.getByTestId('request-name')).toBeVisible();
}

const urlField = (page: Page) => page.getByTestId('url-bar').getByRole('textbox', { name: 'URL' });
const editorTab = (page: Page, name: string) =>
  page.getByTestId('editor-tabs').getByRole('tab', { name, exact: true });
const panel = (page: Page) => page.getByTestId('editor-tab-panel');
const bodyType = (page: Page, name: string) =>
  page.getByRole('group', { name: 'Body type' }).getByRole('button', { name, exact: true });

/** Sends with the button and waits until one more request reached the peer and the result shows. */
async function send(page: Page): Promise<void> {
  const before = peer.received.length;
  await page.getByTestId('send-request').click();
  await expect.poll(() => peer.received.length).toBe(before + 1);
  await expect(page.getByTestId('send-request')).toHaveText('Send');
}

async function chooseMethod(page: Page, method: string) {
  await page.getByRole('combobox', { name: 'Method' }).click();
  await page.getByRole('option', { name: method, exact: true }).click();
}

async function typeInto(field: Locator, text: string) {
  await field.click();
  await field.page().keyboard.insertText(text);
}

test('the URL with an environment variable, params, headers and every body mode reach the peer', async ({
  page,
  request,
}) => {
  await openExplorer(page, request);
  await openRequest(page, 'req-main');
  await expect(editorTab(page, 'Body')).toHaveAttribute('aria-selected', 'true');

  // The URL completed from the active environment; committing it fills the Params tab.
  await urlField(page).click();
  await page.keyboard.type('{{ba');
  await page.keyboard.press('Tab');
  await page.keyboard.type('/echo?a=1&b&&c=x=y');
  await editorTab(page, 'Params').click();
  await expect(panel(page).getByRole('textbox', { name: /^param \d$/ })).toHaveText(['a', 'b', 'c']);
  await expect(panel(page).getByRole('textbox', { name: /^value \d$/ })).toHaveText(['1', 'value', 'x=y']); // an empty value shows its placeholder
  await expect(
    page.getByTestId('url-bar').getByRole('button', { name: '{{base}}', exact: true }),
  ).toHaveAttribute('data-resolved', 'true');

  // A row edited in the Params tab writes the query back into the URL.
  await typeInto(panel(page).getByRole('textbox', { name: 'value 2' }), '2');
  await panel(page).getByRole('checkbox').nth(2).uncheck();
  await expect(urlField(page)).toHaveText('{{base}}/echo?a=1&b=2');

  // Headers, with the header names offered while the key is typed.
  await editorTab(page, 'Headers').click();
  await panel(page).getByRole('button', { name: 'Add Row' }).click();
  await panel(page).getByRole('textbox', { name: 'Header 1' }).click();
  const offered = await panel(page)
    .locator('datalist option')
    .evaluateAll((options) => options.map((option) => (option as HTMLOptionElement).value));
  expect(offered).toHaveLength(19);
  expect(offered.slice(0, 4)).toEqual(['Accept', 'Accept-Encoding', 'Accept-Language', 'Authorization']);
  expect(offered.at(-1)).toBe('X-CSRF-Token');
  await page.keyboard.type('X-Api-Key');
  await typeInto(panel(page).getByRole('textbox', { name: 'Value 1' }), 'k1');

  // JSON body of a POST, with a comment that is stripped before it is sent.
  await chooseMethod(page, 'POST');
  await editorTab(page, 'Body').click();
  await bodyType(page, 'JSON').click();
  await typeInto(panel(page).locator('.cm-content'), '{"who": "{{base}}", // gone\n"n": 1}');
  await send(page);
  let got = peer.received.at(-1)!;
  expect(got).toMatchObject({ method: 'POST', url: '/echo?a=1&b=2' });
  expect(got.headers).toMatchObject({ 'content-type': 'application/json', 'x-api-key': 'k1' });
  expect(got.body).toBe(`{"who": "${peer.url}", \n"n": 1}`);

  // The per-request timeout: the global one as placeholder, 0 stored as 1, stray input ignored, empty for none.
  const settings = page.getByRole('button', { name: 'Request settings' });
  const timeoutField = page.getByTestId('request-timeout');
  const timeoutShown = async (text: string) => {
    await page.keyboard.press('Escape');
    await settings.click();
    await expect(timeoutField).toHaveValue(text);
  };
  await settings.click();
  await expect(timeoutField).toHaveAttribute('placeholder', '4800');
  await timeoutField.pressSequentially('0');
  await timeoutShown('1');
  await timeoutField.press('Control+a');
  await timeoutField.pressSequentially('30-');
  await timeoutShown('30');
  await timeoutField.press('Control+a');
  await timeoutField.press('Backspace');
  await timeoutShown('');
  await page.keyboard.press('Escape');

  // Beautify lays the body out as one step that Undo takes back.
  await page.getByRole('button', { name: 'Beautify' }).click();
  await expect(page.getByText('JSON fixed')).toBeVisible();
  await expect(panel(page).locator('.cm-content')).toContainText(`"who": "{{base}}",`);
  await expect(page.getByText('JSON fixed')).toBeHidden();
  await panel(page).locator('.cm-content').click();
  await page.keyboard.press('Control+z');
  await expect(panel(page).locator('.cm-content')).toContainText('// gone');

  // Text body: substituted, sent as text/plain.
  await bodyType(page, 'Text').click();
  await panel(page).getByRole('textbox', { name: 'Text body' }).click();
  await page.keyboard.press('Control+a');
  await page.keyboard.insertText('hello {{base}}');
  await editorTab(page, 'Headers').click();
  await editorTab(page, 'Body').click();
  await send(page);
  got = peer.received.at(-1)!;
  expect(got.headers['content-type']).toBe('text/plain');
  expect(got.body).toBe(`hello ${peer.url}`);

  // Form data with a text row and a file row; the chosen file survives a switch to another tab.
  await bodyType(page, 'Form Data').click();
  await panel(page).getByRole('button', { name: 'Add Row' }).click();
  await typeInto(panel(page).getByRole('textbox', { name: 'Variable 1' }), 'note');
  await typeInto(panel(page).getByRole('textbox', { name: 'Value 1' }), 'for {{base}}');
  await panel(page).getByRole('button', { name: 'Add Row' }).click();
  await typeInto(panel(page).getByRole('textbox', { name: 'Variable 2' }), 'upload');
  await panel(page).getByRole('combobox', { name: 'Field type 2' }).click();
  await page.getByRole('option', { name: 'File' }).click();
  await panel(page)
    .locator('input[type=file]')
    .setInputFiles({ name: 'photo.txt', mimeType: 'text/plain', buffer: Buffer.from('file bytes') });
  await expect(panel(page).getByText('photo.txt')).toBeVisible();
  await openRequest(page, 'req-other');
  await openRequest(page, 'req-main');
  await expect(editorTab(page, 'Body')).toHaveAttribute('aria-selected', 'true');
  await expect(panel(page).getByText('photo.txt')).toBeVisible();
  await send(page);
  got = peer.received.at(-1)!;
  expect(got.headers['content-type']).toMatch(/^multipart\/form-data; boundary=/);
  expect(got.body).toContain(`name="note"\r\n\r\nfor ${peer.url}\r\n`);
  expect(got.body).toContain(
    'name="upload"; filename="photo.txt"\r\nContent-Type: text/plain\r\n\r\nfile bytes\r\n',
  );

  // No body.
  await bodyType(page, 'None').click();
  await expect(panel(page).getByText('This request has no body')).toBeVisible();
  await send(page);
  expect(peer.received.at(-1)!.body).toBe('');

  // Ctrl+Enter sends once per press, from anywhere on the page.
  const before = peer.received.length;
  await page.getByTestId('request-name').click();
  await page.keyboard.press('Control+Enter');
  await expect.poll(() => peer.received.length).toBe(before + 1);
  await expect(page.getByTestId('send-request')).toHaveText('Send');
  await page.keyboard.press('Control+Enter');
  await expect.poll(() => peer.received.length).toBe(before + 2);
  await page.waitForTimeout(300);
  expect(peer.received.length).toBe(before + 2);

  // A post-request script typed in the Scripts tab runs on the next send.
  await editorTab(page, 'Scripts').click();
  await typeInto(
    page.getByRole('textbox', { name: 'Post-request script' }),
    'env.set("typed", "yes"); console.log("typed", response.status);',
  );
  await send(page);
  await page.getByRole('tab', { name: 'Console (1)' }).click();
  await expect(page.getByTestId('response-console')).toContainText('typed 200');
  await expect
    .poll(() => localEnvironmentVariables(page, 'env-local'))
    .toContainEqual(expect.objectContaining({ key: 'typed', value: 'yes' }));
});

test('response views, chips, the script console and environment, history of five, copy as cURL', async ({
  page,
  request,
  context,
}) => {
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  await openExplorer(page, request);
  await openRequest(page, 'req-views');
  const status = page.getByTestId('response-status-line');

  // JSON, with the post-request script writing the environment and logging.
  await send(page);
  await expect(page.getByTestId('response-status')).toHaveText('200 OK');
  await expect(page.getByTestId('response-duration')).toHaveText(/^\d+ ms$/);
  await expect(page.getByTestId('response-size')).toHaveText(/^\d+ B$/);
  await expect(page.getByTestId('response-type')).toHaveText('JSON');
  const responseJson = page.getByTestId('response-panel').locator('.cm-content');
  await expect(responseJson).toContainText('"n": 42');
  await expect(responseJson).toHaveAttribute('aria-readonly', 'true');
  await expect
    .poll(() => localEnvironmentVariables(page, 'env-local'))
    .toContainEqual(expect.objectContaining({ key: 'seen', value: '42' }));
  await page.getByRole('tab', { name: 'Console (1)' }).click();
  await expect(page.getByTestId('response-console')).toContainText('status 200');
  await page.getByRole('tab', { name: 'Body', exact: true }).last().click();
  await page.screenshot({ path: resolve(screenshots, 'editor-light.png') });

  // XML, HTML and text bodies, each in its view.
  const sendTo = async (path: string) => {
    await urlField(page).click();
    await page.keyboard.press('Control+a');
    await page.keyboard.insertText(`{{base}}${path}`);
    await page.getByTestId('request-name').click();
    await send(page);
  };
  await sendTo('/xml');
  await expect(page.getByTestId('response-type')).toHaveText('XML');
  await expect(page.getByTestId('response-lines')).toContainText('<item>tea</item>');
  await sendTo('/html');
  await expect(page.getByTestId('response-type')).toHaveText('HTML');
  await expect(page.frameLocator('iframe[title="response-html"]').getByRole('heading')).toHaveText(
    'Peer page',
  );
  await sendTo('/text');
  await expect(page.getByTestId('response-type')).toHaveText('TEXT');
  await expect(page.getByTestId('response-lines')).toHaveText('plain words from the peer');
  await expect(status).toBeVisible();

  // A URL that is no absolute http(s) URL is refused with a status-0 record, nothing sent.
  const before = peer.received.length;
  await urlField(page).click();
  await page.keyboard.press('Control+a');
  await page.keyboard.insertText('api.example.com/x');
  await page.getByTestId('request-name').click();
  await page.getByTestId('send-request').click();
  await expect(page.getByTestId('response-status')).toHaveText('0 Network Error');
  await expect(page.getByTestId('response-lines')).toContainText('Cannot send "api.example.com/x"');
  expect(peer.received.length).toBe(before);

  // Seven sends keep the five newest in the history.
  await sendTo('/echo');
  await send(page);
  await send(page);
  await send(page);
  await page.getByRole('tab', { name: 'History' }).click();
  await expect(page.getByTestId('history-list').getByRole('button')).toHaveCount(5);

  // Copy as cURL, with the variables filled in.
  await page.getByRole('button', { name: 'Copy as cURL / wget' }).click();
  await page.getByRole('menuitem', { name: 'Copy as cURL' }).click();
  await expect
    .poll(() => page.evaluate(() => navigator.clipboard.readText()))
    .toBe(`curl --location '${peer.url}/echo'`);

  // The editor with its last response in the dark theme, in a narrow window and in Hebrew.
  const responseShown = async () => {
    await expect(page.getByTestId('response-type')).toHaveText('JSON');
    await expect(page.getByTestId('response-panel').locator('.cm-content')).toContainText('"n": 42');
  };
  await page.evaluate(() => localStorage.setItem('theme-mode', 'dark'));
  await page.reload();
  await responseShown();
  await page.screenshot({ path: resolve(screenshots, 'editor-dark.png') });
  await page.evaluate(() => localStorage.setItem('theme-mode', 'light'));
  await page.reload();
  await page.setViewportSize({ width: 600, height: 900 });
  await expect(page.getByRole('button', { name: 'View Response' })).toBeVisible();
  await page.screenshot({ path: resolve(screenshots, 'editor-narrow.png') });
  // A narrow JSON body: a preview that opens the editor full screen.
  await bodyType(page, 'JSON').click();
  await expect(page.getByTestId('json-body-preview')).toHaveText('Tap to add JSON body');
  await page.getByTestId('json-body-preview').click();
  const bodyDialog = page.getByRole('dialog', { name: 'Edit JSON Body' });
  await typeInto(bodyDialog.locator('.cm-content'), '{"narrow": true}');
  await bodyDialog.getByRole('button', { name: 'Close' }).click();
  await expect(page.getByTestId('json-body-preview')).toHaveText('{"narrow": true}');
  await page.setViewportSize({ width: 1280, height: 800 });
  await responseShown();
  await chooseFromUserMenu(page, USER_MENU.switchLanguage);
  await expect(page.locator('html')).toHaveAttribute('dir', 'rtl');
  await expect(page.getByTestId('send-request')).toHaveText('שלח');
  await page.screenshot({ path: resolve(screenshots, 'editor-he.png') });
});

test('a JSON body of megabytes: what was typed reaches Send, Ctrl+Enter and the stored request at once; the large answer in lines and in the history', async ({
  page,
  request,
}) => {
  await page.setViewportSize({ width: 1280, height: 800 });
  await signedInExplorer(page, request);
  const items = Array.from({ length: 40_000 }, (_, n) => ({ id: n, name: `item ${n}` }));
  const large = JSON.stringify({ note: 'start', items }, null, 2);
  const workspace = editorWorkspace(peer.url);
  const largeRequest = {
    ...wireRequest('req-large', 'Large', 'POST', '{{base}}/echo-body'),
    body: { type: 'json', content: large },
    order: 3,
  };
  workspace.collections[0].requests.push(largeRequest);
  await saveWorkspaceDocument(page, request, workspace);
  await page.reload();
  await openRequest(page, 'req-large');
  const body = panel(page).locator('.cm-content');
  await expect(body).toContainText('"note": "start"');

  /** Types at the start of the second line's text, a member of its own before "note". */
  const typeMember = async (member: string) => {
    await body.locator('.cm-line').nth(1).click();
    await page.keyboard.press('Home');
    await page.keyboard.insertText(`${member}, `);
  };

  // Send pressed straight after typing sends what was typed.
  await typeMember('"typed": 1');
  await send(page);
  const lastSent = () => peer.received.at(-1)!.body;
  // A failure names the text looked for, not the megabytes sent.
  expect(lastSent().includes('"typed": 1, "note": "start"'), 'the typed member was sent').toBe(true);
  // The answer, over a megabyte of JSON, in numbered and coloured lines.
  const answer = page.getByTestId('response-panel').getByRole('region', { name: 'Response body' });
  await expect(answer).toContainText('"typed": 1,');
  await expect(page.getByTestId('response-type')).toHaveText('JSON');
  await page.screenshot({ path: resolve(screenshots, 'editor-large-json.png') });

  // Ctrl+Enter straight after typing as well.
  const before = peer.received.length;
  await typeMember('"keyed": 2');
  await page.keyboard.press('Control+Enter');
  await expect.poll(() => peer.received.length).toBe(before + 1);
  expect(lastSent().includes('"keyed": 2,'), 'the member typed before Ctrl+Enter was sent').toBe(true);

  // Another request opened straight after typing: the text stays with its request and is stored.
  await typeMember('"left": 3');
  await openRequest(page, 'req-other');
  await openRequest(page, 'req-large');
  await expect(body).toContainText('"left": 3,');
  await expect
    .poll(async () =>
      (await localRecords<{ id: string; body: { content: string } }>(page, 'requests'))
        .find((stored) => stored.id === 'req-large')
        ?.body.content.includes('"left": 3,'),
    )
    .toBe(true);

  // Both answers are in the history, the newest first, and shown when chosen.
  await page.getByRole('tab', { name: 'History' }).click();
  const entries = page.getByTestId('history-list').getByRole('button');
  await expect(entries).toHaveCount(2);
  await entries.first().click();
  await expect(page.getByTestId('history-side').getByRole('region', { name: 'Response body' })).toContainText(
    '"keyed": 2,',
  );
});
