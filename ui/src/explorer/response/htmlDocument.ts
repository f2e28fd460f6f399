const DOCTYPE = /^\s*<!doctype[^>]*>/i;

/**
 * The body as the frame's document, with links aimed at the top window. The frame may not
 * navigate the top window, so a click on a link goes nowhere instead of loading some other
 * page into the panel. The base element goes after a doctype, so the page keeps its mode.
 */
export function framedDocument(body: string): string {
  const doctype = DOCTYPE.exec(body);
  const at = doctype ? doctype[0].length : 0;
  return `${body.slice(0, at)}<base target="_top">${body.slice(at)}`;
}
