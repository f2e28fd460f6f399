// Decoding and pretty-printing a 20 MB JSON response body, as the send pipeline does, against
// JSON.parse + JSON.stringify of the same text in the same engine.
import {
  bodySize,
  decodeBody,
  prettyPrint,
} from "../../ui/src/execution/responseBody";

const TARGET_BYTES = 20 * 1024 * 1024;
const ROUNDS = 5;

function makeBody(): string {
  const items: unknown[] = [];
  let approx = 0;
  for (let i = 0; approx < TARGET_BYTES; i++) {
    const item = {
      id: i,
      uuid: `4f1c2a7e-${(i % 65536).toString(16).padStart(4, "0")}-4b3d-9e2f-6a8b0c1d2e3f`,
      name: `Item ${i} — naïve café ☕ 数据`,
      price: Math.round(i * 3.14159 * 100) / 100,
      ratio: i / 7,
      active: i % 3 === 0,
      tags: ["alpha", "beta", `t${i % 17}`],
      owner: { login: `user${i % 997}`, score: i % 101, note: null },
    };
    const text = JSON.stringify(item);
    approx += text.length + 1;
    items.push(item);
  }
  return JSON.stringify(items);
}

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function time(work: () => unknown): number {
  const runs: number[] = [];
  for (let round = 0; round < ROUNDS; round++) {
    const start = performance.now();
    work();
    runs.push(performance.now() - start);
  }
  return median(runs);
}

const text = makeBody();
const bytes = new TextEncoder().encode(text);
console.log(
  `body: ${(bytes.length / 1024 / 1024).toFixed(1)} MB of JSON, median of ${ROUNDS} rounds, Node ${process.version}`,
);

const pipeline = time(() => {
  const decoded = decodeBody(bytes);
  return [prettyPrint(decoded), bodySize(bytes, decoded)];
});
const peer = time(() => JSON.stringify(JSON.parse(text)));
const peerIndented = time(() => JSON.stringify(JSON.parse(text), null, 2));

console.log(`decode + size + pretty-print: ${pipeline.toFixed(0)} ms`);
console.log(`JSON.parse + JSON.stringify:   ${peer.toFixed(0)} ms`);
console.log(`  (same with 2-space indent:   ${peerIndented.toFixed(0)} ms)`);
console.log(`ratio: ${(pipeline / peer).toFixed(2)} (goal ≤ 2)`);
