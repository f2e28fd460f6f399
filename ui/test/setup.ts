// Every unit test gets a fresh in-memory IndexedDB instead of the browser's.
import 'fake-indexeddb/auto';
import { configure } from '@testing-library/react';

// Screens behind lazy routes are transformed on their first import, which takes seconds on a
// busy machine; the finders wait for them rather than fail at the default one second.
configure({ asyncUtilTimeout: 10_000 });

// jsdom lays nothing out, so nothing ever resizes: components that watch their size only need an
// observer that exists.
globalThis.ResizeObserver ??= class {
  observe() {}
  unobserve() {}
  disconnect() {}
};

// jsdom measures nothing; the code editors ask text ranges for their boxes to draw the caret and
// selection. Suites that run in plain Node have no DOM to stub.
if (typeof Range !== 'undefined') {
  const noRects = Object.assign([], { item: () => null }) as unknown as DOMRectList;
  Range.prototype.getClientRects = () => noRects;
  Range.prototype.getBoundingClientRect = () => new DOMRect();
}
