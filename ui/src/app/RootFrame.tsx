import { QueryClientProvider } from '@tanstack/react-query';
import { Suspense, useEffect, useState } from 'react';
import { Outlet } from 'react-router';
import { i18n } from '../lib/localization';
import { queryClient } from '../lib/queryClient';
import { ThemeFrame } from './ThemeFrame';

/** Nothing is drawn until the start language has finished loading (or failed to). */
function useStartLanguageLoaded(): boolean {
  const [loaded, setLoaded] = useState(i18n.isInitialized);
  useEffect(() => {
    if (loaded) return;
    const done = () => setLoaded(true);
    i18n.on('initialized', done);
    if (i18n.isInitialized) done();
    return () => i18n.off('initialized', done);
  }, [loaded]);
  return loaded;
}

export function RootFrame() {
  if (!useStartLanguageLoaded()) return null;
  return (
    <QueryClientProvider client={queryClient}>
      <ThemeFrame>
        <Suspense fallback="Loading translations...">
          <Outlet />
        </Suspense>
      </ThemeFrame>
    </QueryClientProvider>
  );
}
