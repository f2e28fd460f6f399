import { formFields } from '../workspace/body';
import type { ApiRequest } from '../workspace/records';
import { assemble, sendsBody, type SendSettings, type Substitute } from './assemble';
import { activeRows } from './variables';

export type CommandKind = 'curl' | 'wget';

export interface ExportedCommand {
  command: string;
  note: string | null;
}

export const FILE_UPLOAD_NOTE =
  'File uploads are shown as placeholder paths — set the real path before running.';

const CONTINUATION = ' \\\n  ';

/** The URI-component encoding (a space becomes %20), as wget form bodies are written; lone surrogates become U+FFFD. */
const componentEncode = (text: string): string => encodeURIComponent(text.toWellFormed());

/** Single-quotes text for a POSIX shell; an inner quote becomes '\'' and nothing else is escaped. */
export function shellQuote(text: string): string {
  return `'${text.replaceAll("'", "'\\''")}'`;
}

/** A word the shell takes as it is stays bare (the usual methods); anything else is quoted. */
const shellWord = (text: string): string => (/^[A-Za-z0-9_-]+$/.test(text) ? text : shellQuote(text));

/**
 * The URL as the app's send puts it on the wire: fetch percent-encodes spaces and non-ASCII
 * text, which curl and wget would otherwise send raw. Text that is no URL stays as it is.
 */
function wireUrl(url: string): string {
  try {
    return new URL(url).href;
  } catch {
    return url;
  }
}

function headerLines(headers: [string, string][], kind: CommandKind): string[] {
  return headers.map(([name, value]) =>
    // curl drops a header given as "Name:" with nothing after it; "Name;" is its way to send an empty one.
    kind === 'curl' && value === ''
      ? `--header ${shellQuote(`${name};`)}`
      : `--header ${shellQuote(`${name}: ${value}`)}`,
  );
}

export function exportCommand(
  request: ApiRequest,
  substitute: Substitute,
  kind: CommandKind,
  settings: SendSettings,
): ExportedCommand {
  const assembled = assemble(request, substitute, settings);
  const url = wireUrl(assembled.url);
  const isForm = request.body.type === 'form-data' && sendsBody(request);
  const formRows = isForm ? activeRows(formFields(request.body)) : [];
  const isFile = (row: (typeof formRows)[number]) => row.type === 'file';
  const textBody = assembled.body?.kind === 'text' ? assembled.body.text : null;
  const lines: string[] = [];

  if (kind === 'curl') {
    lines.push(`curl --location ${shellQuote(url)}`);
    // "--request HEAD" makes curl wait for a body that a HEAD answer never carries.
    if (assembled.method === 'HEAD') lines.push('--head');
    else if (assembled.method !== 'GET') lines.push(`--request ${shellWord(assembled.method)}`);
    lines.push(...headerLines(assembled.headers, kind));
    for (const row of formRows) {
      const name = substitute(row.key);
      // --form-string keeps a value that starts with "@" or "<" from being read as a local file.
      lines.push(
        isFile(row)
          ? `--form ${shellQuote(`${name}=@/path/to/${row.fileRef?.name ?? 'file'}`)}`
          : `--form-string ${shellQuote(`${name}=${substitute(row.value)}`)}`,
      );
    }
    // --data-raw, unlike --data, never reads a body that starts with "@" from a file.
    if (textBody !== null) lines.push(`--data-raw ${shellQuote(textBody)}`);
  } else {
    lines.push('wget --no-check-certificate --quiet', `--method ${shellWord(assembled.method)}`);
    lines.push(...headerLines(assembled.headers, kind));
    const formText = formRows
      .filter((row) => !isFile(row))
      .map((row) => `${componentEncode(substitute(row.key))}=${componentEncode(substitute(row.value))}`)
      .join('&');
    if (formText !== '') lines.push(`--body-data ${shellQuote(formText)}`);
    if (textBody !== null) lines.push(`--body-data ${shellQuote(textBody)}`);
    lines.push(`--output-document - ${shellQuote(url)}`);
  }
  return { command: lines.join(CONTINUATION), note: formRows.some(isFile) ? FILE_UPLOAD_NOTE : null };
}
