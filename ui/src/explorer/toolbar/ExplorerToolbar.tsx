/** The explorer's create, settings and import buttons, shown in the header bar. */
export function ExplorerToolbar() {
  return null;
}
