import { useEffect } from 'react';
import { useExecute } from '../explorerWiring';
import { explorerState } from '../state/explorerState';
import { installSendShortcut } from './sendShortcut';

/** While the editor is shown: Ctrl/Cmd+Enter anywhere on the page sends the draft on show. */
export function useSendShortcut(): void {
  const send = useExecute();
  useEffect(
    () =>
      installSendShortcut(
        () => {
          const { draftRequest, isExecuting } = explorerState.getState();
          return draftRequest !== null && !isExecuting;
        },
        () => void send(),
      ),
    [send],
  );
}
