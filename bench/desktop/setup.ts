import { startServer } from "../../e2e/harness/server";
import { startSmtpSink } from "../../e2e/harness/smtpSink";

// The server the desktop program's build calls (CORVANE_BENCH_API_URL), serving the same web app
// to Chromium (CORVANE_BENCH_WEB_ROOT), with the test mail sink for sign-up codes.
export default async function setup(): Promise<() => Promise<void>> {
  const api = new URL(process.env.CORVANE_BENCH_API_URL!);
  const mail = await startSmtpSink();
  const server = await startServer(
    Number(api.port || 80),
    process.env.CORVANE_BENCH_WEB_ROOT!,
    ["--smtp-url", mail.url],
  );
  process.env.CORVANE_E2E_URL = server.url;
  process.env.CORVANE_E2E_MAIL_DIR = mail.mailDir;
  return async () => {
    await server.stop();
    await mail.stop();
  };
}
