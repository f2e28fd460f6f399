// @vitest-environment node
import type { QuickJSWASMModule } from 'quickjs-emscripten-core';
import { beforeAll, describe, expect, it } from 'vitest';
import { DEFAULT_MEMORY_LIMIT_BYTES, runInQuickJS, timeLimitMessage, type ScriptData } from './engine';
import { loadQuickJS } from './quickjs';

let quickjs: QuickJSWASMModule;
beforeAll(async () => {
  quickjs = await loadQuickJS();
});

const data: ScriptData = {
  response: {
    status: 200,
    statusText: 'OK',
    body: '{\n  "token": "abc",\n  "n": 1\n}',
    headers: { 'content-type': 'application/json' },
    duration: 12,
  },
  environment: {
    name: 'Dev',
    values: [
      ['base', 'http://x'],
      ['empty', ''],
    ],
  },
};

const run = (
  script: string,
  overrides: Partial<ScriptData> = {},
  timeLimitMs = 2000,
  memoryLimitBytes = DEFAULT_MEMORY_LIMIT_BYTES,
) => runInQuickJS(quickjs, { script, data: { ...data, ...overrides }, timeLimitMs, memoryLimitBytes });

const messages = (script: string, overrides?: Partial<ScriptData>) =>
  run(script, overrides).entries.map((e) => `${e.level}:${e.message}`);

describe('console and response', () => {
  it('formats arguments: text as is, values as compact JSON, none for undefined, default text for cycles', () => {
    expect(
      messages(
        'const o = {a: 1}; o.self = o; console.log("s", 1, {a: [1, "é"]}, undefined, () => 1, null); console.warn(o); console.debug("d"); console.info("i"); console.error("e")',
      ),
    ).toEqual(['log:s 1 {"a":[1,"é"]}   null', 'warn:[object Object]', 'log:d', 'info:i', 'error:e']);
  });

  it('gives the eight parameters', () => {
    expect(
      messages(
        'console.log(response.status, response.statusText, response.json.token, response.headers["content-type"], responseBody === response.body, responseCode.code, responseCode.name, typeof tests, arguments.length)',
      ),
    ).toEqual(['log:200 OK abc application/json true 200 OK object 8']);
  });

  it('gives json null for a body that is not JSON and a copy of the headers', () => {
    const out = run(
      'response.headers.x = "1"; console.log(response.json, pm.response.headers.get("Content-Type"), pm.response.headers.has("X"))',
      {
        response: { ...data.response, body: '<html>' },
      },
    );
    expect(out.entries.map((e) => e.message)).toEqual(['null application/json false']);
  });

  it('stamps entries with ISO timestamps', () => {
    expect(run('console.log(1)').entries[0].timestamp).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
  });
});

describe('variables', () => {
  it('reads pending writes first, converts to text and reports writes in first-made order', () => {
    const out = run(
      'env.set("token", 42); env.set("a", 1); env.set("token", 43); console.log(env.get("token"), typeof env.get("token"), env.get("base"), env.get("none"))',
    );
    expect(out.entries.map((e) => e.message)).toEqual(['43 string http://x ']);
    expect(out.writes).toEqual([
      ['token', '43'],
      ['a', '1'],
    ]);
  });

  it('unset empties, has answers by pending write then snapshot', () => {
    const out = run(
      'pm.environment.unset("base"); console.log(pm.environment.has("base"), pm.environment.has("empty"), pm.globals.has("nope"), pm.environment.name, pm.variables.replaceIn("{{x}}"))',
    );
    expect(out.entries[0].message).toBe('false true false Dev {{x}}');
    expect(out.writes).toEqual([['base', '']]);
  });

  it('routes globals, collection variables and postman calls to the same view', () => {
    const out = run(
      'pm.globals.set("g", 1); pm.collectionVariables.set("c", 2); postman.setGlobalVariable("p", 3); postman.clearEnvironmentVariable("base"); console.log(postman.getEnvironmentVariable("g"))',
    );
    expect(out.writes).toEqual([
      ['g', '1'],
      ['c', '2'],
      ['p', '3'],
      ['base', ''],
    ]);
    expect(out.entries[0].message).toBe('1');
  });
});

