// Host rules, the same reading as the server's (contract/host-rules/cases.json holds the cases
// both test suites check): "*" matches all; "*.example.com" matches hosts ending in
// ".example.com"; a rule that starts with "^" or ends with "$" is a case-insensitive regular
// expression; other rules with "*" are whole-host wildcards; anything else must be equal.
// An empty or invalid rule matches nothing.

// Host names are short; longer rules are not plausible and are refused rather than risk a slow match.
const MAX_RULE_LENGTH = 256;

function wildcardMatch(pattern: string, text: string): boolean {
  const escaped = pattern.split('*').map((part) => part.replace(/[.+?^${}()|[\]\\]/g, '\\$&'));
  return new RegExp(`^${escaped.join('.*')}$`).test(text);
}

export function hostMatches(rawRule: string, rawHost: string): boolean {
  const rule = rawRule.trim().toLowerCase();
  const host = rawHost.trim().toLowerCase();
  if (!rule || rule.length > MAX_RULE_LENGTH || host.length > MAX_RULE_LENGTH) return false;
  if (rule === '*') return true;
  if (rule.length > 1 && (rule.startsWith('^') || rule.endsWith('$'))) {
    try {
      return new RegExp(rule, 'i').test(host);
    } catch {
      return false;
    }
  }
  if (rule.startsWith('*.')) return host.endsWith(rule.slice(1));
  if (rule.includes('*')) return wildcardMatch(rule, host);
  return rule === host;
}

/** An empty list lets every host through. */
export function hostAllowed(rules: readonly string[], host: string): boolean {
  return rules.length === 0 || rules.some((rule) => hostMatches(rule, host));
}

/** The user's comma-separated rules as a list. */
export function splitHostRules(text: string): string[] {
  return text
    .split(',')
    .map((rule) => rule.trim())
    .filter(Boolean);
}
