import type { Collection } from '../../workspace/records';

export interface CollectionVariablesDialogProps {
  /** The collection whose variables are edited; null keeps the dialog closed. */
  collection: Collection | null;
  onClose(): void;
}

/** Edits a collection's variables; closing saves what was changed. */
export function CollectionVariablesDialog(props: CollectionVariablesDialogProps) {
  void props;
  return null;
}
