// Built by the header bench only: the web app exactly as shipped, but with a header bar that
// draws nothing, so the bench can weigh everything the header costs (its renders, styles, layout
// and paint) against the same app without it.
import appConfig from "../../../ui/vite.config.ts";

const HEADER_BAR = "/src/app/header/HeaderBar.tsx";

const withoutHeader = {
  name: "corvane-bench-without-header",
  enforce: "pre",
  load(id) {
    if (id.endsWith(HEADER_BAR))
      return "export function HeaderBar() { return null; }";
  },
};

export default {
  ...appConfig,
  plugins: [withoutHeader, ...appConfig.plugins],
};
