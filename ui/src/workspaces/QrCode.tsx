import { Box } from '@mui/material';
import QRCode from 'qrcode';
import { useEffect, useState } from 'react';

const SIZE = 148;

// The last link's image: redrawing the panel (or drawing it twice in development) reuses it.
let last: { text: string; image: Promise<string> } | null = null;

function qrImage(text: string): Promise<string> {
  if (last?.text !== text) {
    last = {
      text,
      image: QRCode.toDataURL(text, { width: SIZE, margin: 0, color: { dark: '#000000', light: '#ffffff' } }),
    };
  }
  return last.image;
}

/** The text as a QR code, black on white inside a white box with a small margin. */
export function QrCode({ text, label }: { text: string; label: string }) {
  const [image, setImage] = useState<{ text: string; url: string } | null>(null);
  useEffect(() => {
    let current = true;
    qrImage(text).then(
      (url) => current && setImage({ text, url }),
      () => current && setImage(null),
    );
    return () => {
      current = false;
    };
  }, [text]);
  return (
    <Box sx={{ bgcolor: '#fff', p: 1, borderRadius: 1, width: SIZE + 16, height: SIZE + 16, lineHeight: 0 }}>
      {image?.text === text && (
        <img src={image.url} width={SIZE} height={SIZE} alt={label} data-testid="invite-qr" />
      )}
    </Box>
  );
}
