export interface NameDialogProps {
  open: boolean;
  title: string;
  /** The current name; empty for a new collection. */
  initialName: string;
  /** Receives the trimmed, non-blank name; the dialog closes when it resolves. */
  onSubmit(name: string): Promise<void> | void;
  onClose(): void;
}

/** Names a new collection or renames a folder or collection. */
export function NameDialog(props: NameDialogProps) {
  void props;
  return null;
}
