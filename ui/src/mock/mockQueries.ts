// The cached reads of Mockwell.
import { useQuery } from '@tanstack/react-query';
import { getMock, getMocks, getPromptToMock } from './mockApi';

export const mockKeys = {
  servers: ['mock-servers'] as const,
  server: (guid: string) => ['mock-server', guid] as const,
  prompt: (promptType: string) => ['prompt-to-mock', promptType] as const,
};

export const PROMPT_TYPE = 'web_page';

export function useMockServers() {
  return useQuery({ queryKey: mockKeys.servers, queryFn: getMocks, refetchOnWindowFocus: false });
}

/** The selected server's view; nothing is read while no server is selected. */
export function useMockServerView(guid: string | null) {
  return useQuery({
    queryKey: mockKeys.server(guid ?? ''),
    queryFn: () => getMock(guid!),
    enabled: guid !== null,
    retry: 1,
    refetchOnWindowFocus: false,
  });
}

/** Read only while the wizard is open, then kept for the life of the page. */
export function usePromptToMock(open: boolean) {
  return useQuery({
    queryKey: mockKeys.prompt(PROMPT_TYPE),
    queryFn: () => getPromptToMock(PROMPT_TYPE),
    enabled: open,
    staleTime: Infinity,
    gcTime: Infinity,
    refetchOnWindowFocus: false,
  });
}
