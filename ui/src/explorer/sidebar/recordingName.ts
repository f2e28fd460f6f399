// Collections and folders made by the session recorder are named "rec_" and a number.

/** "rec_" followed by a digit anywhere in the name, in any letter case. */
export const isRecordingName = (name: string): boolean => /rec_\d/i.test(name);

/**
 * The instant a name of exactly "rec_" and ten or more digits stands for (milliseconds since
 * 1970), or null when the name is not of that form or the number is not a time a date can hold.
 */
export function recordingTime(name: string): Date | null {
  const digits = /^rec_(\d{10,})$/.exec(name)?.[1];
  if (digits === undefined) return null;
  const time = new Date(Number(digits));
  return Number.isNaN(time.getTime()) ? null : time;
}

/** The name as the tree shows it: a recording's time through `describe`, any other name as stored. */
export function displayName(name: string, describe: (time: Date) => string): string {
  const time = recordingTime(name);
  return time ? describe(time) : name;
}
