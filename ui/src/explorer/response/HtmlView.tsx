import { Box } from '@mui/material';
import { framedDocument } from './htmlDocument';

/**
 * An HTML body rendered as a page in a frame with every sandbox permission withheld: no scripts,
 * no forms, no pop-ups, no navigation of the app, and a unique origin that cannot read the app's
 * storage. The body never becomes part of the app's own page.
 */
export function HtmlView({ html }: { html: string }) {
  return (
    <Box
      component="iframe"
      title="response-html"
      sandbox=""
      srcDoc={framedDocument(html)}
      referrerPolicy="no-referrer"
      sx={{ display: 'block', width: '100%', height: '100%', border: 0, bgcolor: '#fff' }}
    />
  );
}
