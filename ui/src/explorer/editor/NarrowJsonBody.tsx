import CloseIcon from '@mui/icons-material/Close';
import { Box, Button, Dialog, IconButton, Toolbar, Tooltip, Typography } from '@mui/material';
import { useId, useState, type Ref } from 'react';
import { useTranslation } from 'react-i18next';
import { JsonEditor, type JsonEditorHandle } from '../../kit/code/JsonEditor';

/** The JSON body in narrow windows: a button and a preview, and a full-screen dialog to edit it. */
export function NarrowJsonBody({
  content,
  onChange,
  editorRef,
}: {
  content: string;
  onChange(content: string): void;
  editorRef: Ref<JsonEditorHandle>;
}) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const titleId = useId();
  const title = t('apiExplorer.editJsonBody', 'Edit JSON Body');
  return (
    <Box sx={{ display: 'flex', flexDirection: 'column', gap: 1 }}>
      <Button variant="outlined" fullWidth onClick={() => setOpen(true)}>
        {title}
      </Button>
      <Box
        role="button"
        tabIndex={0}
        aria-label={title}
        data-testid="json-body-preview"
        onClick={() => setOpen(true)}
        onKeyDown={(event) => {
          if (event.key === 'Enter' || event.key === ' ') {
            event.preventDefault();
            setOpen(true);
          }
        }}
        sx={{
          minHeight: 64,
          maxHeight: 160,
          overflow: 'hidden',
          p: 1,
          border: 1,
          borderColor: 'divider',
          borderRadius: 1,
          fontFamily: 'monospace',
          fontSize: '0.8125rem',
          whiteSpace: 'pre-wrap',
          overflowWrap: 'anywhere',
          cursor: 'pointer',
          color: content === '' ? 'text.disabled' : 'text.primary',
        }}
        dir="ltr"
      >
        {/* only the start shows in the box; a huge body is not laid out whole */}
        {content === '' ? t('apiExplorer.tapToAddJson', 'Tap to add JSON body') : content.slice(0, 2000)}
      </Box>
      <Dialog fullScreen open={open} onClose={() => setOpen(false)} aria-labelledby={titleId}>
        <Toolbar variant="dense" sx={{ gap: 1 }}>
          <Typography id={titleId} variant="h6" component="h2" sx={{ flex: 1 }}>
            {title}
          </Typography>
          <Tooltip title={t('common.close', 'Close')}>
            <IconButton edge="end" aria-label={t('common.close', 'Close')} onClick={() => setOpen(false)}>
              <CloseIcon />
            </IconButton>
          </Tooltip>
        </Toolbar>
        <Box sx={{ flex: 1, minHeight: 0, p: 1 }}>
          <JsonEditor
            ref={editorRef}
            value={content}
            onChange={onChange}
            height="100%"
            label={t('apiExplorer.jsonBody', 'JSON body')}
          />
        </Box>
      </Dialog>
    </Box>
  );
}
