// Which message an upload failure shows: one table for every answer and for no answer at all.

/** A translation key with its English default and values. */
export interface ImportMessage {
  key: string;
  fallback: string;
  values?: Record<string, string | number>;
}

/** A failed upload: `status` 0 when no answer arrived; `body` parsed JSON, raw text or nothing. */
export interface UploadFailure {
  status: number;
  body?: unknown;
}

/** Long server texts (an HTML error page, a stack of messages) are cut to this many characters. */
export const DETAIL_LIMIT = 200;

function messageMember(body: unknown): unknown {
  if (typeof body === 'string') return body;
  if (!body || typeof body !== 'object') return undefined;
  const { message, msg, error } = body as Record<string, unknown>;
  return [message, msg, error].find((member) => typeof member === 'string' && member.trim() !== '');
}

/** The answer's own words on one line, capped; empty when it gives none. */
export function uploadFailureDetail(body: unknown): string {
  const member = messageMember(body);
  if (typeof member !== 'string') return '';
  const line = member.replace(/\s+/g, ' ').trim();
  return line.length > DETAIL_LIMIT ? `${line.slice(0, DETAIL_LIMIT - 1)}…` : line;
}

export function uploadFailureMessage({ status, body }: UploadFailure): ImportMessage {
  if (status === 401)
    return {
      key: 'apiExplorer.importPostmanUnauthorized',
      fallback: 'Import failed — your session expired. Sign in again and retry.',
    };
  if (status === 413)
    return {
      key: 'apiExplorer.importPostmanTooLarge',
      fallback: 'Import failed — the collection file is too large.',
    };
  if (status === 0)
    return {
      key: 'apiExplorer.importPostmanNetwork',
      fallback: "Import failed — couldn't reach the server (network, CORS, proxy, or timeout).",
    };
  const detail = uploadFailureDetail(body);
  return {
    key: 'apiExplorer.importPostmanFailedStatus',
    fallback: 'Import failed ({{status}}){{detail}}',
    values: { status, detail: detail ? `: ${detail}` : '' },
  };
}
