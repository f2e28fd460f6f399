import type { Collection } from '../../workspace/records';

/** The toolbar's new request goes to the active collection if it still exists, else the first one, else none. */
export function newRequestCollectionId(
  activeCollectionId: string | null,
  collections: readonly Collection[],
): string | null {
  const active = collections.find((collection) => collection.id === activeCollectionId);
  return (active ?? collections[0])?.id ?? null;
}
