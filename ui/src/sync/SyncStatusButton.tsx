export interface SyncStatusButtonProps {
  /** Run after a press, e.g. to close the narrow layout's drawer. */
  onAfterPress?: () => void;
}

/** The save status, and a save on press. */
export function SyncStatusButton(props: SyncStatusButtonProps) {
  void props;
  return null;
}
