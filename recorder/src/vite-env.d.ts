/// <reference types="vite/client" />

interface ImportMetaEnv {
  readonly VITE_API_URL?: string;
  readonly VITE_WEB_APP_URL?: string;
  readonly VITE_APPLICATION_ID?: string;
  readonly VITE_RECORDER_AUTH_SYNC_MATCHES?: string;
}

/** JSON list of the web app origins the auth-sync script runs on, fixed at build time. */
declare const __CORVANE_AUTH_SYNC_ORIGINS__: string;