describe('failures', () => {
  it.each([
    ['a syntax error runs nothing', 'console.log("ran"); let = ;', /^error:/],
    [
      'a throw keeps earlier entries',
      'console.log("before"); env.set("a", 1); throw new Error("boom")',
      'error:boom',
    ],
    ['a thrown string is its own message', 'throw "plain"', 'error:plain'],
    ['a rejected promise', 'return Promise.reject(new Error("async boom"))', 'error:async boom'],
    [
      'an expect outside a test stops the script',
      'pm.expect(1).to.equal(2); console.log("not reached")',
      'error:expected 1 to equal 2',
    ],
    ['sendRequest', 'pm.sendRequest("x")', 'error:pm.sendRequest is not supported in Corvane scripts'],
    ['json() of a non-JSON body', 'pm.response.json()', 'error:response body is not valid JSON'],
  ])('%s', (_name, script, last) => {
    const out = run(script, script.includes('json()') ? { response: { ...data.response, body: 'x' } } : {});
    expect(out.writes).toBeNull();
    const final = out.entries.at(-1)!;
    if (typeof last === 'string') expect(`${final.level}:${final.message}`).toBe(last);
    else expect(`${final.level}:${final.message}`).toMatch(last);
    expect(out.entries.filter((e) => e.level === 'error')).toHaveLength(1);
    if (script.startsWith('console.log("ran")')) expect(out.entries).toHaveLength(1);
  });

  it('waits for a returned promise', () => {
    const out = run('return Promise.resolve().then(() => { env.set("late", "yes"); console.log("after"); })');
    expect(out.writes).toEqual([['late', 'yes']]);
    expect(out.entries.map((e) => e.message)).toEqual(['after']);
  });

  it('stops an endless loop at the time limit with one error entry, keeping earlier lines', () => {
    const out = run('console.log("start"); env.set("a", 1); while (true) {}', {}, 300);
    expect(out.entries.map((e) => `${e.level}:${e.message}`)).toEqual([
      'log:start',
      `error:${timeLimitMessage(300)}`,
    ]);
    expect(out.writes).toBeNull();
  });

  it('stops a loop that catches the interruption', () => {
    const out = run('for (;;) { try { while (true) {} } catch (e) {} }', {}, 300);
    expect(out.entries.map((e) => e.message)).toEqual([timeLimitMessage(300)]);
  });

  it('contains a memory bomb', () => {
    const out = run('const a = []; for (;;) a.push({ i: a.length })', {}, 10_000, 8 * 1024 * 1024);
    expect(out.writes).toBeNull();
    expect(out.entries.at(-1)!.level).toBe('error');
  });

  it('contains deep recursion', () => {
    expect(run('const f = () => f(); f()').entries.at(-1)!.level).toBe('error');
  });
});

describe('tests and assertions', () => {
  it('reports pm.test results at once and plain tests entries after the script', () => {
    expect(
      messages(
        'tests["plain ok"] = 1; tests["plain bad"] = false; pm.test("good", () => {}); pm.test("bad", () => pm.expect(1).to.not.equal(1)); console.log(tests.good, tests.bad)',
      ),
    ).toEqual([
      'log:✓ good',
      'error:✗ bad | not: expected 1 to equal 1',
      'log:true false',
      'log:✓ plain ok',
      'error:✗ plain bad',
    ]);
  });

  it('does not report tests when the script fails', () => {
    expect(messages('tests.x = true; throw new Error("no")')).toEqual(['error:no']);
  });

  it.each([
    ['pm.expect(0).to.be.ok', 'expected 0 to be truthy'],
    ['pm.expect(1).to.be.true', 'expected 1 to be true'],
    ['pm.expect("x").to.be.false', 'expected "x" to be false'],
    ['pm.expect(undefined).to.be.null', 'expected undefined to be null'],
    ['pm.expect(null).to.be.undefined', 'expected null to be undefined'],
    ['pm.expect([1]).to.be.empty', 'expected [1] to be empty'],
    ['pm.expect(null).to.exist', 'expected value to exist'],
    ['pm.expect({a: 1}).to.deep.equal({a: 1})', 'expected {"a":1} to equal {"a":1}'],
    ['pm.expect({a: 1}).to.eql({a: 2})', 'expected {"a":1} to deeply equal {"a":2}'],
    ['pm.expect([]).to.be.an("object")', 'expected [] to be a object'],
    ['pm.expect("team").to.include("i")', 'expected "team" to include "i"'],
    ['pm.expect({a: 1}).to.have.property("b")', 'expected object to have property "b"'],
    ['pm.expect({a: 1}).to.have.property("a", 2)', 'expected property "a" to equal 2'],
    ['pm.expect("abc").to.have.lengthOf(2)', 'expected length 3 to be 2'],
    ['pm.expect(1).to.be.above(2)', 'expected 1 to be above 2'],
    ['pm.expect(3).to.be.lessThan(2)', 'expected 3 to be below 2'],
    ['pm.expect(1).to.be.at.least(2)', 'expected 1 to be at least 2'],
    ['pm.expect(3).to.be.at.most(2)', 'expected 3 to be at most 2'],
    ['pm.expect(1).not.not.to.equal(2)', 'expected 1 to equal 2'],
    ['pm.expect({}).not.to.be.empty', 'not: expected {} to be empty'],
    ['pm.response.to.have.status(201)', 'expected response to have status code 201 but got 200'],
    ['pm.response.to.have.header("X-None")', 'expected response to have header "X-None"'],
  ])('%s fails with its message', (assertion, message) => {
    const at = assertion.indexOf('.at.');
    const script = at < 0 ? assertion : assertion.replace('.at.', '.');
    expect(messages(script)).toEqual([`error:${message}`]);
  });

  it.each([
    'pm.expect(1).to.equal(1).and.be.a("number")',
    'pm.expect([1, 2]).to.include(2).and.have.length(2)',
    'pm.expect({a: 1}).to.include("a").and.have.property("a", 1)',
    'pm.expect(null).to.be.a("null"); pm.expect("").to.be.empty; pm.expect({}).to.be.empty',
    'pm.expect(2).to.be.greaterThan(1).and.least(2).and.most(2).and.below(3)',
    'pm.response.to.have.status(200); pm.response.to.have.status("OK"); pm.response.to.be.ok; pm.response.to.have.header("content-type"); pm.response.to.have.jsonBody()',
    'pm.expect(pm.response.code).to.eql(200); pm.expect(pm.response.responseTime).to.equal(12); pm.expect(pm.info.requestName).to.equal("")',
  ])('%s passes', (script) => expect(messages(script)).toEqual([]));
});

it('produces no entries and no writes for a script that only writes nothing', () => {
  expect(run('const x = 1;')).toEqual({ entries: [], writes: [], failure: null });
});
