import { AreaTitle } from '../kit/AreaTitle';

/** The Mockwell page, loaded with its route so that the sign-in pages do not carry it. */
export function MockScreen() {
  return <AreaTitle titleKey="mockServer.title" fallback="Mockwell" />;
}
