import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { confirm } from '../../kit/confirm';
import { show } from '../../kit/notification';
import { useWorkspaceActions } from '../../workspace/actions';
import { copyRecord } from '../../workspace/copy';
import { newEnvironment } from '../../workspace/factories';
import { useEnvironments } from '../../workspace/queries';
import type { Environment } from '../../workspace/records';

interface Editing {
  /** A deep copy of the selected environment, or null while none is selected. */
  copy: Environment | null;
  modified: boolean;
}

export interface EnvironmentEditing {
  environments: Environment[];
  copy: Environment | null;
  modified: boolean;
  edit(patch: Partial<Pick<Environment, 'name' | 'variables'>>): void;
  choose(environment: Environment): Promise<void>;
  create(): Promise<void>;
  remove(): Promise<void>;
  save(): Promise<boolean>;
  /** Saves a modified copy first; stays open when that fails, so nothing typed is lost. */
  close(): Promise<void>;
}

/**
 * The Manage Environments dialog's selection and edited copy for one opening. `rememberedId` is
 * the selection kept between openings, reported back through `onSelected`; a modified copy is
 * saved before anything replaces it.
 */
export function useEnvironmentEditing(
  rememberedId: string | null,
  onSelected: (id: string | null) => void,
  onClose: () => void,
): EnvironmentEditing {
  const { t } = useTranslation();
  const { data: stored = [] } = useEnvironments();
  const { saveEnvironment, deleteEnvironment } = useWorkspaceActions();
  const [editing, setEditing] = useState<Editing>({ copy: null, modified: false });
  // Deleted in this opening: the list on show may still hold them until its re-read lands.
  const [deleted, setDeleted] = useState<ReadonlySet<string>>(() => new Set());
  const environments = stored.filter((environment) => !deleted.has(environment.id));

  // Nothing selected while there is something to select: the remembered one, else the first.
  if (!editing.copy && environments.length > 0) {
    const chosen = environments.find((environment) => environment.id === rememberedId) ?? environments[0];
    setEditing({ copy: copyRecord(chosen), modified: false });
  }
  const selectedId = editing.copy?.id ?? null;
  useEffect(() => onSelected(selectedId), [selectedId, onSelected]);

  const select = (environment: Environment) => setEditing({ copy: copyRecord(environment), modified: false });

  const saveFailed = () => t('apiExplorer.environmentSaveFailed', 'The environment could not be saved.');
  function failed(what: string, error: unknown, message: string) {
    console.error(`[API Explorer] ${what} failed:`, error);
    show(message, 'error');
  }

  async function save(): Promise<boolean> {
    const { copy, modified } = editing;
    if (!copy || !modified) return true;
    try {
      await saveEnvironment(copy);
    } catch (error) {
      failed('saving the environment', error, saveFailed());
      return false;
    }
    // An edit made while the write was under way stays marked for the next save.
    setEditing((current) => (current.copy === copy ? { copy, modified: false } : current));
    return true;
  }

  async function choose(environment: Environment) {
    if (environment.id === selectedId) return;
    if (await save()) select(environment);
  }

  async function create() {
    if (!(await save())) return;
    const environment = newEnvironment(t('apiExplorer.newEnvironment', 'New Environment'));
    try {
      await saveEnvironment(environment);
    } catch (error) {
      failed('creating an environment', error, saveFailed());
      return;
    }
    select(environment);
  }

  async function remove() {
    const { copy, modified } = editing;
    if (!copy) return;
    const agreed = await confirm({
      title: t('apiExplorer.deleteEnvironment', 'Delete Environment'),
      message: t('apiExplorer.deleteEnvironmentConfirm', 'Delete "{{name}}"? This cannot be undone.', {
        name: copy.name,
      }),
      confirmLabel: t('common.delete', 'Delete'),
      destructive: true,
    });
    if (!agreed) return;
    setEditing((current) => ({ ...current, modified: false }));
    try {
      await deleteEnvironment(copy.id);
    } catch (error) {
      // Still there, so the edits are still worth saving.
      setEditing((current) => (current.copy?.id === copy.id ? { ...current, modified } : current));
      failed(
        'deleting the environment',
        error,
        t('apiExplorer.environmentDeleteFailed', 'The environment could not be deleted.'),
      );
      return;
    }
    setDeleted((before) => new Set(before).add(copy.id));
    setEditing({ copy: null, modified: false });
  }

  function edit(patch: Partial<Pick<Environment, 'name' | 'variables'>>) {
    setEditing((current) =>
      current.copy ? { copy: { ...current.copy, ...patch }, modified: true } : current,
    );
  }

  async function close() {
    if (await save()) onClose();
  }

  return {
    environments,
    copy: editing.copy,
    modified: editing.modified,
    edit,
    choose,
    create,
    remove,
    save,
    close,
  };
}
