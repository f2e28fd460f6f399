import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, beforeAll, expect, it } from 'vitest';
import { initTestLocalization } from '../../../test/localization';
import { BodyView, LARGE_JSON_CHARS } from './BodyView';

beforeAll(async () => {
  await initTestLocalization();
});
afterEach(cleanup);

it('shows a small JSON body in the read-only editor and a large one in numbered, coloured lines', () => {
  render(<BodyView type="json" body={'{\n  "a": 1\n}'} />);
  expect(screen.getByRole('textbox', { name: 'Response body' }).getAttribute('aria-readonly')).toBe('true');
  cleanup();

  const large = JSON.stringify({ marker: 'first', rest: 'x'.repeat(LARGE_JSON_CHARS) }, null, 2);
  render(<BodyView type="json" body={large} />);
  const lines = screen.getByRole('region', { name: 'Response body' });
  const rows = Array.from(lines.firstElementChild!.children);
  // The key in its colour after the line number, the text as the body has it.
  expect(rows[1].textContent).toBe(`2  "marker": "first",`);
  expect(rows[1].querySelector('span[aria-hidden]')?.textContent).toBe('2');
  expect(Array.from(rows[1].querySelectorAll('span[style*="color"]'), (span) => span.textContent)).toContain(
    '"marker"',
  );
});
