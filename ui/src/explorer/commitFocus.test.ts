import { QueryClient } from '@tanstack/react-query';
import { afterEach, expect, it } from 'vitest';
import { freshLocalStore } from '../../test/localStore';
import { makeRequest } from '../../test/records';
import { workspaceActions } from '../workspace/actions';
import { getRequest } from '../workspace/store/tree';
import { commitFocusedField } from './commitFocus';

afterEach(() => {
  document.body.innerHTML = '';
});

it('commits the field being edited, and waits for the write its commit started', async () => {
  freshLocalStore();
  const actions = workspaceActions(new QueryClient());
  const field = document.createElement('input');
  // Like an inline rename: leaving the field starts a write a moment later.
  field.addEventListener('blur', () =>
    setTimeout(() => void actions.saveRequest(makeRequest({ id: 'r1', name: field.value }))),
  );
  document.body.append(field);
  field.focus();
  field.value = 'Typed name';

  expect(await commitFocusedField()).toBe(field);
  expect(document.activeElement).toBe(document.body);
  expect((await getRequest('r1'))?.name).toBe('Typed name');
});

it('returns at once when no field has the focus', async () => {
  expect(await commitFocusedField()).toBeNull();
});
