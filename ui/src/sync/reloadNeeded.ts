// An import stores its collection on the server; when the reload after it fails, the local
// workspace lacks that collection and a snapshot save would erase it.

let reloadNeeded = false;

/** Called when the server holds more than the local store knows of (an import whose reload failed). */
export function markReloadNeeded(): void {
  reloadNeeded = true;
}

export const isReloadNeeded = (): boolean => reloadNeeded;

export function clearReloadNeeded(): void {
  reloadNeeded = false;
}
