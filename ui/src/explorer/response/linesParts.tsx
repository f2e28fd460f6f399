import { Box, type SxProps, type Theme } from '@mui/material';
import type { ReactNode, RefObject } from 'react';

/** The height of one drawn row in the windowed body views. */
export const LINE_PX = 20;

/** A row's lexed tokens as text, each kind in its colour; uncoloured kinds stay plain text. */
export function colouredTokens<Kind extends string>(
  tokens: readonly { kind: Kind; text: string }[],
  colours: Record<Kind, string | undefined>,
): ReactNode[] {
  return tokens.map((token, index) => {
    const colour = colours[token.kind];
    return colour ? (
      <span key={index} style={{ color: colour }}>
        {token.text}
      </span>
    ) : (
      token.text
    );
  });
}

/**
 * The focusable, scrolling region a windowed body view draws its rows in: left to right in
 * either language, since a body is code, and reachable from the keyboard to scroll it.
 */
export function LinesScroller({
  scroller,
  label,
  sx,
  children,
}: {
  scroller: RefObject<HTMLDivElement | null>;
  label: string;
  sx?: SxProps<Theme>;
  children: ReactNode;
}) {
  return (
    <Box
      ref={scroller}
      dir="ltr"
      tabIndex={0}
      role="region"
      aria-label={label}
      data-testid="response-lines"
      sx={[
        {
          height: '100%',
          overflow: 'auto',
          fontFamily: 'monospace',
          lineHeight: `${LINE_PX}px`,
          '&:focus-visible': { outline: 2, outlineColor: 'primary.main', outlineOffset: -2 },
        },
        ...(Array.isArray(sx) ? sx : [sx]),
      ]}
    >
      {children}
    </Box>
  );
}
