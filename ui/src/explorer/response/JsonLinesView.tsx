import { useTheme } from '@mui/material/styles';
import { useLayoutEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { jsonColours } from '../../kit/code/jsonEditorLook';
import { jsonRowStates, lexJsonRow, type JsonKind } from './jsonTokens';
import { colouredTokens, LINE_PX as ROW_PX, LinesScroller } from './linesParts';
import { textRows } from './textRows';

/** Rows drawn beyond each edge of the view, so a short scroll shows no gap. */
const OVERSCAN = 8;
/**
 * The tallest scroll area drawn; browsers cap an element's height (about 33 million pixels in
 * Chromium). A taller body maps the scroll position onto its rows instead of one pixel per pixel.
 */
const MAX_SCROLL_PX = 10_000_000;

/**
 * A large JSON body as the read-only editor shows it, with line numbers and its colours, lines
 * not wrapped, but of which only the rows in view are drawn and lexed: its cost on screen does
 * not grow with the body, and nothing is built for the whole body but the rows' offsets.
 */
export function JsonLinesView({ text }: { text: string }) {
  const { t } = useTranslation();
  const theme = useTheme();
  const scroller = useRef<HTMLDivElement>(null);
  const [view, setView] = useState({ top: 0, height: 0 });
  const rows = useMemo(() => textRows(text), [text]);
  const inStringAt = useMemo(() => jsonRowStates(text, rows), [text, rows]);
  const colour = jsonColours(theme);
  const colours: Record<JsonKind, string | undefined> = {
    plain: undefined,
    key: colour.key,
    string: colour.string,
    number: colour.number,
    bool: colour.bool,
    null: colour.quiet,
    punct: colour.quiet,
  };

  useLayoutEffect(() => {
    const element = scroller.current!;
    const measure = () => setView({ top: element.scrollTop, height: element.clientHeight });
    // Measured now as well, so the first frame already fills the view.
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    element.addEventListener('scroll', measure, { passive: true });
    return () => {
      observer.disconnect();
      element.removeEventListener('scroll', measure);
    };
  }, []);

  const fullHeight = rows.count * ROW_PX;
  const areaHeight = Math.min(fullHeight, MAX_SCROLL_PX);
  const scaled = fullHeight > areaHeight;
  const inView = Math.ceil(view.height / ROW_PX);
  // Scaled, the scroll position is a fraction of the way through the rows.
  const firstInView = scaled
    ? Math.floor((view.top / Math.max(1, areaHeight - view.height)) * Math.max(0, rows.count - inView))
    : Math.floor(view.top / ROW_PX);
  const first = Math.max(0, firstInView - OVERSCAN);
  const last = Math.min(rows.count, firstInView + inView + OVERSCAN);
  const rowTop = (row: number) => (scaled ? view.top + (row - firstInView) * ROW_PX : row * ROW_PX);
  const numberWidth = `${String(rows.lines[rows.count - 1] + 1).length + 1}ch`;

  const drawn: ReactNode[] = [];
  for (let row = first; row < last; row++) {
    const continues = row > 0 && rows.lines[row] === rows.lines[row - 1];
    const { tokens } = lexJsonRow(text, rows.starts[row], rows.ends[row], inStringAt(row));
    drawn.push(
      <div key={row} style={{ position: 'absolute', top: rowTop(row), display: 'flex', minWidth: '100%' }}>
        <span
          aria-hidden
          style={{
            position: 'sticky',
            insetInlineStart: 0,
            flexShrink: 0,
            width: numberWidth,
            paddingInlineEnd: 8,
            textAlign: 'end',
            color: colour.quiet,
            background: theme.palette.background.paper,
            userSelect: 'none',
          }}
        >
          {continues ? '' : rows.lines[row] + 1}
        </span>
        <span style={{ whiteSpace: 'pre', paddingInlineStart: 6 }}>{colouredTokens(tokens, colours)}</span>
      </div>,
    );
  }

  return (
    <LinesScroller
      scroller={scroller}
      label={t('apiExplorer.responseJson', 'Response body')}
      sx={{
        fontSize: '0.8125rem',
        border: 1,
        borderColor: 'divider',
        borderRadius: 1,
        boxSizing: 'border-box',
      }}
    >
      <div style={{ height: areaHeight, position: 'relative' }}>{drawn}</div>
    </LinesScroller>
  );
}
