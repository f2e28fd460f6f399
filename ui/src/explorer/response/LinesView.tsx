import { Box } from '@mui/material';
import { useTheme } from '@mui/material/styles';
import { useVirtualizer } from '@tanstack/react-virtual';
import { useMemo, useRef, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { jsonColours } from '../../kit/code/jsonEditorLook';
import { jsonRowStates, lexJsonRow, type JsonKind } from './jsonTokens';
import { lexMarkup, markupRowStates, type MarkupKind } from './markupTokens';
import { textRows, type TextRows } from './textRows';

const MARKUP_COLOURS: Record<MarkupKind, string | undefined> = {
  plain: undefined,
  tag: '#569cd6',
  attrName: '#9cdcfe',
  attrValue: '#ce9178',
  comment: '#6a9955',
  punct: '#808080',
};

const LINE_HEIGHT_PX = 20;

type Syntax = 'markup' | 'json';

/** Draws one row's text, coloured by its syntax. */
type RowPainter = (row: number) => ReactNode;

function coloured<Kind extends string>(
  tokens: { kind: Kind; text: string }[],
  colours: Record<Kind, string | undefined>,
): ReactNode {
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

function useRowPainter(text: string, rows: TextRows, syntax: Syntax | undefined): RowPainter {
  const theme = useTheme();
  return useMemo(() => {
    if (syntax === 'markup') {
      const stateAt = markupRowStates(text, rows);
      return (row) =>
        coloured(lexMarkup(text, rows.starts[row], rows.ends[row], stateAt(row)).tokens, MARKUP_COLOURS);
    }
    if (syntax === 'json') {
      const inStringAt = jsonRowStates(text, rows);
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
      return (row) =>
        coloured(lexJsonRow(text, rows.starts[row], rows.ends[row], inStringAt(row)).tokens, colours);
    }
    return (row) => text.slice(rows.starts[row], rows.ends[row]);
  }, [text, rows, syntax, theme]);
}

/**
 * A body as preformatted, wrapping monospace text, of which only the rows in view are drawn and
 * coloured, so a body of many megabytes costs the same on screen as a small one. `syntax` colours
 * the rows as XML markup or as JSON; JSON rows carry their line numbers, as in the JSON editor.
 */
export function LinesView({ text, syntax }: { text: string; syntax?: Syntax }) {
  const { t } = useTranslation();
  const theme = useTheme();
  const scroller = useRef<HTMLDivElement>(null);
  const rows = useMemo(() => textRows(text), [text]);
  const paintRow = useRowPainter(text, rows, syntax);
  const numbered = syntax === 'json';
  const numberWidth = `${String(rows.lines[rows.count - 1] + 1).length + 1}ch`;
  const virtualizer = useVirtualizer({
    count: rows.count,
    getScrollElement: () => scroller.current,
    estimateSize: () => LINE_HEIGHT_PX,
    overscan: 8,
  });

  function lineNumber(row: number) {
    const continues = row > 0 && rows.lines[row] === rows.lines[row - 1];
    return (
      <span
        aria-hidden
        style={{
          flexShrink: 0,
          width: numberWidth,
          paddingInlineEnd: 8,
          textAlign: 'end',
          color: jsonColours(theme).quiet,
          userSelect: 'none',
        }}
      >
        {continues ? '' : rows.lines[row] + 1}
      </span>
    );
  }

  return (
    <Box
      ref={scroller}
      dir="ltr"
      tabIndex={0}
      role="region"
      aria-label={
        syntax === 'json'
          ? t('apiExplorer.responseJson', 'Response body')
          : t('apiExplorer.responseBody', 'Body')
      }
      data-testid="response-lines"
      sx={{
        height: '100%',
        overflow: 'auto',
        fontFamily: 'monospace',
        fontSize: 13,
        lineHeight: `${LINE_HEIGHT_PX}px`,
        '&:focus-visible': { outline: 2, outlineColor: 'primary.main', outlineOffset: -2 },
      }}
    >
      <div style={{ height: virtualizer.getTotalSize(), position: 'relative' }}>
        {virtualizer.getVirtualItems().map((item) => (
          <div
            key={item.key}
            data-index={item.index}
            ref={virtualizer.measureElement}
            style={{
              position: 'absolute',
              top: 0,
              insetInlineStart: 0,
              width: '100%',
              minHeight: LINE_HEIGHT_PX,
              transform: `translateY(${item.start}px)`,
              whiteSpace: 'pre-wrap',
              overflowWrap: 'anywhere',
              display: numbered ? 'flex' : undefined,
            }}
          >
            {numbered ? (
              <>
                {lineNumber(item.index)}
                <span style={{ flex: 1, minWidth: 0 }}>{paintRow(item.index)}</span>
              </>
            ) : (
              paintRow(item.index)
            )}
          </div>
        ))}
      </div>
    </Box>
  );
}
