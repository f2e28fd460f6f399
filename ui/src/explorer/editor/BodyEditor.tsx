import { Box, Typography, useMediaQuery } from '@mui/material';
import type { Ref } from 'react';
import { useTranslation } from 'react-i18next';
import { JsonEditor, type JsonEditorHandle } from '../../kit/code/JsonEditor';
import { isNarrow } from '../../kit/narrowLayout';
import { FormDataEditor } from '../../kit/rows/FormDataEditor';
import { VariableTextArea } from '../../kit/variables/VariableTextArea';
import { formFields } from '../../workspace/body';
import type { RequestBody } from '../../workspace/records';
import { withFormRows } from './bodyEdits';
import { NarrowJsonBody } from './NarrowJsonBody';

/** The editor of the body's type; it fills the Body tab. */
export function BodyEditor({
  body,
  editBody,
  jsonEditor,
}: {
  body: RequestBody;
  /** Changes the body of the draft as it is when the change lands. */
  editBody(update: (body: RequestBody) => RequestBody): void;
  jsonEditor: Ref<JsonEditorHandle>;
}) {
  const { t } = useTranslation();
  const narrow = useMediaQuery(isNarrow);
  const setContent = (content: string) => editBody((current) => ({ ...current, content }));
  switch (body.type) {
    case 'json':
      return narrow ? (
        <NarrowJsonBody content={body.content} onChange={setContent} editorRef={jsonEditor} />
      ) : (
        <JsonEditor
          ref={jsonEditor}
          value={body.content}
          onChange={setContent}
          height="100%"
          label={t('apiExplorer.jsonBody', 'JSON body')}
        />
      );
    case 'text':
      return (
        <VariableTextArea
          value={body.content}
          onChange={setContent}
          label={t('apiExplorer.textBody', 'Text body')}
          fill={!narrow}
        />
      );
    case 'form-data':
      return (
        <Box sx={{ overflowY: 'auto', height: narrow ? undefined : '100%' }}>
          <FormDataEditor
            rows={formFields(body)}
            onChange={(rows) => editBody((current) => withFormRows(current, rows))}
          />
        </Box>
      );
    default:
      return (
        <Typography variant="body2" color="text.secondary" sx={{ p: 1 }}>
          {t('apiExplorer.bodyNone', 'This request has no body')}
        </Typography>
      );
  }
}
