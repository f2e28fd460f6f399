/**
 * Why a URL cannot be sent, or null when it can. Only absolute http and https URLs go out: fetch
 * reads anything else against the page's own address, so in the web build "api.example.com/x" or
 * an empty URL would reach the Corvane server itself and come back as its start page, "200 OK".
 */
export function urlRefusal(url: string): string | null {
  const shown = url === '' ? 'an empty URL' : `"${url}"`;
  const refusal = `Cannot send ${shown}: the URL must start with http:// or https:// and name a host, for example https://api.example.com/users.`;
  if (!/^https?:\/\//i.test(url)) return refusal;
  try {
    return new URL(url).hostname === '' ? refusal : null;
  } catch {
    return refusal;
  }
}
