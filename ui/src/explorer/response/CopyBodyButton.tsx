import { useTranslation } from 'react-i18next';
import { CopyButton } from '../../kit/CopyButton';

/** Copies the body as shown. */
export function CopyBodyButton({ body }: { body: string }) {
  const { t } = useTranslation();
  return (
    <CopyButton text={body} hint={t('common.copy', 'Copy')} confirmMs={2_000} testId="copy-response-body" />
  );
}
