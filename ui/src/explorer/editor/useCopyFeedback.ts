import { useCallback, useEffect, useRef, useState } from 'react';
import { copyToClipboard } from '../../lib/clipboard';

/** How long the URL bar's copy buttons say "Copied!". */
export const COPY_FEEDBACK_MS = 1500;

/**
 * Copies text and says so for a while; only a copy the clipboard took is confirmed. Resolves with
 * whether it was taken.
 */
export function useCopyFeedback(): { copied: boolean; copy(text: string): Promise<boolean> } {
  const [copied, setCopied] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout>>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);
  const copy = useCallback(async (text: string) => {
    if (!(await copyToClipboard(text))) return false;
    setCopied(true);
    clearTimeout(timer.current);
    timer.current = setTimeout(() => setCopied(false), COPY_FEEDBACK_MS);
    return true;
  }, []);
  return { copied, copy };
}
