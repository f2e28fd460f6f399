/**
 * Translation keys of the script reference, made from the texts the catalogue holds in code:
 * "env.set(key, value)" → "apiExplorer.script.reference.envSet",
 * "Set var only on 200" → "apiExplorer.script.example.setVarOnlyOn200".
 */
export function referenceKey(name: string): string {
  return `apiExplorer.script.reference.${camelCase(name.split('(')[0]!.split('.'))}`;
}

export function exampleKey(title: string): string {
  return `apiExplorer.script.example.${camelCase(title.split(' '))}`;
}

function camelCase(words: string[]): string {
  return words
    .filter((word) => word !== '')
    .map((word, index) => (index === 0 ? word.toLowerCase() : word[0]!.toUpperCase() + word.slice(1)))
    .join('');
}
