// The desktop program with a probe in its page, for the test under Xvfb only (never shipped).
// The probe exercises the host object the way the web app does, reports through a "probe"
// message handler, and this program adds what only the native side can see: the window's
// size, its minimum, and a screenshot. Prints one line per check and exits non-zero on failure.
//
// Usage: corvane-desktop-probe SCREENSHOT.png       (the test)
//        corvane-desktop-probe --bench URL         (figures for bench/desktop)
//        corvane-desktop-probe --explorer ACCESS_TOKEN LOGIN_COOKIE_TOKEN
//            (bench/desktop: signed in as a returning user; prints when the explorer shows the
//            workspace's tree, then stays open until it is ended)
//        corvane-desktop-probe --page-script FILE [SCREENSHOT.png]
//            (a driver's own page script: its run() reports { checks: [{ ok, what }], lines: [text] };
//            each check is printed and counted as below, each line printed as it is, then the
//            window is kept as a screenshot when one is named, and the program ends)
// A page that has not reported after 90 s (CORVANE_PROBE_SECONDS when set) fails the run.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <boost/json.hpp>
#include <cstdio>
#include <string>

#include "app/desktop_app.hpp"
#include "support/test_http_server.hpp"

namespace json = boost::json;

namespace {

// The page's way to call the native fetch (the steps of ui/src/host/nativeFetch.ts), shared by both modes.
const char* native_get_script = R"JS(
  const report = (result) => window.webkit.messageHandlers.probe.postMessage(JSON.stringify(result));
  const text = async (answer) => new TextDecoder().decode(await answer.arrayBuffer());

  async function nativeGet(host, url, method = 'GET', body = null) {
    const config = JSON.stringify({ method, url, headers: [['X-Custom', 'probe']], data: body !== null });
    const created = await fetch(host.bytesUrl + 'fetch?clientConfig=' + encodeURIComponent(config),
                                { method: 'POST', body: body ?? undefined });
    if (!created.ok) throw new Error(await text(created));
    const { rid } = JSON.parse(await text(created));
    const head = await host.invoke('fetch_send', { rid });
    // The body through the host's body reader, with room made for it when the size is announced.
    const declared = head.headers.find(([name]) => name.toLowerCase() === 'content-length')?.[1];
    const expected = method !== 'HEAD' && /^\d+$/.test(declared ?? '') ? Number(declared) : 0;
    const bytes = await host.readBody(head.rid, expected);
    const size = bytes.length;
    return { status: head.status, headers: head.headers, bytes, body: size < 65536 ? new TextDecoder().decode(bytes) : '' };
  }
)JS";

