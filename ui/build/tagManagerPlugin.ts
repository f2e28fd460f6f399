// Puts the tag-manager snippet into the host page only when a container id is configured;
// without one the page loads no outside script.
import type { HtmlTagDescriptor, Plugin } from 'vite';

const CONTAINER_ID = /^[A-Z0-9-]+$/;

export function tagManagerTags(containerId: string | undefined): HtmlTagDescriptor[] {
  if (!containerId) return [];
  // The id ends up inside a script and an address, so only the shape tag managers use passes.
  if (!CONTAINER_ID.test(containerId)) throw new Error(`Invalid tag-manager container id: ${containerId}`);
  const script = `window.dataLayer=window.dataLayer||[];window.dataLayer.push({'gtm.start':new Date().getTime(),event:'gtm.js'});
(function(d){var s=d.createElement('script');s.async=true;s.src='https://www.googletagmanager.com/gtm.js?id=${containerId}';d.head.appendChild(s);})(document);`;
  return [
    { tag: 'script', children: script, injectTo: 'head-prepend' },
    {
      tag: 'noscript',
      injectTo: 'body-prepend',
      children: [
        {
          tag: 'iframe',
          attrs: {
            src: `https://www.googletagmanager.com/ns.html?id=${containerId}`,
            height: '0',
            width: '0',
            style: 'display:none;visibility:hidden',
          },
        },
      ],
    },
  ];
}

export function tagManagerPlugin(): Plugin {
  let containerId: string | undefined;
  return {
    name: 'corvane-tag-manager',
    configResolved(config) {
      containerId = config.env.VITE_GTM_CONTAINER_ID;
    },
    transformIndexHtml() {
      return tagManagerTags(containerId);
    },
  };
}
