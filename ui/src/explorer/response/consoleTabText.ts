import type { ScriptLogEntry } from '../../workspace/records';

/** The Console tab's text, with the number of lines when there are any: Console (3). */
export const consoleTabText = (label: string, logs: ScriptLogEntry[] | undefined): string =>
  logs?.length ? `${label} (${logs.length})` : label;
