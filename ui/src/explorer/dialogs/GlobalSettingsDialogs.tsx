/** The Global Variables, Global Headers and Global Timeout dialogs, mounted once in the signed-in layout. */
export function GlobalSettingsDialogs() {
  return null;
}
