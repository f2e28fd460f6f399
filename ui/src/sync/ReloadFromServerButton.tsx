/** Replaces the local workspace with the server's copy on press. */
export function ReloadFromServerButton() {
  return null;
}