// `detectedAtStart` is taken while the script is being evaluated, not in run(), so it shows
// whether the host object was there from the beginning. run() gives the app up to 200 × 50 ms, ten
// seconds, to render. Expected failures are caught and turned into strings, so one refusal does
// not stop the remaining probes. The bytes 250 and 255 are not valid UTF-8 and would not survive a
// detour through text. The click listener notes whether the host had already taken the event, then
// cancels it so that the page never navigates. on_probe reads the results by these key names.
const char* test_script = R"JS(
  const detectedAtStart = typeof window.__CORVANE_HOST__ === 'object' && window.__CORVANE_HOST__ !== null;
  async function run() {
    const host = window.__CORVANE_HOST__;
    const result = { detectedAtStart, origin: location.origin };
    for (let i = 0; i < 200 && !document.getElementById('root')?.childElementCount; i++) {
      await new Promise((r) => setTimeout(r, 50));
    }
    result.appRendered = !!document.getElementById('root')?.childElementCount;
    try {
      await fetch(SERVER + '/echo');
      result.browserFetch = 'allowed';
    } catch (error) {
      result.browserFetch = 'blocked';
    }
    try {
      const answer = await nativeGet(host, SERVER + '/echo', 'POST', new Uint8Array([0, 1, 2, 250, 255]));
      result.nativeFetch = { status: answer.status, body: [...answer.bytes].join(','),
                             custom: answer.headers.find(([n]) => n.toLowerCase() === 'x-echo-custom')?.[1] };
      const chunked = await nativeGet(host, SERVER + '/chunked?count=3&delay=20');
      result.chunked = chunked.body;
    } catch (error) {
      result.nativeFetch = 'failed: ' + (error?.message ?? error);
    }
    const refusal = async (call) => {
      try { await call(); return 'allowed'; } catch (error) { return String(error?.message ?? error); }
    };
    result.forbiddenOperation = await refusal(() => host.invoke('open_path', { path: '/etc' }));
    result.forbiddenOpenUrl = await refusal(() => host.invoke('open_url', { url: 'file:///etc/passwd' }));
    result.forbiddenFetch = await refusal(() => nativeGet(host, 'file:///etc/passwd'));
    result.unknownBody = await refusal(() => host.readBody(999999, 0));
    result.readerHidden = !('__CORVANE_BODY_READER__' in window);
    // The link handler: target "_blank" goes to the system's browser; with Alt held the page keeps it.
    const link = document.createElement('a');
    link.href = 'https://example.com/docs';
    link.target = '_blank';
    document.body.appendChild(link);
    const seen = [];
    window.addEventListener('click', (event) => {
      if (event.target !== link) return;
      seen.push(event.defaultPrevented);
      event.preventDefault();
    });
    link.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true, button: 0 }));
    link.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true, button: 0, altKey: true }));
    result.linkClicks = seen.join(',');
    const route = await fetch('/api-explorer/request/4f1c');
    result.routeFallback = (await route.text()).includes('<div id="root">');
    report(result);
  }
)JS";

// Figures for bench/desktop: when the first contentful paint happened (epoch ms), and how long
// the body at SERVER (the whole URL) takes through the native fetch into the page, best of three.
const char* bench_script = R"JS(
  async function run() {
    const host = window.__CORVANE_HOST__;
    const paint = await new Promise((resolve) => {
      new PerformanceObserver((list) => {
        const entry = list.getEntriesByName('first-contentful-paint')[0];
        if (entry) resolve(performance.timeOrigin + entry.startTime);
      }).observe({ type: 'paint', buffered: true });
    });
    let best = Infinity, bytes = 0;
    for (let i = 0; i < 3; i++) {
      const started = performance.now();
      const answer = await nativeGet(host, SERVER);
      best = Math.min(best, performance.now() - started);
      bytes = answer.bytes.length;
    }
    report({ firstPaintEpochMs: paint, fetchMs: best, bytes });
  }
)JS";

// The session is in local storage before any of the app's scripts run, as after an earlier
// sign-in; the figure is the first frame after the tree's first row exists.
std::string explorer_script(const std::string& access_token, const std::string& cookie_token) {
    // Serializing as JSON adds the quotes and escapes what is inside, so a token holding `"` still
    // yields one valid script string. The raw text starts with the `);` that closes the second
    // setItem call. The observer watches `document`, which exists before the page has any
    // elements.
    return "localStorage.setItem('access_token', " + json::serialize(json::string(access_token)) +
           ");\nlocalStorage.setItem('login_cookie_token', " + json::serialize(json::string(cookie_token)) + R"JS();
  async function run() {
    const row = () => document.querySelector('[role="treeitem"]');
    await new Promise((resolve) => {
      if (row()) return resolve();
      const watch = new MutationObserver(() => row() && (watch.disconnect(), resolve()));
      watch.observe(document, { childList: true, subtree: true });
    });
    await new Promise((resolve) => requestAnimationFrame(resolve));
    report({ explorerEpochMs: Date.now(), rows: document.querySelectorAll('[role="treeitem"]').length });
  }
)JS";
}

std::string page_script(const std::string& server, const std::string& mode_script) {
    // The function wrapper keeps these names out of the page's global scope. `mode_script` has to
    // define run(), which waits for the document when it is still loading. `server` lands between
    // single quotes unescaped, so it must contain neither a quote nor a backslash.
    return "(() => {\n  const SERVER = '" + server + "';\n" + native_get_script + mode_script +
           "  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', run); else run();\n"
           "})();\n";
}

// Raised only by check(); main turns it into the last line and the exit code.
int failures = 0;

