import CloseIcon from '@mui/icons-material/Close';
import MailOutlinedIcon from '@mui/icons-material/MailOutlined';
import PersonIcon from '@mui/icons-material/Person';
import PersonAddAlt1Icon from '@mui/icons-material/PersonAddAlt1';
import {
  Alert,
  Box,
  Button,
  CircularProgress,
  Divider,
  Drawer,
  IconButton,
  InputAdornment,
  List,
  ListItem,
  ListItemIcon,
  ListItemText,
  TextField,
  Typography,
} from '@mui/material';
import { useMutation, useQueryClient } from '@tanstack/react-query';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { createInvite, type WorkspaceSeat } from '../api/workspaces';
import { openOutside } from '../host/openOutside';
import { CopyButton } from '../kit/CopyButton';
import { inviteLink, shareByEmailAddress } from './inviteLink';
import { PROFILE_KEY, isEmptySeat, seatMap, useProfile } from './profile';
import { QrCode } from './QrCode';

interface ActiveInvite {
  idx: number;
  inviteId: string;
  link: string;
}

/** The side panel through which the owner invites people into the empty seats. */
export function InvitePanel({ open, onClose }: { open: boolean; onClose: () => void }) {
  const { t } = useTranslation();
  return (
    <Drawer
      anchor="right"
      open={open}
      onClose={onClose}
      slotProps={{ paper: { sx: { width: { xs: 320, sm: 380 }, display: 'flex', flexDirection: 'column' } } }}
    >
      <Box sx={{ display: 'flex', alignItems: 'center', px: 2, py: 1.5 }}>
        <Typography sx={{ fontWeight: 700, flex: 1 }} component="h2">
          {t('workspaceInvite.title', 'Invite to workspace')}
        </Typography>
        <IconButton aria-label={t('common.close', 'Close')} onClick={onClose} size="small">
          <CloseIcon fontSize="small" />
        </IconButton>
      </Box>
      <Divider />
      {/* Mounted only while open, so closing forgets the active invite and the call's state. */}
      {open && <InvitePanelBody />}
    </Drawer>
  );
}

function InvitePanelBody() {
  const { t } = useTranslation();
  const queryClient = useQueryClient();
  const { data: profile } = useProfile();
  // Seats fill while the panel is closed (a link was used): opening it reads them again.
  useEffect(() => {
    void queryClient.invalidateQueries({ queryKey: PROFILE_KEY });
  }, [queryClient]);
  const { wsId, seats } = seatMap(profile);
  const [active, setActive] = useState<ActiveInvite | null>(null);
  const invite = useMutation({
    mutationFn: (idx: number) => createInvite(wsId, idx),
    onSuccess: (inviteId, idx) => {
      setActive({ idx, inviteId, link: inviteLink(inviteId) });
      void queryClient.invalidateQueries({ queryKey: PROFILE_KEY });
    },
  });
  return (
    <>
      <Box sx={{ flex: 1, overflow: 'auto', px: 2, py: 1.5 }}>
        <Typography variant="body2" color="text.secondary" sx={{ mb: 1.5 }}>
          {t('workspaceInvite.subtitle', 'Invite people into the seats available on your workspace.')}
        </Typography>
        {invite.isError && (
          <Alert severity="error" sx={{ mb: 1.5 }}>
            {t('workspaceInvite.error', 'Could not create the invite. Please try again.')}
          </Alert>
        )}
        {seats.length === 0 ? (
          <Typography variant="body2">{t('workspaceInvite.noSeats', 'No seats available.')}</Typography>
        ) : (
          <List dense disablePadding aria-label={t('workspaceInvite.title', 'Invite to workspace')}>
            {seats.map((seat) => (
              <SeatRow
                key={seat.idx}
                seat={seat}
                busy={invite.isPending}
                pressed={invite.isPending && invite.variables === seat.idx}
                onInvite={() => invite.mutate(seat.idx)}
              />
            ))}
          </List>
        )}
      </Box>
      {active && <ActiveInviteBox key={active.link} link={active.link} />}
    </>
  );
}

function SeatRow({
  seat,
  busy,
  pressed,
  onInvite,
}: {
  seat: WorkspaceSeat;
  busy: boolean;
  pressed: boolean;
  onInvite: () => void;
}) {
  const { t } = useTranslation();
  const empty = isEmptySeat(seat);
  const label = empty
    ? t('workspaceInvite.emptySeat', 'Empty seat')
    : seat.is_my_seat === 1
      ? t('workspaceInvite.youSeat', '{{name}} (You)', { name: seat.nick_name || seat.email || '' })
      : seat.nick_name || seat.email || t('workspaceInvite.emptySeat', 'Empty seat');
  return (
    <ListItem
      disableGutters
      data-testid={`seat-${seat.idx}`}
      secondaryAction={
        empty && (
          <Button
            variant="outlined"
            size="small"
            disabled={busy}
            onClick={onInvite}
            endIcon={pressed ? <CircularProgress size={14} /> : <PersonAddAlt1Icon />}
          >
            {t('workspaceInvite.invite', 'Invite')}
          </Button>
        )
      }
    >
      <ListItemIcon sx={{ minWidth: 36 }}>
        <PersonIcon color={empty ? 'disabled' : 'primary'} />
      </ListItemIcon>
      <ListItemText
        primary={label}
        secondary={t('workspaceInvite.seatNumber', 'Seat {{n}}', { n: seat.idx + 1 })}
        slotProps={{ primary: { noWrap: true } }}
      />
    </ListItem>
  );
}

function ActiveInviteBox({ link }: { link: string }) {
  const { t } = useTranslation();
  const shareEmail = () =>
    void openOutside(
      shareByEmailAddress(
        t('workspaceInvite.emailSubject', "You're invited to a Corvane workspace"),
        t('workspaceInvite.shareMessage', "You're invited to join a workspace on Corvane:"),
        link,
      ),
    ).catch(() => {});
  return (
    <>
      <Divider />
      <Box sx={{ px: 2, py: 1.5, display: 'flex', flexDirection: 'column', gap: 1.5 }}>
        <Typography variant="subtitle2" component="h3">
          {t('workspaceInvite.inviteLink', 'Invite link')}
        </Typography>
        <TextField
          size="small"
          value={link}
          fullWidth
          slotProps={{
            htmlInput: {
              readOnly: true,
              dir: 'ltr',
              'aria-label': t('workspaceInvite.inviteLink', 'Invite link'),
              style: { fontFamily: 'monospace', fontSize: 12 },
            },
            input: {
              endAdornment: (
                <InputAdornment position="end">
                  <CopyButton text={link} hint={t('common.copy', 'Copy')} confirmMs={2000} />
                </InputAdornment>
              ),
            },
          }}
        />
        <Box sx={{ alignSelf: 'center' }}>
          <QrCode text={link} label={t('workspaceInvite.inviteLink', 'Invite link')} />
        </Box>
        <Button variant="outlined" startIcon={<MailOutlinedIcon />} onClick={shareEmail}>
          {t('workspaceInvite.shareEmail', 'Share by email')}
        </Button>
      </Box>
    </>
  );
}
