// The colour of each HTTP method's label, the same in the tree, tabs, URL bar, lists and mock screens.
const METHOD_COLORS: Readonly<Record<string, string>> = {
  GET: '#61affe',
  POST: '#49cc90',
  PUT: '#fca130',
  PATCH: '#50e3c2',
  DELETE: '#f93e3e',
  HEAD: '#9012fe',
  OPTIONS: '#0d5aa7',
};

/** The method's colour, or undefined for a method without one (drawn in the secondary text colour). */
export function methodColor(method: string): string | undefined {
  return METHOD_COLORS[method.toUpperCase()];
}
