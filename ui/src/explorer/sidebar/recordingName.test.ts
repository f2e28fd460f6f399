import { describe, expect, it } from 'vitest';
import { displayName, isRecordingName } from './recordingName';

const describeTime = (time: Date) => `Recording · ${time.toISOString()}`;

describe('recording names', () => {
  it.each([
    // name, has the recording look, shown as
    ['rec_1700000000000', true, 'Recording · 2023-11-14T22:13:20.000Z'],
    ['rec_1234567890', true, 'Recording · 1970-01-15T06:56:07.890Z'],
    ['rec_123', true, 'rec_123'],
    ['REC_1700000000000', true, 'REC_1700000000000'],
    ['Checkout rec_5 run', true, 'Checkout rec_5 run'],
    ['rec_1700000000000 copy', true, 'rec_1700000000000 copy'],
    // A number no date can hold keeps its stored name.
    ['rec_99999999999999999999', true, 'rec_99999999999999999999'],
    ['rec_', false, 'rec_'],
    ['record_1', false, 'record_1'],
    ['Mock Requests', false, 'Mock Requests'],
  ])('%s', (name, recording, shown) => {
    expect(isRecordingName(name)).toBe(recording);
    expect(displayName(name, describeTime)).toBe(shown);
  });
});
