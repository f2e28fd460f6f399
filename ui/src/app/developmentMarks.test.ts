import { describe, expect, it } from 'vitest';
import { applyDevelopmentMarks } from './developmentMarks';

describe('development marks', () => {
  it('suffixes the title and creates the icon link when missing', () => {
    document.head.innerHTML = '';
    applyDevelopmentMarks(document, 'Corvane');
    expect(document.title).toBe('Corvane Dev');
    const icon = document.querySelector<HTMLLinkElement>('link[rel="icon"]');
    expect(icon?.getAttribute('href')).toBe('/logo-dev.svg');
    expect(icon?.type).toBe('image/svg+xml');
  });
});
