// Draws the popup from the stored settings: which cards show, the header, the status block and
// the theme. Every value goes in as text.
import type { RecorderSettings } from '../engine/settings';
import { identityText, initials } from './identity';
import { detailsText, isSignedIn, statusView } from './texts';

export const byId = <T extends HTMLElement = HTMLElement>(id: string) => document.getElementById(id) as T;

function element(tag: string, className: string, text = ''): HTMLElement {
  const node = document.createElement(tag);
  node.className = className;
  node.textContent = text;
  return node;
}

/** A failure or a result the user just caused; shown above the status until the next action. */
export interface Notice {
  lines: string[];
}

function drawStatus(settings: RecorderSettings, notice: Notice | null): void {
  const block = byId('status-block');
  const view = statusView(settings);
  const headline = element('div', 'headline');
  if (view.recording) headline.append(element('span', 'pulse'));
  headline.append(element('span', '', view.headline));
  if (view.counter) headline.append(element('span', 'counter', view.counter));
  const parts: HTMLElement[] = [];
  for (const line of notice?.lines ?? []) parts.push(element('div', 'notice', line));
  parts.push(headline);
  if (view.caption) parts.push(element('div', 'line', view.caption));
  if (view.facts.length > 0) {
    const facts = element('div', 'line facts');
    view.facts.forEach((fact, index) => {
      if (index > 0) facts.append(' · ');
      const label = element('b', '', fact.label);
      const value = element('span', '', ` ${fact.value}`);
      if (fact.tooltip) value.title = fact.tooltip;
      facts.append(label, value);
    });
    parts.push(facts);
  }
  for (const line of view.lines) parts.push(element('div', 'line', line));
  block.replaceChildren(...parts);
}

export function applyTheme(settings: RecorderSettings): void {
  const systemDark = window.matchMedia('(prefers-color-scheme: dark)').matches;
  const theme = settings.webappTheme || (systemDark ? 'dark' : 'light');
  document.documentElement.dataset.theme = theme;
}

export function draw(settings: RecorderSettings, notice: Notice | null): void {
  const signedIn = isSignedIn(settings);
  const recording = settings.isRecording;
  applyTheme(settings);
  const pill = byId('status-pill');
  pill.textContent = !signedIn ? 'Signed out' : recording ? 'Recording' : 'Connected';
  pill.dataset.state = recording ? 'recording' : '';
  byId('initials').hidden = !signedIn;
  byId('initials').textContent = initials(settings);
  byId('account-line').hidden = !signedIn;
  byId('identity').textContent = identityText(settings);
  byId('signin-card').hidden = signedIn;
  byId('session-card').hidden = !signedIn;
  byId('developer').hidden = !(signedIn && settings.complientMode === 1);
  byId('start').hidden = recording;
  byId('stop').hidden = !recording;
  byId('limit-field').hidden = recording;
  for (const id of ['host-filter', 'record-limit', 'capture-mode'])
    byId<HTMLInputElement>(id).disabled = recording;
  const maxRecords = settings.profile?.max_records ?? 0;
  if (maxRecords > 0) byId<HTMLInputElement>('record-limit').max = String(maxRecords);
  else byId<HTMLInputElement>('record-limit').removeAttribute('max');
  byId('details').textContent = detailsText(settings);
  drawStatus(settings, notice);
}
