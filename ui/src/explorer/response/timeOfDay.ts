import dayjs from 'dayjs';

/** A stored timestamp as local time of day, for example 09:05:07. */
export const timeOfDay = (timestamp: string): string => dayjs(timestamp).format('HH:mm:ss');
