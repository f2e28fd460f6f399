import { Box, Button, Typography } from '@mui/material';
import { useNavigate } from 'react-router';
import { HOME_PATH } from '../account/signInFlow';

/** Shown for any path no route matches, without a session check. Its texts are not translated. */
export function NotFoundScreen() {
  const navigate = useNavigate();
  return (
    <Box
      data-testid="not-found"
      sx={{
        height: '100%',
        display: 'flex',
        flexDirection: 'column',
        alignItems: 'center',
        justifyContent: 'center',
        gap: 2,
      }}
    >
      <Typography sx={{ fontSize: '8rem', fontWeight: 700, lineHeight: 1, color: 'text.disabled' }}>
        404
      </Typography>
      <Typography variant="h6">Page not found</Typography>
      <Button variant="contained" onClick={() => navigate(HOME_PATH, { replace: true })}>
        Go home
      </Button>
    </Box>
  );
}
