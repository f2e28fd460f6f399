/**
 * Runs inside the QuickJS context before the user's script. It defines one global function that
 * is removed on first use; everything the script receives is built here from a JSON copy of the
 * response and the variable snapshot, so the script can touch nothing outside the context.
 * Built-ins are captured up front so a script that replaces them cannot corrupt the report.
 */
export const PRELUDE = String.raw`
(function () {
  'use strict';
  var G = globalThis;
  var stringify = JSON.stringify, parse = JSON.parse, DateC = Date, StringC = String, ErrorC = Error;
  var FunctionC = Function, keysOf = Object.keys, isArray = Array.isArray, defineProp = Object.defineProperty;
  var hasOwnProp = Object.prototype.hasOwnProperty;
  var hasOwn = function (o, k) { return o !== null && o !== undefined && FunctionC.prototype.call.call(hasOwnProp, o, k); };

  G.__corvaneOpen = function (inputJson) {
    delete G.__corvaneOpen;
    var input = parse(inputJson);
    var entries = [];
    var done = false, failed = null;
    var snapshot = new Map(input.environment.values);
    var pending = new Map();
    var tests = {};
    var registered = new Set();

    function add(level, message) {
      entries[entries.length] = { level: level, message: message, timestamp: new DateC().toISOString() };
    }
    function messageOf(error) {
      return error !== null && typeof error === 'object' && typeof error.message === 'string' ? error.message : StringC(error);
    }
    // console: text as is, other values as compact JSON, no JSON form gives nothing.
    function logText(value) {
      if (typeof value === 'string') return value;
      try {
        var json = stringify(value);
        return json === undefined ? '' : json;
      } catch (e) {
        return StringC(value);
      }
    }
    // assertion messages: text quoted, other values as JSON, else the default text form.
    function fmt(value) {
      try {
        var json = stringify(value);
        return json === undefined ? StringC(value) : json;
      } catch (e) {
        return StringC(value);
      }
    }
    function quoted(name) { return '"' + StringC(name) + '"'; }

    var view = {
      get: function (key) {
        key = StringC(key);
        return pending.has(key) ? pending.get(key) : snapshot.has(key) ? snapshot.get(key) : undefined;
      },
      set: function (key, value) { pending.set(StringC(key), StringC(value)); },
      unset: function (key) { pending.set(StringC(key), ''); },
      has: function (key) {
        key = StringC(key);
        return pending.has(key) ? pending.get(key) !== '' : snapshot.has(key);
      },
    };
    function scope() { return { get: view.get, set: view.set, unset: view.unset, has: view.has }; }

    function expect(value) {
      var negate = false;
      var chain = {};
      function check(holds, message) {
        if (negate ? holds : !holds) throw new ErrorC(negate ? 'not: ' + message : message);
        return chain;
      }
      function getter(name, get) { defineProp(chain, name, { get: get }); }
      function method(names, fn) { names.forEach(function (name) { chain[name] = fn; }); }
      ['to', 'be', 'been', 'is', 'that', 'which', 'and', 'has', 'have', 'with', 'of', 'deep'].forEach(function (name) {
        getter(name, function () { return chain; });
      });
      getter('not', function () { negate = !negate; return chain; });
      var said = function (tail) { return 'expected ' + fmt(value) + tail; };
      getter('ok', function () { return check(!!value, said(' to be truthy')); });
      getter('true', function () { return check(value === true, said(' to be true')); });
      getter('false', function () { return check(value === false, said(' to be false')); });
      getter('null', function () { return check(value === null, said(' to be null')); });
      getter('undefined', function () { return check(value === undefined, said(' to be undefined')); });
      getter('empty', function () {
        var empty = value === null || value === undefined ||
          ((typeof value === 'string' || isArray(value)) && value.length === 0) ||
          (typeof value === 'object' && !isArray(value) && keysOf(value).length === 0);
        return check(empty, said(' to be empty'));
      });
      getter('exist', function () { return check(value !== null && value !== undefined, 'expected value to exist'); });
      method(['equal', 'equals', 'eq'], function (x) { return check(value === x, said(' to equal ' + fmt(x))); });
      method(['eql'], function (x) {
        var same = value === x;
        if (!same) { try { same = stringify(value) === stringify(x); } catch (e) { same = false; } }
        return check(same, said(' to deeply equal ' + fmt(x)));
      });
      method(['a', 'an'], function (type) {
        var actual = value === null ? 'null' : isArray(value) ? 'array' : typeof value;
        return check(actual === type, said(' to be a ' + type));
      });
      method(['include', 'contain', 'includes'], function (x) {
        var found = typeof value === 'string' ? value.indexOf(StringC(x)) >= 0 :
          isArray(value) ? value.includes(x) :
          value !== null && typeof value === 'object' ? hasOwn(value, x) : false;
        return check(found, said(' to include ' + fmt(x)));
      });
      chain.property = function (name, x) {
        if (arguments.length < 2) return check(hasOwn(value, name), 'expected object to have property ' + quoted(name));
        return check(hasOwn(value, name) && value[name] === x, 'expected property ' + quoted(name) + ' to equal ' + fmt(x));
      };
      method(['lengthOf', 'length'], function (n) {
        var length = value === null || value === undefined ? undefined : value.length;
        return check(length === n, 'expected length ' + length + ' to be ' + n);
      });
      method(['above', 'greaterThan'], function (n) { return check(value > n, said(' to be above ' + n)); });
      method(['below', 'lessThan'], function (n) { return check(value < n, said(' to be below ' + n)); });
      method(['least'], function (n) { return check(value >= n, said(' to be at least ' + n)); });
      method(['most'], function (n) { return check(value <= n, said(' to be at most ' + n)); });
      return chain;
    }

    var r = input.response;
    var parsedBody = null;
    try { parsedBody = parse(r.body); } catch (e) { parsedBody = null; }
    function headerName(name) {
      var lower = StringC(name).toLowerCase();
      var names = keysOf(r.headers);
      for (var i = 0; i < names.length; i++) if (names[i].toLowerCase() === lower) return names[i];
      return undefined;
    }
    var pmResponse = {
      code: r.status,
      status: r.statusText,
      responseTime: r.duration,
      json: function () {
        try { return parse(r.body); } catch (e) { throw new ErrorC('response body is not valid JSON'); }
      },
      text: function () { return r.body; },
      headers: {
        get: function (name) { var found = headerName(name); return found === undefined ? undefined : r.headers[found]; },
        has: function (name) { return headerName(name) !== undefined; },
      },
    };
    var haveResponse = {
      status: function (expected) {
        if (typeof expected === 'number') {
          if (r.status !== expected) throw new ErrorC('expected response to have status code ' + expected + ' but got ' + r.status);
        } else if (r.statusText !== expected) {
          throw new ErrorC('expected response to have status ' + fmt(expected) + ' but got ' + fmt(r.statusText));
        }
      },
      header: function (name) {
        if (headerName(name) === undefined) throw new ErrorC('expected response to have header ' + quoted(name));
      },
      jsonBody: function () { pmResponse.json(); },
    };
    var beResponse = {};
    defineProp(beResponse, 'ok', {
      get: function () {
        if (!(r.status >= 200 && r.status <= 299)) throw new ErrorC('expected response status ' + r.status + ' to be between 200 and 299');
        return true;
      },
    });
    pmResponse.to = { have: haveResponse, be: beResponse };

    var environment = scope();
    environment.name = input.environment.name;
    var pm = {
      environment: environment,
      globals: scope(),
      collectionVariables: scope(),
      variables: { get: view.get, set: view.set, has: view.has, replaceIn: function (text) { return text; } },
      response: pmResponse,
      expect: expect,
      info: { requestName: '', requestId: '' },
      test: function (name, fn) {
        name = StringC(name);
        registered.add(name);
        try {
          fn();
          tests[name] = true;
          add('log', '✓ ' + name);
        } catch (error) {
          tests[name] = false;
          add('error', '✗ ' + name + ' | ' + messageOf(error));
        }
      },
      sendRequest: function () { throw new ErrorC('pm.sendRequest is not supported in Corvane scripts'); },
    };
    var postman = {
      setEnvironmentVariable: view.set, getEnvironmentVariable: view.get, clearEnvironmentVariable: view.unset,
      setGlobalVariable: view.set, getGlobalVariable: view.get, clearGlobalVariable: view.unset,
    };
    function logger(level) {
      return function () {
        var parts = [];
        for (var i = 0; i < arguments.length; i++) parts[parts.length] = logText(arguments[i]);
        add(level, parts.join(' '));
      };
    }
    var consoleObject = { log: logger('log'), info: logger('info'), warn: logger('warn'), error: logger('error'), debug: logger('log') };

    function fail(error) {
      if (done) return;
      done = true;
      failed = messageOf(error);
      add('error', failed);
    }
    function finish() {
      if (done) return;
      done = true;
      keysOf(tests).forEach(function (name) {
        if (registered.has(name)) return;
        if (tests[name]) add('log', '✓ ' + name);
        else add('error', '✗ ' + name);
      });
    }

    return {
      start: function (script) {
        var fn;
        try {
          fn = new FunctionC('response', 'env', 'console', 'pm', 'postman', 'tests', 'responseBody', 'responseCode', '"use strict";\n' + script);
        } catch (error) {
          return fail(error);
        }
        var result;
        try {
          result = fn(
            { status: r.status, statusText: r.statusText, body: r.body, json: parsedBody, headers: parse(stringify(r.headers)) },
            { set: view.set, get: view.get },
            consoleObject, pm, postman, tests, r.body,
            { code: r.status, name: r.statusText });
        } catch (error) {
          return fail(error);
        }
        if (result !== null && (typeof result === 'object' || typeof result === 'function') && typeof result.then === 'function') {
          result.then(function () { finish(); }, function (error) { fail(error); });
        } else {
          finish();
        }
      },
      collect: function () {
        var writes = [];
        pending.forEach(function (value, key) { writes[writes.length] = [key, value]; });
        return stringify({ done: done, failed: failed, entries: entries, writes: writes });
      },
    };
  };
})();
`;
