import { useVirtualizer } from '@tanstack/react-virtual';
import { useMemo, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { lexMarkup, markupRowStates, type MarkupKind } from './markupTokens';
import { colouredTokens, LINE_PX, LinesScroller } from './linesParts';
import { textRows } from './textRows';

const MARKUP_COLOURS: Record<MarkupKind, string | undefined> = {
  plain: undefined,
  tag: '#569cd6',
  attrName: '#9cdcfe',
  attrValue: '#ce9178',
  comment: '#6a9955',
  punct: '#808080',
};

/**
 * A body as preformatted, wrapping monospace text, of which only the rows in view are drawn, so a
 * body of many megabytes costs the same on screen as a small one. With `markup` the rows are
 * coloured as XML.
 */
export function LinesView({ text, markup = false }: { text: string; markup?: boolean }) {
  const { t } = useTranslation();
  const scroller = useRef<HTMLDivElement>(null);
  const rows = useMemo(() => textRows(text), [text]);
  const stateAt = useMemo(() => (markup ? markupRowStates(text, rows) : null), [markup, text, rows]);
  const virtualizer = useVirtualizer({
    count: rows.count,
    getScrollElement: () => scroller.current,
    estimateSize: () => LINE_PX,
    overscan: 8,
  });

  function rowContent(row: number) {
    const start = rows.starts[row];
    const end = rows.ends[row];
    if (!stateAt) return text.slice(start, end);
    return colouredTokens(lexMarkup(text, start, end, stateAt(row)).tokens, MARKUP_COLOURS);
  }

  return (
    <LinesScroller scroller={scroller} label={t('apiExplorer.responseBody', 'Body')} sx={{ fontSize: 13 }}>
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
              minHeight: LINE_PX,
              transform: `translateY(${item.start}px)`,
              whiteSpace: 'pre-wrap',
              overflowWrap: 'anywhere',
            }}
          >
            {rowContent(item.index)}
          </div>
        ))}
      </div>
    </LinesScroller>
  );
}
