import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { describe, expect, it } from 'vitest';
import { hostAllowed, hostMatches, splitHostRules } from './hostRules';

// The same table the server's tests read.
const table = JSON.parse(
  readFileSync(resolve(import.meta.dirname, '../../../contract/host-rules/cases.json'), 'utf8'),
) as {
  cases: Array<{ rule: string; host: string; matches: boolean }>;
  lists: Array<{ rules: string[]; host: string; allowed: boolean }>;
};

describe('host rules', () => {
  it.each(table.cases)('rule $rule against $host matches: $matches', ({ rule, host, matches }) => {
    expect(hostMatches(rule, host)).toBe(matches);
  });

  it.each(table.lists)('rules $rules let $host through: $allowed', ({ rules, host, allowed }) => {
    expect(hostAllowed(rules, host)).toBe(allowed);
  });

  it('refuses rules too long to be a host', () => {
    expect(hostMatches(`^${'a'.repeat(300)}$`, 'a'.repeat(300))).toBe(false);
  });

  it('splits the typed rules at commas', () => {
    expect(splitHostRules(' a.test , ,*.b.test,')).toEqual(['a.test', '*.b.test']);
  });
});