void check(bool ok, const std::string& what) {
    // A failed check is counted and the run goes on, so one run shows every failure. The flush
    // gets each line out even if the program is ended from outside.
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    std::fflush(stdout);
    if (!ok) ++failures;
}

// Stays empty when no picture is wanted, which on_page_script tests for; the plain test run always
// sets it.
std::string screenshot_path;

// The test's stand-in for the system's browser writes down every address it is given; the
// launch is asynchronous, so this looks for up to ten seconds, then ends the program.
gboolean check_opened(gpointer) {
    // Static because the count has to survive from one timer call to the next: 100 looks, 100 ms
    // apart, make the ten seconds.
    static int attempts = 0;
    gchar* opened = nullptr;
    const char* log = g_getenv("CORVANE_TEST_OPENED");
    // On failure `opened` stays null, which here means that nothing has been written yet. An unset
    // variable becomes an empty file name, which cannot be read either.
    g_file_get_contents(log ? log : "", &opened, nullptr, nullptr);
    if (!opened && ++attempts < 100) return G_SOURCE_CONTINUE;
    // Comparing the whole file, newline included, also proves the count: a second launch, such as
    // one from the click with Alt held, would add text and fail.
    check(opened && std::string(opened) == "https://example.com/docs\n",
          "the link went to the system's browser once: " + std::string(opened ? opened : "(nothing)"));
    g_free(opened);
    gtk_main_quit();
    return G_SOURCE_REMOVE;
}

void finish_window_checks(GtkWindow* window) {
    int width = 0, height = 0;
    // Measured before the resize below, while the window still has its opening size.
    gtk_window_get_size(window, &width, &height);
    check(width == 1280 && height == 800,
          "window opens at 1280x800 (" + std::to_string(width) + "x" + std::to_string(height) + ")");
    GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window));
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(surface, 0, 0, width, height);
    // A failed capture gives null; the && then skips the save, and the check fails instead of the
    // program crashing.
    check(shot && gdk_pixbuf_save(shot, screenshot_path.c_str(), "png", nullptr, nullptr),
          "screenshot kept at " + screenshot_path);
    if (shot) g_object_unref(shot);

    // Asks for less than the minimum on purpose. The request is carried out later by way of the
    // window system, so the size is read after a pause of 1.5 seconds rather than at once.
    gtk_window_resize(window, 300, 200);
    g_timeout_add(
        1500,
        [](gpointer data) -> gboolean {
            int w = 0, h = 0;
            gtk_window_get_size(GTK_WINDOW(data), &w, &h);
            check(w >= 800 && h >= 600, "window cannot shrink below 800x600 (" + std::to_string(w) + "x" +
                                            std::to_string(h) + " after asking for 300x200)");
            // The link check starts only now, and it is the step that ends the program, so the
            // size check is sure to have run before.
            g_timeout_add(100, check_opened, nullptr);
            return G_SOURCE_REMOVE;
        },
        window);
}

