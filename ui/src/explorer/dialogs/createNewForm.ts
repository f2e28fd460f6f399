import type { CreateNewTab } from './createNewDialogStore';
import { requiredName } from './requiredName';

/** The form of one tab of the "Create New" dialog; an empty id is a choice not made ("No …"). */
export interface CreateNewFields {
  name: string;
  collectionId: string;
  folderId: string;
}

export const EMPTY_FIELDS: CreateNewFields = { name: '', collectionId: '', folderId: '' };

/** What the form creates once it is valid. */
export type CreateNewPlan =
  | { kind: 'collection'; name: string }
  | { kind: 'folder'; name: string; collectionId: string }
  | { kind: 'request'; name: string; collectionId: string | null; folderId: string | null };

export type CreateNewCheck =
  | { valid: true; plan: CreateNewPlan }
  | { valid: false; invalid: Partial<Record<keyof CreateNewFields, true>> };

/** Names must hold more than blanks; a folder needs its collection; a request's places are optional. */
export function checkCreateNew(tab: CreateNewTab, fields: CreateNewFields): CreateNewCheck {
  const name = requiredName(fields.name);
  const invalid: Partial<Record<keyof CreateNewFields, true>> = {};
  if (name === null) invalid.name = true;
  if (tab === 'folder' && fields.collectionId === '') invalid.collectionId = true;
  if (name === null || Object.keys(invalid).length > 0) return { valid: false, invalid };
  switch (tab) {
    case 'collection':
      return { valid: true, plan: { kind: 'collection', name } };
    case 'folder':
      return { valid: true, plan: { kind: 'folder', name, collectionId: fields.collectionId } };
    case 'request':
      return {
        valid: true,
        plan: {
          kind: 'request',
          name,
          collectionId: fields.collectionId || null,
          // A folder counts only inside the chosen collection.
          folderId: (fields.collectionId && fields.folderId) || null,
        },
      };
  }
}
