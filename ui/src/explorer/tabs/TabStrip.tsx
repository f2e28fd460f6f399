/** The strip of open request tabs above the editor. */
export function TabStrip() {
  return null;
}
