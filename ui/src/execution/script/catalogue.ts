/** Texts of the Scripts tab: the empty-editor placeholder, the API reference and the examples. */

export const SCRIPT_PLACEHOLDER = [
  '// Post-request script — runs after every response',
  '',
  'const data = response.json;',
  'env.set("token", data.token);',
].join('\n');

export interface ReferenceEntry {
  name: string;
  type: string;
  description: string;
}

export const API_REFERENCE: readonly ReferenceEntry[] = [
  { name: 'response.status', type: 'number', description: 'HTTP status code (200, 404, …)' },
  { name: 'response.statusText', type: 'string', description: '"OK", "Not Found", …' },
  { name: 'response.body', type: 'string', description: 'Raw response body text' },
  { name: 'response.json', type: 'object | null', description: 'Parsed JSON body' },
  { name: 'response.headers', type: 'object', description: '{ "content-type": "…" }' },
  { name: 'env.set(key, value)', type: '—', description: 'Set a variable in active environment' },
  { name: 'env.get(key)', type: 'string', description: 'Read a variable value' },
  { name: 'console.log(...)', type: '—', description: 'Log to the response Console tab' },
];

export interface ScriptExample {
  title: string;
  code: string;
}

export const SCRIPT_EXAMPLES: readonly ScriptExample[] = [
  {
    title: 'Save auth token',
    code: [
      'const data = response.json;',
      'if (data.token) {',
      '  env.set("authToken", data.token);',
      '}',
    ].join('\n'),
  },
  {
    title: 'Save nested field',
    code: [
      'const data = response.json;',
      'env.set("userId", String(data.user.id));',
      'env.set("userEmail", data.user.email);',
    ].join('\n'),
  },
  {
    title: 'Set var only on 200',
    code: [
      'if (response.status === 200) {',
      '  const data = response.json;',
      '  env.set("accessToken", data.access_token);',
      '}',
    ].join('\n'),
  },
  {
    title: 'Log response',
    code: ['console.log("Status:", response.status);', 'console.log("Body:", response.json);'].join('\n'),
  },
];
