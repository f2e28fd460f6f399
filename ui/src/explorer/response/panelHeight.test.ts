import { expect, it } from 'vitest';
import { draggedPanelHeight, START_PANEL_HEIGHT } from './panelHeight';

it.each([
  ['up by 100 px from the start', START_PANEL_HEIGHT, 100, 1000, 400],
  ['down by 100 px from the start', START_PANEL_HEIGHT, -100, 1000, 200],
  ['down past the floor stops at 120 px', START_PANEL_HEIGHT, -500, 1000, 120],
  ['up past the room left for the URL bar stops there', START_PANEL_HEIGHT, 600, 700, 700],
  ['a window too small for the start height shrinks it', START_PANEL_HEIGHT, 0, 250, 250],
  ['the floor wins over a tiny window', START_PANEL_HEIGHT, 0, 80, 120],
])('%s', (_name, start, movedUp, available, expected) => {
  expect(draggedPanelHeight(start, movedUp, available)).toBe(expected);
});
