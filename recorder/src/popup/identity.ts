// Who is signed in, as the header shows it.
import type { RecorderSettings } from '../engine/settings';

type Names = Pick<RecorderSettings, 'fullName' | 'firstName' | 'lastName' | 'email' | 'loginName'>;

const fullNameOf = (s: Names) => s.fullName || [s.firstName, s.lastName].filter(Boolean).join(' ');
const emailOf = (s: Names) => s.email || s.loginName;

export function identityText(settings: Names): string {
  const name = fullNameOf(settings);
  const email = emailOf(settings);
  return name && email && name !== email ? `${name} · ${email}` : name || email;
}

const firstLetters = (words: string[]) =>
  words
    .filter(Boolean)
    .slice(0, 2)
    .map((word) => word[0])
    .join('');

export function initials(settings: Names): string {
  const fromNames =
    settings.firstName && settings.lastName ? settings.firstName[0] + settings.lastName[0] : '';
  const fromFullName = firstLetters(fullNameOf(settings).split(/\s+/));
  const local = emailOf(settings).split('@')[0];
  const fromEmail = firstLetters(local.split(/[._-]/));
  const letters =
    fromNames ||
    (fromFullName.length === 2 ? fromFullName : '') ||
    (fromEmail.length === 2 ? fromEmail : '') ||
    local.slice(0, 2);
  return letters.toUpperCase() || '--';
}