void on_probe(GtkWindow* window, WebKitWebView* view, const std::string& message) {
    std::printf("page report: %s\n", message.c_str());
    // `text` gives an empty string for a key that is absent or holds something else, so such a key
    // fails its check. The direct at() calls throw instead when a key is missing.
    auto report = json::parse(message).as_object();
    auto text = [&](const char* key) {
        return report.contains(key) && report.at(key).is_string() ? std::string(report.at(key).as_string())
                                                                  : std::string();
    };
    check(report.at("detectedAtStart").as_bool(), "host detection is true before any page script runs");
    check(text("origin") == "corvane://app", "the page runs on corvane://app");
    check(report.at("appRendered").as_bool(), "the web app rendered into #root");
    check(text("browserFetch") == "blocked", "the browser's own fetch to the server is blocked (no CORS headers)");
    // The page sends an object on success and a string beginning with `failed:` otherwise; for the
    // string this is null, and the check fails without looking further.
    const auto* native = report.at("nativeFetch").if_object();
    check(native && native->at("status").as_int64() == 200 && native->at("body").as_string() == "0,1,2,250,255" &&
              native->at("custom").as_string() == "probe",
          "native fetch reaches the server without CORS headers, body bytes both ways intact");
    check(text("chunked") == "piece-0;piece-1;piece-2;", "native fetch reads a chunked body");
    check(text("forbiddenOperation") == "Operation open_path is not allowed",
          "a forbidden operation is refused: " + text("forbiddenOperation"));
    check(text("forbiddenOpenUrl").starts_with("URL not allowed"),
          "open_url of a file: address is refused: " + text("forbiddenOpenUrl"));
    check(text("forbiddenFetch").starts_with("URL not allowed"),
          "native fetch of a file: URL is refused: " + text("forbiddenFetch"));
    check(text("unknownBody") == "Unknown body handle",
          "reading an unknown body fails with the host's message: " + text("unknownBody"));
    check(report.at("readerHidden").as_bool(), "the body reader is only on the host object, not on the window");
    check(report.at("routeFallback").as_bool(), "a client-side route is answered with index.html");
    // One entry per click: `true` for the plain one, because the host had already prevented the
    // default, and `false` for the one with Alt held.
    check(text("linkClicks") == "true,false",
          "a target _blank link is taken from the page, with Alt held it is left to it (" + text("linkClicks") + ")");
    (void)view;
    // Comes last because it only begins the remaining checks; they go on in timers after this
    // handler has returned.
    finish_window_checks(window);
}

// The source id of the timeout armed in main, kept here so that on_explorer can cancel it.
guint deadline = 0;

void on_explorer(GtkWindow*, WebKitWebView*, const std::string& message) {
    auto report = json::parse(message).as_object();
    // to_number accepts both integers and fractions; JavaScript does not tell them apart, so the
    // parser may have stored either kind.
    std::printf("explorer-interactive-epoch-ms %.0f\nexplorer-rows %lld\n",
                report.at("explorerEpochMs").to_number<double>(),
                static_cast<long long>(report.at("rows").to_number<double>()));
    std::fflush(stdout);
    // No quit here: the window stays open after the report, and without this removal the timeout
    // would later end it as a failure.
    g_source_remove(deadline);
}

void on_page_script(GtkWindow* window, WebKitWebView*, const std::string& message) {
    // Held in a variable because `report` and the pointers taken from it point into this value.
    const auto parsed = json::parse(message);
    const auto* report = parsed.if_object();
    check(report != nullptr, "the page script reported an object: " + message);
    if (report) {
        if (const auto* lines = report->if_contains("lines"); lines && lines->is_array()) {
            for (const auto& line : lines->as_array()) {
                // Entries that are not strings are passed over without counting as a failure.
                if (line.is_string()) std::printf("%s\n", line.as_string().c_str());
            }
        }
        if (const auto* checks = report->if_contains("checks"); checks && checks->is_array()) {
            for (const auto& each : checks->as_array()) {
                const auto* item = each.if_object();
                // Only a real `true` passes: an entry with `ok: 1`, without `ok`, or that is no
                // object at all is counted as failed. When `what` is missing, the entry itself is
                // printed as JSON, so the line can still be traced to its check.
                const auto* ok = item ? item->if_contains("ok") : nullptr;
                const auto* what = item ? item->if_contains("what") : nullptr;
                check(ok && ok->is_bool() && ok->as_bool(),
                      what && what->is_string() ? std::string(what->as_string()) : json::serialize(each));
            }
        }
    }
    if (!screenshot_path.empty()) {
        int width = 0, height = 0;
        gtk_window_get_size(window, &width, &height);
        // Taken after the script's own checks, so the picture shows the page as the script left
        // it.
        GdkPixbuf* shot = gdk_pixbuf_get_from_window(gtk_widget_get_window(GTK_WIDGET(window)), 0, 0, width, height);
        check(shot && gdk_pixbuf_save(shot, screenshot_path.c_str(), "png", nullptr, nullptr),
              "screenshot kept at " + screenshot_path);
        if (shot) g_object_unref(shot);
    }
    gtk_main_quit();
}

