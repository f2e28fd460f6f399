import { describe, expect, it } from 'vitest';
import { parser } from './jsonTextParser';

/** The names of the leaf nodes with their text, errors marked "!". */
function leaves(text: string): string[] {
  const out: string[] = [];
  parser.parse(text).iterate({
    enter(node) {
      if (node.type.isError) out.push('!');
      else if (!node.node.firstChild && /\w/.test(node.type.name))
        out.push(`${node.type.name} ${text.slice(node.from, node.to)}`);
    },
  });
  return out;
}

describe('JSON text grammar', () => {
  it('reads comments and placeholders without losing the structure after them', () => {
    expect(leaves('{\n  // why\n  "a": {{id}}, /* b */ "b": ["x {{t}}", {{n.m}}]\n}')).toEqual([
      'LineComment // why',
      'PropertyName "a"',
      'Placeholder {{id}}',
      'BlockComment /* b */',
      'PropertyName "b"',
      'String "x {{t}}"',
      'Placeholder {{n.m}}',
    ]);
  });
});
