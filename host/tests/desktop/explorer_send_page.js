// After explorer_page_prelude.js: presses Send on the open request and checks the response panel.
async function run() {
  const checks = [];
  const expect = (ok, what) => checks.push({ ok: !!ok, what });
  const until = async (find, seconds = 45) => {
    for (let waited = 0; waited < seconds * 10; waited++) {
      const found = find();
      if (found) return found;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    return null;
  };
  const sendButton = () =>
    [...document.querySelectorAll('button')].find((button) => button.textContent.trim() === 'Send' && !button.disabled);
  try {
    const send = await until(sendButton);
    expect(send, 'the explorer opened the request with Send enabled');
    if (send) {
      const address = await until(() => document.querySelector('input[value$="/echo"]') ?? document.body.innerText.match(/\/echo\b/));
      expect(address, "the editor shows the request's loopback URL");
      send.click();
      const status = await until(() => document.querySelector('[data-testid="response-status"]'));
      expect(status?.textContent === '200 OK', `the response panel shows "200 OK" (${status?.textContent ?? 'no status chip'})`);
      const panel = document.querySelector('[data-testid="response-panel"]');
      const body = await until(() => panel?.textContent.includes('the desktop editor') && panel.textContent);
      expect(body, 'the echoed body, sent and received through the native fetch, shows in the panel');
      await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 300)));
    }
  } catch (error) {
    expect(false, 'the page script ran: ' + (error?.message ?? error));
  }
  report({ checks, lines: [] });
}
