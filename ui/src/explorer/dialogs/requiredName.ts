/** The trimmed name, or null when nothing but blanks was entered. */
export function requiredName(text: string): string | null {
  const trimmed = text.trim();
  return trimmed === '' ? null : trimmed;
}
