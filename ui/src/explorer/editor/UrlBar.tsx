import { Box, LinearProgress, useMediaQuery } from '@mui/material';
import { useTranslation } from 'react-i18next';
import { commitUrlText } from '../../execution/urlParams';
import { isNarrow } from '../../kit/narrowLayout';
import { VariableField } from '../../kit/variables/VariableField';
import type { ApiRequest } from '../../workspace/records';
import { useExecute } from '../explorerWiring';
import { useExplorerState } from '../state/explorerState';
import { CopyCommandButton } from './CopyCommandButton';
import { CopyUrlButton } from './CopyUrlButton';
import { MethodSelect } from './MethodSelect';
import { RequestNameField } from './RequestNameField';
import { RequestSettingsButton } from './RequestSettingsButton';
import type { DraftChange } from './requestEdits';
import { SendButton } from './SendButton';

const URL_PLACEHOLDER = 'https://api.example.com/v1/users';

/**
 * The bar over the editor tabs: name, method, URL, copy actions, request settings and Send.
 * Without a draft it is drawn disabled.
 */
export function UrlBar({ draft, edit }: { draft: ApiRequest | null; edit(change: DraftChange): void }) {
  const { t } = useTranslation();
  const narrow = useMediaQuery(isNarrow);
  const running = useExplorerState((state) => state.isExecuting);
  const send = useExecute();
  const disabled = draft === null;

  const method = (
    <MethodSelect
      method={draft?.method ?? 'GET'}
      disabled={disabled}
      onChange={(next) => edit(() => ({ method: next }))}
    />
  );
  const url = (
    <VariableField
      value={draft?.url ?? ''}
      label={t('apiExplorer.url', 'URL')}
      placeholder={URL_PLACEHOLDER}
      disabled={disabled}
      onChange={(text) => edit((current) => commitUrlText(text, current.params))}
    />
  );
  const sendButton = (
    <SendButton running={running} disabled={disabled} onSend={() => void send()} fill={narrow} />
  );

  return (
    <Box
      data-testid="url-bar"
      sx={{ position: 'relative', px: 2, pt: 1.5, pb: 1.5, borderBottom: 1, borderColor: 'divider' }}
    >
      <RequestNameField
        name={draft?.name ?? ''}
        disabled={disabled}
        onChange={(name) => edit(() => ({ name }))}
      />
      {narrow ? (
        <Box sx={{ display: 'flex', flexDirection: 'column', gap: 1, mt: 1 }}>
          <Box sx={{ display: 'flex' }}>{url}</Box>
          <Box sx={{ display: 'flex', gap: 1 }}>
            {method}
            {sendButton}
          </Box>
        </Box>
      ) : (
        <Box sx={{ display: 'flex', alignItems: 'center', gap: 1, mt: 1 }}>
          {method}
          {url}
          {draft && (
            <>
              <CopyUrlButton draft={draft} />
              <CopyCommandButton draft={draft} />
              <RequestSettingsButton
                timeout={draft.timeout}
                onTimeout={(timeout) => edit(() => ({ timeout }))}
              />
            </>
          )}
          {sendButton}
        </Box>
      )}
      {running && (
        <LinearProgress
          aria-label={t('common.loading', 'Loading…')}
          sx={{ position: 'absolute', insetInline: 0, bottom: 0, height: 2 }}
        />
      )}
    </Box>
  );
}
