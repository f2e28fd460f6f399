/** The Scripts tab: the post-request script editor beside its reference panel. */
export function ScriptEditor(_props: { value: string; onCommit(script: string): void }) {
  return null;
}
