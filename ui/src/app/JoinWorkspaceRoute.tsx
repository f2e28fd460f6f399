import { useAuthStore } from '../account/authStore';
import { confirmDiscardOtherAccountWork } from '../account/signInFlow';
import { ConfirmDialog } from '../kit/confirm';
import type { JoinSession } from '../workspaces/joinFlow';
import { JoinWorkspacePage } from '../workspaces/JoinWorkspacePage';

const signIn: JoinSession = {
  setUser: (user) => useAuthStore.getState().setUser(user),
  confirmDiscard: confirmDiscardOtherAccountWork,
};

/** The join page with the sign-in state it updates; it may ask before discarding another account's edits. */
export function JoinWorkspaceRoute() {
  return (
    <>
      <JoinWorkspacePage signIn={signIn} />
      <ConfirmDialog />
    </>
  );
}
