import { Box, Tab, Tabs, Typography, useMediaQuery } from '@mui/material';
import { useId, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { commitParamRows } from '../../execution/urlParams';
import type { JsonEditorHandle } from '../../kit/code/JsonEditor';
import { beautifyJson } from '../../kit/code/beautify';
import { isNarrow } from '../../kit/narrowLayout';
import { KeyValueEditor } from '../../kit/rows/KeyValueEditor';
import type { ApiRequest, RequestBody } from '../../workspace/records';
import { BodyEditor } from './BodyEditor';
import { BodyToolbar } from './BodyToolbar';
import { HEADER_SUGGESTIONS } from './headerSuggestions';
import type { DraftChange } from './requestEdits';
import { ScriptEditor } from './script/ScriptEditor';

type EditorTab = 'params' | 'headers' | 'body' | 'scripts';

/**
 * Params, Headers, Body and Scripts of the draft. The editor is drawn afresh for each request, so
 * the Body tab is the one shown first every time the request on show changes.
 */
export function EditorTabs({ draft, edit }: { draft: ApiRequest | null; edit(change: DraftChange): void }) {
  const { t } = useTranslation();
  const narrow = useMediaQuery(isNarrow);
  const [tab, setTab] = useState<EditorTab>('body');
  const jsonEditor = useRef<JsonEditorHandle>(null);
  const ids = useId();
  const editBody = (update: (body: RequestBody) => RequestBody) =>
    edit((current) => ({ body: update(current.body) }));

  // Through the editor when it is on screen, so Beautify is one step of its undo history.
  function beautify() {
    if (jsonEditor.current) return jsonEditor.current.beautify();
    const { text, outcome } = beautifyJson(draft?.body.content ?? '');
    if (outcome === 'fixed') editBody((body) => ({ ...body, content: text }));
    return outcome;
  }

  const tabs: { value: EditorTab; label: string }[] = [
    { value: 'params', label: t('apiExplorer.params', 'Params') },
    { value: 'headers', label: t('apiExplorer.headers', 'Headers') },
    { value: 'body', label: t('apiExplorer.body', 'Body') },
    { value: 'scripts', label: t('apiExplorer.scripts', 'Scripts') },
  ];

  return (
    // Narrow windows scroll the whole request area; wide ones give the tab the room left.
    <Box sx={narrow ? {} : { flex: 1, minHeight: 0, display: 'flex', flexDirection: 'column' }}>
      <Box
        sx={{ display: 'flex', alignItems: 'center', borderBottom: 1, borderColor: 'divider', minWidth: 0 }}
      >
        <Tabs
          value={tab}
          onChange={(_event, next: EditorTab) => setTab(next)}
          variant="scrollable"
          scrollButtons={false}
          data-testid="editor-tabs"
          sx={{ flex: 1, minWidth: 0, minHeight: 40, px: 1 }}
        >
          {tabs.map(({ value, label }) => (
            <Tab
              key={value}
              value={value}
              label={label}
              id={`${ids}-${value}`}
              aria-controls={`${ids}-panel`}
              sx={{ minHeight: 40 }}
            />
          ))}
        </Tabs>
        {tab === 'body' && draft && (
          <BodyToolbar
            type={draft.body.type}
            blank={draft.body.content.trim() === ''}
            onType={(type) => editBody((body) => ({ ...body, type }))}
            onBeautify={beautify}
          />
        )}
      </Box>
      <Box
        role="tabpanel"
        id={`${ids}-panel`}
        aria-labelledby={`${ids}-${tab}`}
        data-testid="editor-tab-panel"
        sx={
          narrow
            ? { p: 1.5 }
            : { flex: 1, minHeight: 0, overflowY: tab === 'body' ? 'hidden' : 'auto', p: 1.5 }
        }
      >
        {draft === null ? (
          <Typography color="text.secondary">
            {t('apiExplorer.noRequestSelected', 'Select a request from the sidebar')}
          </Typography>
        ) : tab === 'params' ? (
          <KeyValueEditor
            rows={draft.params}
            onChange={(rows) => edit((current) => commitParamRows(current.url, rows))}
            keyPlaceholder={t('apiExplorer.paramKey', 'param')}
            valuePlaceholder={t('apiExplorer.paramValue', 'value')}
          />
        ) : tab === 'headers' ? (
          <KeyValueEditor
            rows={draft.headers}
            onChange={(headers) => edit(() => ({ headers }))}
            keyPlaceholder={t('apiExplorer.headerKey', 'Header')}
            valuePlaceholder={t('apiExplorer.headerValue', 'Value')}
            keySuggestions={HEADER_SUGGESTIONS}
          />
        ) : tab === 'body' ? (
          <BodyEditor body={draft.body} editBody={editBody} jsonEditor={jsonEditor} />
        ) : (
          <ScriptEditor value={draft.postScript} onCommit={(postScript) => edit(() => ({ postScript }))} />
        )}
      </Box>
    </Box>
  );
}
