/*
 * Builds the program's window around a WebKit view and answers what its page asks for. The
 * constructor prepares the web context first, then the view with its scripts and message handlers,
 * then the window, and starts the page load once the signals are connected. Requests for the app's
 * scheme arrive in serve, which passes channel paths to the bridge and looks up the rest among the
 * embedded files. Script messages go to the same bridge. decide_policy keeps other addresses out
 * of the view and may hand them to the system.
 */
#include "app/main_window.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string_view>

#include "app/downloads.hpp"
#include "app/web_view_memory.hpp"
#include "bridge/bridge_script.hpp"
#include "common/app_origin.hpp"
#include "opener/url_opener.hpp"

namespace corvane::host {
namespace {

bool is_app_page(const char* uri) {
    return uri && std::string_view(uri).starts_with(app_prefix);
}

// Pages that never leave the view itself: the app and the empty documents frames start with.
bool stays_inside(const char* uri) {
    const std::string_view address(uri ? uri : "");
    return address.starts_with(app_prefix) || address.starts_with("about:") || address.starts_with("data:") ||
           address.starts_with("blob:");
}

// Outside addresses go to the system's handlers, under the same scope as the page's open_url.
void open_outside(const MainWindowCapability& capability, const char* uri) {
    // A result that tests true is a refusal; the address is then dropped without any message.
    if (capability.check({"main", true}, "open_url", uri)) return;
    open_url(uri, [](Result<bool>) {});
}

// FALSE leaves the decision to WebKit's default handling, while TRUE says that it has been made
// here.
gboolean decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer data) {
    const auto& capability = *static_cast<const MainWindowCapability*>(data);
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
        type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        // Has to come before the cast below: a decision about a response is not a navigation
        // decision and carries no action.
        return FALSE;
    }
    auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    // A request for a new window does not return here, even for an address of the app, so it never
    // gets a window of its own.
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && stays_inside(uri)) return FALSE;
    // Top-level navigation stays on the app origin, and the program has one window.
    webkit_policy_decision_ignore(decision);
    if (webkit_navigation_action_is_user_gesture(action) || type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        open_outside(capability, uri);
    }
    return TRUE;
}

// The trailing star covers every path of the app. The constructor uses the pattern to keep the
// added scripts off other pages.
std::string app_origin_pattern() {
    return std::string(app_prefix) + "*";
}

// WebKit loads every module in this folder into the web process; the program's one extension
// (the page's body reader) is installed there, beside the executable.
std::string web_extensions_directory() {
    // The link names the running executable whatever the working directory is. If it cannot be
    // read, the folder falls back to the working directory.
    gchar* executable = g_file_read_link("/proc/self/exe", nullptr);
    gchar* folder = g_path_get_dirname(executable ? executable : ".");
    std::string directory = std::string(folder) + "/web-extensions";
    g_free(folder);
    g_free(executable);
    return directory;
}

}  // namespace

