import { QueryClient } from '@tanstack/react-query';

const FIVE_MINUTES = 5 * 60 * 1000;

/** The page's one query cache; sign-in marks it stale and sign-out drops it. */
export const queryClient = new QueryClient({
  defaultOptions: { queries: { staleTime: FIVE_MINUTES, retry: 1 } },
});
