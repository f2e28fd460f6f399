import { Divider, Menu, MenuItem } from '@mui/material';
import { useTranslation } from 'react-i18next';
import type { TabActions } from './useTabActions';

export interface TabMenuPlace {
  id: string;
  pinned: boolean;
  at: { top: number; left: number };
}

/** The tab's context menu: pin or unpin, close, close the others, close all. */
export function TabMenu({
  place,
  tabCount,
  actions,
  onClose,
}: {
  place: TabMenuPlace | null;
  tabCount: number;
  actions: TabActions;
  onClose(): void;
}) {
  const { t } = useTranslation();
  const choose = (action: (id: string) => unknown) => () => {
    onClose();
    if (place) void action(place.id);
  };
  return (
    <Menu open={place !== null} onClose={onClose} anchorReference="anchorPosition" anchorPosition={place?.at}>
      <MenuItem onClick={choose(actions.togglePin)}>
        {place?.pinned ? t('apiExplorer.tabs.unpin', 'Unpin') : t('apiExplorer.tabs.pin', 'Pin')}
      </MenuItem>
      <Divider />
      <MenuItem onClick={choose(actions.close)}>{t('apiExplorer.tabs.close', 'Close')}</MenuItem>
      <MenuItem onClick={choose(actions.closeOthers)} disabled={tabCount <= 1}>
        {t('apiExplorer.tabs.closeOthers', 'Close Others')}
      </MenuItem>
      <Divider />
      <MenuItem onClick={choose(() => actions.closeAll())}>
        {t('apiExplorer.tabs.closeAll', 'Close All')}
      </MenuItem>
    </Menu>
  );
}
