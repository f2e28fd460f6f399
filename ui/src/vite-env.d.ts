/// <reference types="vite/client" />

interface ImportMetaEnv {
  readonly VITE_API_URL?: string;
  readonly VITE_APP_TITLE?: string;
  readonly VITE_APPLICATION_ID?: string;
  readonly VITE_CHROME_EXTENSION_URL?: string;
  readonly VITE_WEB_APP_URL?: string;
  readonly VITE_WINDOWS_DOWNLOAD_URL?: string;
  readonly VITE_GTM_CONTAINER_ID?: string;
}
