import CheckIcon from '@mui/icons-material/Check';
import CloseIcon from '@mui/icons-material/Close';
import ContentCopyIcon from '@mui/icons-material/ContentCopy';
import {
  Alert,
  Box,
  Button,
  Chip,
  CircularProgress,
  Dialog,
  DialogActions,
  DialogContent,
  DialogTitle,
  IconButton,
  Step,
  StepLabel,
  Stepper,
  TextField,
  Typography,
} from '@mui/material';
import { useEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { JsonEditor } from '../../kit/code/JsonEditor';
import { MethodLabel } from '../../kit/MethodLabel';
import { copyToClipboard } from '../../lib/clipboard';
import { useImportEndpoints } from '../mockMutations';
import { usePromptToMock } from '../mockQueries';
import { readMockImport } from './mockImport';

const COPIED_MS = 2000;

export interface PromptToMockWizardProps {
  open: boolean;
  serverGuid: string | null;
  onClose(): void;
}

/** Generate with AI: copy the server's prompt, paste the assistant's JSON answer, import it. */
export function PromptToMockWizard({ open, serverGuid, onClose }: PromptToMockWizardProps) {
  const { t } = useTranslation();
  return (
    <Dialog open={open} onClose={onClose} maxWidth="md" fullWidth>
      <DialogTitle sx={{ display: 'flex', alignItems: 'center', pe: 1 }}>
        <Box sx={{ flex: 1 }}>{t('mockServer.aiWizardTitle', 'Generate Endpoints with AI')}</Box>
        <IconButton aria-label={t('common.close', 'Close')} onClick={onClose}>
          <CloseIcon />
        </IconButton>
      </DialogTitle>
      {/* Mounted per opening: every opening starts at the first step with no text. */}
      {open && <WizardSteps serverGuid={serverGuid} onClose={onClose} />}
    </Dialog>
  );
}

function WizardSteps({ serverGuid, onClose }: Omit<PromptToMockWizardProps, 'open'>) {
  const { t } = useTranslation();
  const [step, setStep] = useState<0 | 1>(0);
  const [pasted, setPasted] = useState('');
  return (
    <>
      <Box sx={{ px: 3, pb: 1 }}>
        <Stepper activeStep={step}>
          <Step>
            <StepLabel>{t('mockServer.aiStepCopy', 'Copy prompt')}</StepLabel>
          </Step>
          <Step>
            <StepLabel>{t('mockServer.aiStepPaste', 'Paste response')}</StepLabel>
          </Step>
        </Stepper>
      </Box>
      {step === 0 ? (
        <CopyStep onNext={() => setStep(1)} onClose={onClose} />
      ) : (
        <PasteStep
          serverGuid={serverGuid}
          text={pasted}
          onText={setPasted}
          onBack={() => setStep(0)}
          onClose={onClose}
        />
      )}
    </>
  );
}

type CopyState = 'idle' | 'copied' | 'failed';

function CopyStep({ onNext, onClose }: { onNext(): void; onClose(): void }) {
  const { t } = useTranslation();
  const prompt = usePromptToMock(true);
  const [copy, setCopy] = useState<CopyState>('idle');
  const timer = useRef<ReturnType<typeof setTimeout>>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);
  const text = prompt.data ?? '';

  const copyPrompt = async () => {
    if (text === '') return;
    // On plain http to a LAN address there is no clipboard interface; the selection fallback
    // may still work, and when it does not the text is shown to be selected by hand.
    if (!(await copyToClipboard(text))) {
      setCopy('failed');
      return;
    }
    setCopy('copied');
    clearTimeout(timer.current);
    timer.current = setTimeout(() => setCopy('idle'), COPIED_MS);
  };

  return (
    <>
      <DialogContent sx={{ display: 'flex', flexDirection: 'column', gap: 2, alignItems: 'center' }}>
        <Typography color="text.secondary" sx={{ alignSelf: 'stretch' }}>
          {t(
            'mockServer.aiStepCopyHint',
            'Copy this prompt, paste it into your AI assistant along with the page/API you want to mock, then bring the JSON response back here.',
          )}
        </Typography>
        {prompt.isPending ? (
          <CircularProgress />
        ) : prompt.isError ? (
          <Alert severity="error" sx={{ alignSelf: 'stretch' }}>
            {t('mockServer.aiPromptFailed', 'Could not load the prompt.')}
          </Alert>
        ) : (
          <Button
            size="large"
            variant="contained"
            startIcon={copy === 'copied' ? <CheckIcon /> : <ContentCopyIcon />}
            onClick={() => void copyPrompt()}
          >
            {copy === 'copied' ? t('common.copied', 'Copied!') : t('mockServer.aiCopyPrompt', 'Copy Prompt')}
          </Button>
        )}
        {copy === 'failed' && (
          <Box sx={{ alignSelf: 'stretch', display: 'flex', flexDirection: 'column', gap: 1 }}>
            <Alert severity="warning">{t('mockServer.copyFailed', 'Could not copy')}</Alert>
            <TextField
              multiline
              minRows={6}
              maxRows={12}
              value={text}
              label={t('mockServer.aiPromptText', 'Prompt')}
              slotProps={{
                htmlInput: {
                  readOnly: true,
                  onFocus: (event: React.FocusEvent<HTMLTextAreaElement>) => event.target.select(),
                },
              }}
              autoFocus
            />
          </Box>
        )}
      </DialogContent>
      <DialogActions>
        <Button onClick={onClose}>{t('common.cancel', 'Cancel')}</Button>
        <Button variant="contained" onClick={onNext}>
          {t('common.next', 'Next')}
        </Button>
      </DialogActions>
    </>
  );
}

