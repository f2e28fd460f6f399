import { javascriptLanguage } from '@codemirror/lang-javascript';
import { highlightCode } from '@lezer/highlight';
import Box from '@mui/material/Box';
import Divider from '@mui/material/Divider';
import Typography from '@mui/material/Typography';
import { useTheme } from '@mui/material/styles';
import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { API_REFERENCE, SCRIPT_EXAMPLES } from '../../../execution/script/catalogue';
import { CopyButton } from '../../../kit/CopyButton';
import { referenceKey, exampleKey } from './referenceKeys';
import { scriptTokenColours, scriptTokens } from './scriptLook';

const CONFIRM_MS = 1_800;

// The examples never change, so they are parsed once.
const EXAMPLES = SCRIPT_EXAMPLES.map((example) => ({ ...example, highlighted: highlighted(example.code) }));

/** The reference entries and example scripts beside the script editor, each with its copy button. */
export function ScriptReference({ narrow }: { narrow: boolean }) {
  const { t } = useTranslation();
  const theme = useTheme();
  const copy = t('common.copy', 'Copy');
  const copyNamed = (name: string) => t('apiExplorer.script.copyItem', 'Copy {{name}}', { name });
  return (
    <Box
      component="aside"
      aria-label={t('apiExplorer.script.apiReference', 'API Reference')}
      sx={{ width: narrow ? 'auto' : 280, flexShrink: 0, overflowY: 'auto', minHeight: 0, px: 1.5, py: 1 }}
    >
      <Typography variant="subtitle2" component="h3" sx={{ mb: 1 }}>
        {t('apiExplorer.script.apiReference', 'API Reference')}
      </Typography>
      <Box component="ul" sx={{ listStyle: 'none', m: 0, p: 0 }}>
        {API_REFERENCE.map((entry) => (
          <Box
            component="li"
            key={entry.name}
            sx={{ display: 'flex', alignItems: 'flex-start', gap: 0.5, mb: 1 }}
          >
            <Box sx={{ flex: 1, minWidth: 0 }}>
              <Typography
                dir="ltr"
                sx={{
                  fontFamily: 'monospace',
                  fontSize: '0.8125rem',
                  color: 'primary.main',
                  textAlign: 'start',
                }}
              >
                {entry.name}
              </Typography>
              <Typography variant="caption" color="text.secondary" component="p">
                {entry.type} — {t(referenceKey(entry.name), entry.description)}
              </Typography>
            </Box>
            <CopyButton
              text={entry.name}
              hint={copy}
              name={copyNamed(entry.name)}
              confirmMs={CONFIRM_MS}
              checkMark
            />
          </Box>
        ))}
      </Box>
      <Divider sx={{ my: 1.5 }} />
      <Typography variant="subtitle2" component="h3" sx={{ mb: 1 }}>
        {t('apiExplorer.script.examples', 'Examples')}
      </Typography>
      {EXAMPLES.map((example) => {
        const title = t(exampleKey(example.title), example.title);
        return (
          <Box key={example.title} sx={{ mb: 1.5 }}>
            <Box sx={{ display: 'flex', alignItems: 'center', gap: 0.5 }}>
              <Typography variant="body2" sx={{ flex: 1, fontWeight: 500 }}>
                {title}
              </Typography>
              <CopyButton
                text={example.code}
                hint={copy}
                name={copyNamed(title)}
                confirmMs={CONFIRM_MS}
                checkMark
              />
            </Box>
            <Box
              component="pre"
              dir="ltr"
              sx={{
                m: 0,
                p: 1,
                borderRadius: 1,
                bgcolor: 'action.hover',
                fontFamily: 'monospace',
                fontSize: '0.75rem',
                lineHeight: 1.6,
                overflowX: 'auto',
                textAlign: 'left',
                ...scriptTokenColours(theme),
              }}
            >
              <code>{example.highlighted}</code>
            </Box>
          </Box>
        );
      })}
    </Box>
  );
}

/** The code as spans carrying the editor's token classes. */
function highlighted(code: string): ReactNode[] {
  const parts: ReactNode[] = [];
  highlightCode(
    code,
    javascriptLanguage.parser.parse(code),
    scriptTokens,
    (text, classes) =>
      parts.push(
        classes ? (
          <span key={parts.length} className={classes}>
            {text}
          </span>
        ) : (
          text
        ),
      ),
    () => parts.push('\n'),
  );
  return parts;
}
