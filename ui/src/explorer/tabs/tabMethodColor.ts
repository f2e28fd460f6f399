import { methodColor } from '../../kit/methodColors';

// The strip colours the five common methods; any other is drawn in the secondary text colour.
const STRIP_METHODS = new Set(['GET', 'POST', 'PUT', 'PATCH', 'DELETE']);

export const tabMethodColor = (method: string): string =>
  (STRIP_METHODS.has(method.toUpperCase()) && methodColor(method)) || 'text.secondary';
