/** Where the narrow collections browser stands. */
export type BrowserPlace =
  | { kind: 'collections' }
  | { kind: 'collection'; collectionId: string }
  | { kind: 'folder'; collectionId: string; folderId: string };

export const TOP_PLACE: BrowserPlace = { kind: 'collections' };
