import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import type { DragItem } from './dropRules';
import { displayName } from './recordingName';

/** The name a row shows: a recording's time for recorded collections and folders, else the stored name. */
export function useRowName(): (item: DragItem) => string {
  const { t, i18n } = useTranslation();
  return useCallback(
    (item) =>
      item.kind === 'request'
        ? item.record.name
        : displayName(item.record.name, (time) =>
            t('apiExplorer.recordingName', 'Recording · {{time}}', {
              time: time.toLocaleString(i18n.language),
            }),
          ),
    [t, i18n.language],
  );
}
