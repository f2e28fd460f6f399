import { LinesView } from './LinesView';

/**
 * The place of the read-only JSON editor. Until it is ready the already pretty-printed body is
 * shown as plain lines, drawn only where in view like the other text bodies.
 */
export function JsonBodyView({ json }: { json: string }) {
  return <LinesView text={json} />;
}
