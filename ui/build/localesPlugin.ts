// Serves the translation files kept beside the shell at "/locales/{lng}/{ns}.json": from the
// source folder while developing, and copied into the build output.
import { existsSync, readFileSync, readdirSync } from 'node:fs';
import { join, resolve, sep } from 'node:path';
import type { Plugin } from 'vite';

const URL_PREFIX = '/locales/';

function translationFiles(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true })
    .filter((entry) => entry.isDirectory())
    .flatMap((language) =>
      readdirSync(join(dir, language.name))
        .filter((name) => name.endsWith('.json'))
        .map((name) => `${language.name}/${name}`),
    );
}

export function localesPlugin(dir: string): Plugin {
  return {
    name: 'corvane-locales',
    configureServer(server) {
      server.middlewares.use((req, res, next) => {
        const path = decodeURIComponent((req.url ?? '').split('?')[0]);
        if (!path.startsWith(URL_PREFIX)) return next();
        const file = resolve(dir, path.slice(URL_PREFIX.length));
        if (!file.startsWith(dir + sep) || !existsSync(file)) return next();
        res.setHeader('Content-Type', 'application/json; charset=utf-8');
        res.end(readFileSync(file));
      });
    },
    generateBundle() {
      for (const file of translationFiles(dir)) {
        this.emitFile({ type: 'asset', fileName: `locales/${file}`, source: readFileSync(join(dir, file)) });
      }
    },
  };
}