void on_bench(GtkWindow*, WebKitWebView*, const std::string& message) {
    // The page has finished all its rounds before it reports, so the program can end right after
    // printing.
    auto report = json::parse(message).as_object();
    std::printf("first-paint-epoch-ms %.0f\nnative-fetch-ms %.1f\nnative-fetch-bytes %lld\n",
                report.at("firstPaintEpochMs").to_number<double>(), report.at("fetchMs").to_number<double>(),
                static_cast<long long>(report.at("bytes").to_number<double>()));
    gtk_main_quit();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const bool bench = argc == 3 && mode == "--bench";
    const bool explorer = argc == 4 && mode == "--explorer";
    const bool scripted = (argc == 3 || argc == 4) && mode == "--page-script";
    // A single argument is the screenshot's path; every other form needs its mode word and the
    // matching number of arguments. Wrong usage ends with 2, which sets it apart from the 1 of a
    // failed check.
    if (argc != 2 && !bench && !explorer && !scripted) {
        std::fprintf(stderr,
                     "usage: corvane-desktop-probe SCREENSHOT.png | corvane-desktop-probe --bench URL |\n"
                     "       corvane-desktop-probe --explorer ACCESS_TOKEN LOGIN_COOKIE_TOKEN |\n"
                     "       corvane-desktop-probe --page-script FILE [SCREENSHOT.png]\n");
        return 2;
    }
    // Lives until main returns, so it can answer the page for as long as the window is open.
    corvane::host::testing::TestHttpServer server;
    if (argc == 2) screenshot_path = argv[1];
    if (scripted && argc == 4) screenshot_path = argv[3];
    std::string driver_script;
    if (scripted) {
        gchar* contents = nullptr;
        if (!g_file_get_contents(argv[2], &contents, nullptr, nullptr)) {
            std::fprintf(stderr, "cannot read the page script %s\n", argv[2]);
            return 2;
        }
        // Copied up to the first zero byte, after which GLib's buffer can be freed.
        driver_script = contents;
        g_free(contents);
    }
    // SERVER means something different in each mode: the whole address to fetch for the benchmark,
    // nothing for the explorer, and the test server's base, to which the scripts add paths such as
    // `/echo`, for the other two. Each script is paired with the handler that understands its
    // report, so the two have to change together.
    const corvane::host::PageProbe probe =
        bench      ? corvane::host::PageProbe{page_script(argv[2], bench_script), on_bench}
        : explorer ? corvane::host::PageProbe{page_script("", explorer_script(argv[2], argv[3])), on_explorer}
        : scripted ? corvane::host::PageProbe{page_script(server.url(""), driver_script), on_page_script}
                   : corvane::host::PageProbe{page_script(server.url(""), test_script), on_probe};
    int one = 1;
    // Only the program's name is passed on, so the probe's own arguments never reach the desktop
    // program.
    char* program[] = {argv[0], nullptr};
    // A probe that never reports must not hang the suite. A benchmark's page script on large
    // bodies may take longer and says so in CORVANE_PROBE_SECONDS.
    static const guint seconds = [] {
        const char* given = g_getenv("CORVANE_PROBE_SECONDS");
        // Text without a leading number parses as 0, and both 0 and values above 3600 fall back:
        // `600` gives 600, while `abc` and `7200` give 90.
        const guint64 value = given ? g_ascii_strtoull(given, nullptr, 10) : 0;
        return value > 0 && value <= 3600 ? static_cast<guint>(value) : 90U;
    }();
    // Armed before the desktop program starts, so its start-up counts towards the time. The
    // callback must not capture anything to be usable as a C function pointer, which is why
    // `seconds` is static.
    deadline = g_timeout_add_seconds(
        seconds,
        [](gpointer) -> gboolean {
            check(false, "the page reported within " + std::to_string(seconds) + " s");
            gtk_main_quit();
            return G_SOURCE_REMOVE;
        },
        nullptr);
    // Comes back once the main loop has been told to quit, by a handler or by the timeout; `probe`
    // is passed by address and has to exist until then.
    corvane::host::run_desktop(one, program, &probe);
    std::printf("%s\n", failures ? "desktop test FAILED" : "desktop test passed");
    return failures ? 1 : 0;
}
