import type { VariableScope } from './VariableContext';

export type CaptionTone = 'success' | 'warning' | 'neutral';

export interface Caption {
  text: string;
  tone: CaptionTone;
}

/** The first row of the active environment named exactly `name`, enabled or not. */
export function environmentRow(scope: Pick<VariableScope, 'environment'>, name: string) {
  return scope.environment?.variables.find((row) => row.key === name);
}

// These texts are English in every language of the interface.
/** What the chip popover says about where `name` comes from; null when the active environment defines it. */
export function popoverCaption(
  scope: Pick<VariableScope, 'varMap' | 'environment'>,
  name: string,
): Caption | null {
  const { environment } = scope;
  if (scope.varMap.has(name)) {
    if (environment && environmentRow(scope, name)?.enabled) return null;
    const precedence = environment ? ' — env value takes precedence if set' : '';
    return { text: `Defined in collection${precedence}.`, tone: 'success' };
  }
  if (!environment) return { text: 'No active environment selected.', tone: 'neutral' };
  return { text: `Not defined in "${environment.name}" — will be created on save.`, tone: 'warning' };
}