// The capability and the probe are used by signal handlers long after the constructor has
// returned, so they must outlive the window, as must the asset table that serve reads. The
// directories are needed only during construction.
MainWindow::MainWindow(const HostConfig& config, EmbeddedAssetTable& assets, const MainWindowCapability& capability,
                       NativeFetch& fetch, LoopbackListeners& listeners, const DataDirectories& directories,
                       const PageProbe* probe)
    : config_(config), assets_(assets), probe_(probe) {
    WebKitWebsiteDataManager* data_manager = webkit_website_data_manager_new(
        "base-data-directory", directories.data.c_str(), "base-cache-directory", directories.cache.c_str(), nullptr);
    WebKitWebContext* context = new_web_context_for_one_page(data_manager);
    g_object_unref(data_manager);
    // Web processes read this setting when they start, so it is set before the view loads
    // anything.
    webkit_web_context_set_web_extensions_directory(context, web_extensions_directory().c_str());
    handle_downloads(context);
    const std::string scheme(app_scheme);
    // WebKit keeps the bare pointer to this object and passes it back with each request, so the
    // object must neither move nor go away while pages are being served.
    webkit_web_context_register_uri_scheme(
        context, scheme.c_str(),
        [](WebKitURISchemeRequest* request, gpointer self) { static_cast<MainWindow*>(self)->serve(request); }, this,
        nullptr);
    // Secure and CORS-enabled, not local: a stable origin whose storage persists.
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    WebKitSettings* settings = webkit_settings_new();
    settings_for_one_page(settings);
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content,
                                         "settings", settings, nullptr));
    // The view now holds its own references to the settings and the context. The content manager
    // is released further down, after the scripts and handlers have been added to it.
    g_object_unref(settings);
    g_object_unref(context);
    // The window does not exist yet, so the bridge starts with none and gets it from set_window
    // below. It has to exist before the page loads, because the handlers and serve use it without
    // checking.
    bridge_ = std::make_unique<HostBridge>(nullptr, view_, capability, fetch, listeners);

    // The page's scripts.
    const std::string origin_pattern = app_origin_pattern();
    // WebKit reads this list up to the null at its end.
    const char* allowed[] = {origin_pattern.c_str(), nullptr};
    // The source is copied into a string because WebKit expects a terminated one. The content
    // manager keeps its own reference, so the local one is dropped at once. Scripts go into the
    // top frame only; embedded frames do not get them.
    auto add_script = [&](std::string_view source, WebKitUserScriptInjectionTime when) {
        const std::string text(source);
        WebKitUserScript* script =
            webkit_user_script_new(text.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, when, allowed, nullptr);
        webkit_user_content_manager_add_script(content, script);
        webkit_user_script_unref(script);
    };
    // Injected at document start, so the bridge is in place before the page's own scripts run.
    add_script(bridge_script(), WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START);
    // The name must be the same as the detail after "::" in the signal below, or messages would
    // not reach the handler.
    webkit_user_content_manager_register_script_message_handler_with_reply(content, "corvane", nullptr);
    g_signal_connect(content, "script-message-with-reply-received::corvane",
                     G_CALLBACK(+[](WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                    gpointer self) -> gboolean {
                         static_cast<MainWindow*>(self)->bridge_->handle_message(message, reply);
                         // TRUE tells WebKit that the message is taken care of, which leaves the
                         // answer to the bridge.
                         return TRUE;
                     }),
                     this);
    // The probe's script is added after the bridge script, so it runs second. Its messages arrive
    // under a name of their own and do not pass through the bridge.
    if (probe) {
        add_script(probe->script, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START);
        webkit_user_content_manager_register_script_message_handler(content, "probe");
        g_signal_connect(content, "script-message-received::probe",
                         G_CALLBACK(+[](WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer data) {
                             auto* self = static_cast<MainWindow*>(data);
                             char* text = jsc_value_to_string(webkit_javascript_result_get_js_value(message));
                             // The window is read when the message arrives, not when the handler
                             // is connected; by then it has been created, since the page loads
                             // last.
                             self->probe_->on_message(self->window_, self->view_, text ? text : "");
                             g_free(text);
                         }),
                         this);
    }
    g_object_unref(content);

    window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_widget_set_name(GTK_WIDGET(window_), std::string(config.window_label).c_str());
    gtk_window_set_title(window_, std::string(config.window_title).c_str());
    gtk_window_set_default_size(window_, config.initial_size.width, config.initial_size.height);
    GdkGeometry minimum{};
    minimum.min_width = config.minimum_size.width;
    minimum.min_height = config.minimum_size.height;
    // The flag makes GTK look at the two minimum fields alone; the others stay zero and are
    // ignored.
    gtk_window_set_geometry_hints(window_, nullptr, &minimum, GDK_HINT_MIN_SIZE);
    gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
    gtk_window_set_resizable(window_, TRUE);
    bridge_->set_window(window_);

    // The const is cast away only because signal data is an untyped pointer. decide_policy casts
    // it back to const and does not change it.
    g_signal_connect(view_, "decide-policy", G_CALLBACK(decide_policy), const_cast<MainWindowCapability*>(&capability));
    g_signal_connect(view_, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer self) {
                         // Runs at the start of each page load, reloads included, so that nothing
                         // belonging to the previous page is carried into the next.
                         if (event == WEBKIT_LOAD_STARTED) static_cast<MainWindow*>(self)->bridge_->reset();
                     }),
                     this);
    g_signal_connect(view_, "web-process-terminated",
                     G_CALLBACK(+[](WebKitWebView* view, WebKitWebProcessTerminationReason, gpointer) {
                         // Brings the page back after its process has ended. The reload is a new
                         // load, so the handler above resets the bridge as well.
                         webkit_web_view_reload(view);
                     }),
                     nullptr);
    // Closing the window ends gtk_main, and run_desktop goes on to its shutdown steps.
    g_signal_connect(window_, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    // Comes after the handlers and set_window, so the first load already goes through all of them.
    webkit_web_view_load_uri(view_, std::string(app_prefix).c_str());
    gtk_widget_show_all(GTK_WIDGET(window_));
    gtk_widget_grab_focus(GTK_WIDGET(view_));
}

