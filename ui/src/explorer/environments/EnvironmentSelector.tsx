/** The environment drop-down of the header. */
export function EnvironmentSelector() {
  return null;
}
