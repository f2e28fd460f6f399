/** The quick-search palette, mounted once in the signed-in layout. */
export function QuickSearchPalette() {
  return null;
}
