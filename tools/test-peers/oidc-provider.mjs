// A real OpenID Connect provider on loopback for the sign-in tests (oauth2-mock-server from
// tools/test-peers). Prints its issuer URL on the first line, then serves until killed.
// The ID tokens carry the verified e-mail address given with --email; with --forge their
// signature is broken, as a token not signed by the provider would be.
import { OAuth2Server } from 'oauth2-mock-server';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const index = args.indexOf(name);
  return index >= 0 ? args[index + 1] : fallback;
};
const email = option('--email', 'google.user@example.com');
const forge = args.includes('--forge');

const server = new OAuth2Server();
await server.issuer.keys.generate('RS256');
server.service.on('beforeTokenSigning', (token) => {
  token.payload.email = email;
  token.payload.email_verified = true;
  token.payload.name = 'Google User';
  token.payload.sub = `sub-${email}`;
});
server.service.on('beforeResponse', (response) => {
  if (!forge || !response.body.id_token) return;
  const [header, payload, signature] = response.body.id_token.split('.');
  const flipped = (signature[0] === 'A' ? 'B' : 'A') + signature.slice(1);
  response.body.id_token = [header, payload, flipped].join('.');
});
await server.start(0, '127.0.0.1');
server.issuer.url = `http://127.0.0.1:${server.address().port}`;
process.stdout.write(`listening on ${server.issuer.url}\n`);
