import { startPeer } from './peer';

export interface RunningOidcProvider {
  /** The server flags that make it broker Google sign-in through this provider. */
  serverArgs: string[];
  stop(): Promise<void>;
}

/** The verified e-mail address the stand-in Google provider signs in. */
export const GOOGLE_USER_EMAIL = 'google.user@example.com';

/** The loopback OpenID Connect provider of tools/test-peers, standing in for Google. */
export async function startOidcProvider(email = GOOGLE_USER_EMAIL): Promise<RunningOidcProvider> {
  const peer = await startPeer('oidc-provider.mjs', ['--email', email], /listening on (http:\/\/\S+)/);
  return {
    serverArgs: [
      '--google-discovery-url',
      `${peer.announced}/.well-known/openid-configuration`,
      '--google-client-id',
      'corvane-e2e-client',
      '--google-client-secret',
      'corvane-e2e-secret',
    ],
    stop: () => peer.stop(),
  };
}
