import { useTranslation } from 'react-i18next';
import { JsonEditor } from '../../kit/code/JsonEditor';

/**
 * A JSON body in the read-only editor, filling its place. The pipeline has already laid it out,
 * and the editor draws only the lines in view and runs no check in read-only mode, so a body of
 * many megabytes is handed over as it is, without a copy.
 */
export function JsonBodyView({ json }: { json: string }) {
  const { t } = useTranslation();
  return (
    <JsonEditor value={json} readOnly height="100%" label={t('apiExplorer.responseJson', 'Response body')} />
  );
}
