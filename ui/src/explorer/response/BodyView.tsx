import type { BodyType } from './bodyType';
import { HtmlView } from './HtmlView';
import { JsonBodyView } from './JsonBodyView';
import { JsonLinesView } from './JsonLinesView';
import { LinesView } from './LinesView';

/**
 * From this length on a JSON body is drawn as numbered, coloured lines rather than in the read-only editor:
 * the editor's document of a body of many megabytes takes longer to build than the body took to
 * arrive and be laid out.
 */
export const LARGE_JSON_CHARS = 1_000_000;

/** The body in the view of its type; the caller detects the type once and passes it along. */
export function BodyView({ body, type }: { body: string; type: BodyType }) {
  switch (type) {
    case 'json':
      return body.length < LARGE_JSON_CHARS ? <JsonBodyView json={body} /> : <JsonLinesView text={body} />;
    case 'html':
      return <HtmlView html={body} />;
    case 'xml':
      return <LinesView text={body} markup />;
    case 'text':
      return <LinesView text={body} />;
  }
}
