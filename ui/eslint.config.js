import js from '@eslint/js';
import tseslint from 'typescript-eslint';
import reactHooks from 'eslint-plugin-react-hooks';

// The web app's folders and what each may import; imports run one way (see ARCHITECTURE.md).
// Features (account, explorer, mock, workspaces) never import each other; app composes them.
const LAYERS = {
  lib: [],
  kit: ['lib'],
  api: ['lib'],
  host: ['lib'],
  workspace: ['lib', 'api'],
  sync: ['lib', 'api', 'workspace'],
  execution: ['lib', 'api', 'host', 'workspace'],
  account: ['lib', 'kit', 'api', 'host', 'workspace', 'sync', 'execution'],
  explorer: ['lib', 'kit', 'api', 'host', 'workspace', 'sync', 'execution'],
  mock: ['lib', 'kit', 'api', 'host', 'workspace', 'sync', 'execution'],
  workspaces: ['lib', 'kit', 'api', 'host', 'workspace', 'sync', 'execution'],
  app: [
    'lib',
    'kit',
    'api',
    'host',
    'workspace',
    'sync',
    'execution',
    'account',
    'explorer',
    'mock',
    'workspaces',
  ],
};

// A relative import that climbs out of the folder into one of these folders of src/.
const into = (folders) => `^(\\.\\./)+(${folders.join('|')})(/|$)`;

function layerRules(layer, allowed) {
  const forbidden = Object.keys(LAYERS).filter((other) => other !== layer && !allowed.includes(other));
  const wrongArrow = {
    regex: into(forbidden),
    message: `src/${layer}/ may import only from ${allowed.length ? allowed.join(', ') : 'its own folder'} (one-way folders, see ARCHITECTURE.md).`,
  };
  // Test support and build plugins are for tests and the build, never for the program.
  const testSupport = {
    regex: '^(\\.\\./)+(test|build)/',
    message: 'Only tests import ui/test/ and ui/build/.',
  };
  return [
    {
      files: [`src/${layer}/**/*.{ts,tsx}`],
      ignores: ['**/*.test.{ts,tsx}'],
      rules: { 'no-restricted-imports': ['error', { patterns: [wrongArrow, testSupport] }] },
    },
    {
      files: [`src/${layer}/**/*.test.{ts,tsx}`],
      rules: { 'no-restricted-imports': ['error', { patterns: [wrongArrow] }] },
    },
  ];
}

export default tseslint.config(
  { ignores: ['dist', 'node_modules'] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    files: ['**/*.{ts,tsx}'],
    plugins: { 'react-hooks': reactHooks },
    rules: { ...reactHooks.configs.recommended.rules },
  },
  ...Object.entries(LAYERS).flatMap(([layer, allowed]) => layerRules(layer, allowed)),
);
