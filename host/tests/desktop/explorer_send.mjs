// The desktop program's API Explorer against a real corvane-server: a fresh account whose
// workspace holds one request to a loopback peer that sends no CORS headers; the probe opens the
// request, presses Send and checks the response panel (explorer_page_prelude.js, then
// explorer_send_page.js). Node built-ins only.
// Usage: node explorer_send.mjs PROBE SERVER PEER SCREENSHOT.png
import { spawn } from 'node:child_process';
import { randomUUID } from 'node:crypto';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';

const [probe, serverBinary, peerBinary, screenshot] = process.argv.slice(2);
const here = dirname(new URL(import.meta.url).pathname);
const repo = resolve(here, '../../..');
const applicationId = /^VITE_APPLICATION_ID=(.*)$/m.exec(readFileSync(join(repo, 'ui/.env'), 'utf8'))[1].trim();
const scratch = mkdtempSync(join(tmpdir(), 'corvane-desktop-send-'));
const children = [];

/** Starts a program and resolves with the first match of `announcement` in its output. */
function start(command, args, announcement) {
  const child = spawn(command, args, { stdio: ['pipe', 'pipe', 'inherit'] });
  children.push(child);
  return new Promise((resolveMatch, reject) => {
    let seen = '';
    child.stdout.on('data', (chunk) => {
      seen += chunk;
      const match = announcement.exec(seen);
      if (match) resolveMatch(match[1]);
    });
    child.once('exit', (code) => reject(new Error(`${command} ended early (${code}): ${seen}`)));
  });
}

async function call(base, path, body, token) {
  const headers = { 'Application-Id': applicationId, 'Content-Type': 'application/json' };
  if (token) headers.Authorization = `Bearer ${token}`;
  const answer = await fetch(`${base}/v7${path}`, { method: 'POST', headers, body: JSON.stringify(body) });
  const reply = await answer.json();
  if (!answer.ok || reply.code !== 0) throw new Error(`${path}: ${answer.status} ${JSON.stringify(reply)}`);
  return reply.data;
}

async function signupCode(mailDir, email) {
  for (let attempt = 0; attempt < 100; attempt++) {
    for (const name of readdirSync(mailDir).filter((file) => file.endsWith('.json'))) {
      const mail = JSON.parse(readFileSync(join(mailDir, name), 'utf8'));
      const code = mail.to.includes(email) && /\b(\d{6})\b/.exec(mail.text)?.[1];
      if (code) return code;
    }
    await new Promise((done) => setTimeout(done, 100));
  }
  throw new Error('no sign-up code arrived');
}

const wireRequest = (id, name, method, url, body) => ({
  id,
  name,
  method,
  url,
  auth: null,
  headers: [{ key: 'Content-Type', value: 'application/json', enabled: true }],
  query_params: [],
  body: { type: 'json', content: body },
  pre_script: '',
  post_script: '',
  timeout: null,
});

async function main() {
  const mailDir = join(scratch, 'mail');
  const smtpPort = await start(
    process.execPath,
    [join(repo, 'tools/test-peers/smtp-sink.mjs'), '--port', '0', '--dir', mailDir, '--exit-with-stdin'],
    /listening on 127\.0\.0\.1:(\d+)/,
  );
  const base = await start(
    serverBinary,
    ['--listen', '127.0.0.1:0', '--data-dir', join(scratch, 'server'), '--smtp-url', `smtp://127.0.0.1:${smtpPort}`],
    /listening on (http:\/\/127\.0\.0\.1:\d+)/,
  );
  const peer = await start(peerBinary, [], /^(http:\/\/\S+?)\/?\s*$/m);

  const email = `desktop${Date.now().toString(36)}@example.com`;
  const password = 'desktop-send-password';
  const { challenge_id } = await call(base, '/email_signup_start', { name: 'Desktop Send', email, password });
  await call(base, '/email_signup_confirm', { challenge_id, pin: await signupCode(mailDir, email) });
  const session = await call(base, '/signin', { login_name: email, password });

  const requestId = randomUUID();
  const sentBody = '{"sentFrom": "the desktop editor"}';
  await call(
    base,
    '/save_user_set',
    {
      payload: {
        dashboard: {},
        workspace: {
          id: '',
          name: 'Desktop',
          description: '',
          collections: [
            {
              id: randomUUID(),
              name: 'Loopback',
              auth: null,
              variables: [],
              folders: [],
              requests: [wireRequest(requestId, 'Echo without CORS', 'POST', `${peer}/echo`, sentBody)],
            },
          ],
          environments: [],
          active_environment_id: null,
          globals: [],
        },
      },
    },
    session.token,
  );

  const args = { api: base, accessToken: session.token, cookieToken: session.login_cookie_token, requestId, sentBody };
  const script = join(scratch, 'page.js');
  writeFileSync(
    script,
    [`const ARGS = ${JSON.stringify(args)};`, 'explorer_page_prelude.js', 'explorer_send_page.js']
      .map((part) => (part.endsWith('.js') ? readFileSync(join(here, part), 'utf8') : part))
      .join('\n'),
  );
  const program = spawn(probe, ['--page-script', script, screenshot], { stdio: 'inherit' });
  children.push(program);
  return new Promise((done) => program.once('exit', (code) => done(code ?? 1)));
}

let status = 1;
try {
  status = await main();
} catch (error) {
  console.log(`FAIL ${error.message}`);
} finally {
  for (const child of children) if (child.exitCode === null) child.kill('SIGTERM');
  rmSync(scratch, { recursive: true, force: true });
}
process.exit(status);