interface PasteStepProps {
  serverGuid: string | null;
  text: string;
  onText(text: string): void;
  onBack(): void;
  onClose(): void;
}

function PasteStep({ serverGuid, text, onText, onBack, onClose }: PasteStepProps) {
  const { t } = useTranslation();
  const answer = useMemo(() => readMockImport(text), [text]);
  const invalid = text.trim() !== '' && answer === undefined;
  const importing = useImportEndpoints(serverGuid);
  const save = () => {
    if (!answer) return;
    importing.mutate({ items: answer.items, mockName: answer.mock_name }, { onSuccess: onClose });
  };
  const caption = answer
    ? `${answer.mock_name ? `${answer.mock_name} · ` : ''}${t('mockServer.aiPreview', '{{count}} endpoint(s)', { count: answer.items.length })}`
    : '';
  return (
    <>
      <DialogContent sx={{ display: 'flex', flexDirection: 'column', gap: 2 }}>
        <Typography color="text.secondary">
          {t('mockServer.aiStepPasteHint', "Paste the AI's JSON response below.")}
        </Typography>
        <Box
          sx={{
            border: 1,
            borderColor: invalid ? 'error.main' : 'divider',
            borderRadius: 1,
            overflow: 'hidden',
          }}
        >
          <JsonEditor
            value={text}
            onChange={onText}
            height={220}
            label={t('mockServer.aiStepPaste', 'Paste response')}
          />
        </Box>
        {invalid && (
          <Alert severity="error">
            {t(
              'mockServer.aiInvalidResponse',
              "That doesn't match the expected format ({ mock_name, items: [...] }).",
            )}
          </Alert>
        )}
        {answer && (
          <Box data-testid="ai-preview">
            <Typography variant="overline" color="text.secondary" component="div">
              {caption}
            </Typography>
            {answer.items.map((item, index) => (
              <Box key={index} sx={{ display: 'flex', alignItems: 'center', gap: 1, py: 0.25 }}>
                <MethodLabel method={item.method} minWidth={60} />
                <Typography sx={{ fontFamily: 'monospace', fontSize: 13, flex: 1, minWidth: 0 }} noWrap>
                  /{item.endpoint.replace(/^\//, '')}
                </Typography>
                <Chip size="small" label={item.status_code} />
              </Box>
            ))}
          </Box>
        )}
      </DialogContent>
      <DialogActions>
        <Button onClick={onBack} sx={{ marginInlineEnd: 'auto' }}>
          {t('common.back', 'Back')}
        </Button>
        <Button onClick={onClose}>{t('common.cancel', 'Cancel')}</Button>
        <Button
          variant="contained"
          disabled={!answer || importing.isPending}
          onClick={save}
          startIcon={importing.isPending ? <CircularProgress size={16} color="inherit" /> : undefined}
        >
          {t('mockServer.aiSaveEndpoints', 'Save Endpoints')}
        </Button>
      </DialogActions>
    </>
  );
}
