import type { Environment } from './records';

interface Sibling {
  id: string;
  order?: number;
}

function compareText(a: string, b: string): number {
  return a < b ? -1 : a > b ? 1 : 0;
}

/** Siblings by ascending `order` (missing = 0), equal orders by ascending `id`. */
function compareSiblings(a: Sibling, b: Sibling): number {
  return (a.order ?? 0) - (b.order ?? 0) || compareText(a.id, b.id);
}

export function sortSiblings<T extends Sibling>(items: readonly T[]): T[] {
  return [...items].sort(compareSiblings);
}

/** Environments by ascending `createdAt`, ties by `id`. */
export function sortEnvironments<T extends Pick<Environment, 'id' | 'createdAt'>>(items: readonly T[]): T[] {
  return [...items].sort((a, b) => compareText(a.createdAt, b.createdAt) || compareText(a.id, b.id));
}

/** The `order` that puts a new sibling after all of these. */
export const nextOrder = (siblings: readonly { order?: number }[]): number =>
  Math.max(-1, ...siblings.map((sibling) => sibling.order ?? 0)) + 1;
