import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, beforeAll, expect, it } from 'vitest';
import { initTestLocalization } from '../../test/localization';
import type { HeaderRow } from './conversions';
import { HeaderRowsEditor } from './HeaderRowsEditor';

beforeAll(() => initTestLocalization());
afterEach(cleanup);

function Editor({ initial, invalid = false }: { initial: HeaderRow[]; invalid?: boolean }) {
  const [rows, setRows] = useState(initial);
  return <HeaderRowsEditor rows={rows} onChange={setRows} invalid={invalid} />;
}

/** The suggestions offered for a field after typing into it. */
function suggestionsFor(label: string, text: string) {
  const field = screen.getByLabelText(label);
  fireEvent.change(field, { target: { value: text } });
  const shown = screen.queryAllByRole('option').map((option) => option.textContent);
  fireEvent.blur(field);
  return shown;
}

it('suggests content types only on a Content-Type row, filtered by containment ignoring case and accents', () => {
  render(
    <Editor
      initial={[
        { key: ' content-type ', value: '' },
        { key: 'X-A', value: '' },
      ]}
    />,
  );
  expect(suggestionsFor('Value 1', 'JSÓN')).toEqual(['application/json']);
  expect(suggestionsFor('Value 2', 'json')).toEqual([]);
  expect(suggestionsFor('Header 2', 'control-allow')).toEqual([
    'Access-Control-Allow-Origin',
    'Access-Control-Allow-Methods',
    'Access-Control-Allow-Headers',
    'Access-Control-Allow-Credentials',
  ]);
});

it('marks both fields of a blank Content-Type row when told the headers are invalid', () => {
  render(
    <Editor
      invalid
      initial={[
        { key: 'Content-Type', value: ' ' },
        { key: 'X-A', value: '' },
      ]}
    />,
  );
  const marked = (label: string) => screen.getByLabelText(label).getAttribute('aria-invalid');
  expect([marked('Header 1'), marked('Value 1'), marked('Header 2'), marked('Value 2')]).toEqual([
    'true',
    'true',
    'false',
    'false',
  ]);
});

it('adds, edits and removes rows one at a time', () => {
  render(<Editor initial={[{ key: 'Content-Type', value: 'text/plain' }]} />);
  fireEvent.click(screen.getByRole('button', { name: 'Add header' }));
  fireEvent.change(screen.getByLabelText('Header 2'), { target: { value: 'X-B' } });
  expect(screen.getByLabelText('Value 1')).toHaveProperty('value', 'text/plain');
  fireEvent.click(screen.getByRole('button', { name: 'Delete Header 1' }));
  expect(screen.getByLabelText('Header 1')).toHaveProperty('value', 'X-B');
  expect(screen.queryByLabelText('Header 2')).toBeNull();
});
