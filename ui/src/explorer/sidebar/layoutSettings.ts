// The tree's layout as kept on this machine: the panel's width and which nodes are collapsed.
import { SIDEBAR_COLLAPSED_KEY, SIDEBAR_WIDTH_KEY, local } from '../../lib/storage';

export const MIN_WIDTH = 200;
export const MAX_WIDTH = 560;
export const DEFAULT_WIDTH = 280;

export const clampWidth = (width: number): number => Math.min(MAX_WIDTH, Math.max(MIN_WIDTH, width));

/** A stored width; nothing stored, not a number or below the minimum gives the default. */
export function parseWidth(text: string | null): number {
  const width = text === null || text.trim() === '' ? NaN : Number(text);
  return Number.isFinite(width) && width >= MIN_WIDTH ? clampWidth(width) : DEFAULT_WIDTH;
}

export const readWidth = (): number => parseWidth(local.read(SIDEBAR_WIDTH_KEY));
export const writeWidth = (width: number): void => local.write(SIDEBAR_WIDTH_KEY, String(width));

/** The key of a collection's or folder's entry in the collapsed set. */
export type NodeKey = `collection:${string}` | `folder:${string}`;

/** The collapsed nodes; anything missing, unreadable or not an object is none. */
export function parseCollapsed(text: string | null): ReadonlySet<NodeKey> {
  let parsed: unknown;
  try {
    parsed = JSON.parse(text ?? '');
  } catch {
    return new Set();
  }
  if (typeof parsed !== 'object' || parsed === null || Array.isArray(parsed)) return new Set();
  return new Set(
    Object.entries(parsed)
      .filter(([, value]) => value === true)
      .map(([key]) => key as NodeKey),
  );
}

export const readCollapsed = (): ReadonlySet<NodeKey> => parseCollapsed(local.read(SIDEBAR_COLLAPSED_KEY));

export function writeCollapsed(collapsed: ReadonlySet<NodeKey>): void {
  local.write(
    SIDEBAR_COLLAPSED_KEY,
    JSON.stringify(Object.fromEntries([...collapsed].map((key) => [key, true]))),
  );
}
