// SMTP sink for tests: accepts every message on loopback and writes it to a directory.
//
//   node tools/test-peers/smtp-sink.mjs --port 0 --dir /tmp/mails [--host 127.0.0.1]
//
// Prints one line "smtp-sink listening on HOST:PORT" once it accepts connections
// (with --port 0 the system picks the port). Each received message becomes one file
// DIR/<n>.json holding {from, to: [addresses], subject, text, message_id}, written to a temporary
// name first and renamed, so a reader never sees half a file. No authentication, no TLS.
// Stops on SIGTERM or SIGINT, or when its standard input closes if --exit-with-stdin is given.
import { SMTPServer } from 'smtp-server';
import { simpleParser } from 'mailparser';
import { mkdirSync, renameSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

function option(name, fallback) {
  const at = process.argv.indexOf(`--${name}`);
  return at >= 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}

const port = Number(option('port', '2525'));
const host = option('host', '127.0.0.1');
const dir = option('dir', './mails');
mkdirSync(dir, { recursive: true });
let count = 0;

const server = new SMTPServer({
  authOptional: true,
  disabledCommands: ['STARTTLS', 'AUTH'],
  logger: false,
  onData(stream, session, callback) {
    simpleParser(stream)
      .then((mail) => {
        count += 1;
        const record = {
          from: session.envelope.mailFrom ? session.envelope.mailFrom.address : '',
          to: session.envelope.rcptTo.map((r) => r.address),
          subject: mail.subject ?? '',
          text: mail.text ?? '',
          message_id: mail.messageId ?? '',
        };
        const file = join(dir, `${count}.json`);
        writeFileSync(`${file}.tmp`, JSON.stringify(record));
        renameSync(`${file}.tmp`, file);
        callback();
      })
      .catch((error) => callback(error));
  },
});

server.listen(port, host, () => {
  console.log(`smtp-sink listening on ${host}:${server.server.address().port}`);
});
const stop = () => server.close(() => process.exit(0));
process.on('SIGTERM', stop);
process.on('SIGINT', stop);
if (process.argv.includes('--exit-with-stdin')) {
  process.stdin.on('end', stop);
  process.stdin.resume();
}
