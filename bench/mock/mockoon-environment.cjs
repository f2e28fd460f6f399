// Writes a Mockoon data file with one route answering GET /users/1 with the given body file.
// Usage: node mockoon-environment.cjs PORT BODY_FILE OUT_FILE
const fs = require('node:fs');
const { randomUUID } = require('node:crypto');
const { BuildEnvironment, BuildHTTPRoute } = require('@mockoon/commons');

const [port, bodyFile, outFile] = process.argv.slice(2);
const route = BuildHTTPRoute(true, { endpoint: 'users/1', body: fs.readFileSync(bodyFile, 'utf8') });
route.uuid = randomUUID();
route.responses[0].uuid = randomUUID();
route.responses[0].disableTemplating = true;
const environment = BuildEnvironment({ hasDefaultRoute: false, hasContentTypeHeader: true, hasCorsHeaders: false, port: Number(port) });
Object.assign(environment, {
  uuid: randomUUID(),
  name: 'bench',
  hostname: '127.0.0.1',
  routes: [route],
  rootChildren: [{ type: 'route', uuid: route.uuid }],
});
fs.writeFileSync(outFile, JSON.stringify(environment));
