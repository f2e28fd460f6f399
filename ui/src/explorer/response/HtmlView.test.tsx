import { render } from '@testing-library/react';
import { expect, it } from 'vitest';
import { HtmlView } from './HtmlView';

it('renders the body only inside a frame without any sandbox permission, links aimed at the top window it may not navigate', () => {
  const body =
    '<!DOCTYPE html><script>parent.localStorage.clear()</script><a href="https://example.com/">x</a>';
  const { container } = render(<HtmlView html={body} />);
  const frame = container.querySelector('iframe')!;
  expect(frame.getAttribute('sandbox')).toBe('');
  expect(frame.getAttribute('title')).toBe('response-html');
  expect(frame.hasAttribute('src')).toBe(false);
  expect(frame.getAttribute('srcdoc')).toBe(
    '<!DOCTYPE html><base target="_top"><script>parent.localStorage.clear()</script><a href="https://example.com/">x</a>',
  );
  expect(container.querySelector('script, a')).toBeNull();
});