MainWindow::~MainWindow() = default;

// run_desktop has this called through its SingleInstance callback. A minimised window is restored
// first and then raised.
void MainWindow::present() {
    gtk_widget_show(GTK_WIDGET(window_));
    gtk_window_deiconify(window_);
    gtk_window_present(window_);
}

namespace {

// A plain 404, so that the page's fetch sees a missing file as a status rather than a network error.
void finish_not_found(WebKitURISchemeRequest* request) {
    // Static because the stream only points at the text and may be read after this function has
    // returned.
    static constexpr std::string_view text = "Not found";
    GInputStream* stream = g_memory_input_stream_new_from_data(text.data(), static_cast<gssize>(text.size()), nullptr);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(text.size()));
    webkit_uri_scheme_response_set_content_type(response, "text/plain; charset=utf-8");
    webkit_uri_scheme_response_set_status(response, 404, "Not Found");
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
}

}  // namespace

// Each path through here finishes the request or hands it to the bridge; a request left unfinished
// would keep the page waiting.
void MainWindow::serve(WebKitURISchemeRequest* request) {
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    const std::string_view path(webkit_uri_scheme_request_get_path(request));
    if (!is_app_page(uri)) {
        GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "Unknown address");
        webkit_uri_scheme_request_finish_error(request, error);
        return g_error_free(error);
    }
    // Checked before the files, so an embedded file under this prefix could not be reached. The
    // bridge gets the path without the prefix.
    if (path.starts_with(HostBridge::channel_prefix)) {
        return bridge_->handle_channel(request, path.substr(HostBridge::channel_prefix.size()));
    }
    // Turns "/a%20b.png" into "/a b.png" before the look-up. A malformed escape gives null, which
    // is looked up as an empty path.
    char* decoded = g_uri_unescape_string(std::string(path).c_str(), nullptr);
    auto asset = assets_.serve(decoded ? decoded : "");
    g_free(decoded);
    if (!asset) return finish_not_found(request);
    auto bytes = asset->bytes;  // shared with the cache; the stream keeps its own reference
    // WebKit may read the body after this function has returned. The shared pointer on the heap
    // keeps the bytes alive until the last reference to the body is gone, and the free function
    // then deletes it.
    GBytes* body = g_bytes_new_with_free_func(
        bytes->data(), bytes->size(),
        [](gpointer held) { delete static_cast<std::shared_ptr<const std::string>*>(held); },
        new std::shared_ptr<const std::string>(bytes));
    GInputStream* stream = g_memory_input_stream_new_from_bytes(body);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(bytes->size()));
    webkit_uri_scheme_response_set_content_type(response, std::string(asset->content_type).c_str());
    webkit_uri_scheme_response_set_status(response, 200, nullptr);
    webkit_uri_scheme_request_finish_with_response(request, response);
    // Drops the local references only; WebKit holds its own for as long as it needs them.
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(body);
}

}  // namespace corvane::host
