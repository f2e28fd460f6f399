import type { BodyType } from './bodyType';
import { HtmlView } from './HtmlView';
import { JsonBodyView } from './JsonBodyView';
import { LinesView } from './LinesView';

/** The body in the view of its type; the caller detects the type once and passes it along. */
export function BodyView({ body, type }: { body: string; type: BodyType }) {
  switch (type) {
    case 'json':
      return <JsonBodyView json={body} />;
    case 'html':
      return <HtmlView html={body} />;
    case 'xml':
      return <LinesView text={body} markup />;
    case 'text':
      return <LinesView text={body} />;
  }
}
