// Prints when Chromium's page first painted content (epoch ms), read over the DevTools protocol.
// Usage: node chromium_paint.mjs DEVTOOLS_PORT
import { createRequire } from 'node:module';
import { resolve } from 'node:path';

const require = createRequire(resolve(import.meta.dirname, '../../e2e/package.json'));
const { chromium } = require('playwright-core');

const browser = await chromium.connectOverCDP(`http://127.0.0.1:${process.argv[2]}`);
const page = browser.contexts()[0].pages()[0];
const paint = await page.evaluate(
  () =>
    new Promise((done) =>
      new PerformanceObserver((list) => {
        const entry = list.getEntriesByName('first-contentful-paint')[0];
        if (entry) done(performance.timeOrigin + entry.startTime);
      }).observe({ type: 'paint', buffered: true }),
    ),
);
console.log(Math.round(paint));
await browser.close();
