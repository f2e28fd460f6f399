/*
 * Connects the page's script to the host: it has each call checked, runs it, and carries answers
 * and events back. A script message goes through handle_message(), the allow-list and dispatch()
 * to an entry of operations(), and is answered through the reply it came with. A custom-scheme
 * request goes through handle_channel() to create_request(), which registers a fetch with its raw
 * body bytes and returns a handle that "fetch_send" then takes. Response bodies use a separate
 * channel, whose far end hand_out_body_channel() gives to the web process. reset() clears what a
 * page has left running.
 */
#include "bridge/host_bridge.hpp"

#include <gio/gunixfdlist.h>
#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <optional>

#include "bridge/body_frames.hpp"
#include "bridge/ui_thread.hpp"
#include "common/app_origin.hpp"
#include "opener/url_opener.hpp"

namespace corvane::host {
namespace json = boost::json;

namespace {

// Keeps the reply and the script context alive until an answer, possibly much later, goes back.
std::function<void(Result<json::value>)> replier(JSCValue* message, WebKitScriptMessageReply* reply) {
    auto context =
        std::shared_ptr<JSCContext>(JSC_CONTEXT(g_object_ref(jsc_value_get_context(message))), g_object_unref);
    auto held = std::shared_ptr<WebKitScriptMessageReply>(webkit_script_message_reply_ref(reply),
                                                          webkit_script_message_reply_unref);
    // The lambda owns both references by value, so each copy of it, such as those captured by
    // pending callbacks, keeps them alive, and the last copy to go releases them.
    return [context, held](Result<json::value> result) {
        if (!result) return webkit_script_message_reply_return_error_message(held.get(), result.error().c_str());
        const std::string text = json::serialize(result.value());
        // The page receives the result as a string of JSON text, not as an object, so even a null
        // result arrives as the four characters "null".
        JSCValue* value = jsc_value_new_string(context.get(), text.c_str());
        webkit_script_message_reply_return_value(held.get(), value);
        g_object_unref(value);
    };
}

// Byte-channel answers: the bytes as they are, or a failure as its plain-text message.
void finish(WebKitURISchemeRequest* request, int status, const char* content_type, std::string body) {
    // The string moves to the heap so that the response can use its bytes without a copy. The
    // GBytes owns it from here and deletes it when its last reference goes, which may be after
    // this function has returned.
    auto* owned = new std::string(std::move(body));
    GBytes* bytes = g_bytes_new_with_free_func(
        owned->data(), owned->size(), [](gpointer data) { delete static_cast<std::string*>(data); }, owned);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
    webkit_uri_scheme_response_set_status(response, static_cast<guint>(status), nullptr);
    webkit_uri_scheme_response_set_content_type(response, content_type);
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Cache-Control", "no-store");
    webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
    webkit_uri_scheme_request_finish_with_response(request, response);
    // These release only this function's own references; the response holds the stream, and the
    // stream holds the bytes, for as long as WebKit still reads them.
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

void fail(WebKitURISchemeRequest* request, int status, const std::string& message) {
    finish(request, status, "text/plain; charset=utf-8", message);
}

std::optional<std::string> query_value(WebKitURISchemeRequest* request, const char* name) {
    // The query stays percent-encoded here because g_uri_parse_params() decodes each value after
    // splitting at "&". Decoded earlier, a "%26" inside the JSON of clientConfig would cut the
    // value in two.
    GUri* uri = g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_ENCODED_QUERY, nullptr);
    if (!uri) return std::nullopt;
    std::optional<std::string> value;
    if (const char* query = g_uri_get_query(uri)) {
        if (GHashTable* params = g_uri_parse_params(query, -1, "&", G_URI_PARAMS_NONE, nullptr)) {
            // Assigning to value copies the text, which belongs to the table and goes with it on
            // the next line.
            if (auto* found = static_cast<const char*>(g_hash_table_lookup(params, name))) value = found;
            g_hash_table_unref(params);
        }
    }
    g_uri_unref(uri);
    return value;
}

// Reads a positive whole number, whichever way the JSON writes it: 3 and 3.0 both give 3, while 0,
// -1, 2.5 and the string "3" give nothing. Zero is thus never a valid handle or subscription id.
std::optional<std::uint64_t> handle_of(const json::object& args, std::string_view key = "rid") {
    auto* value = args.if_contains(key);
    if (!value || !value->is_number()) return std::nullopt;
    auto number = value->to_number<double>();
    if (number < 1 || number != static_cast<double>(static_cast<std::uint64_t>(number))) return std::nullopt;
    return static_cast<std::uint64_t>(number);
}

// `data` comes back as an empty placeholder when the request has a body; the bytes follow separately.
Result<ClientConfig> client_config(const std::string& text) {
    json::error_code error;
    auto parsed = json::parse(text, error);
    if (error || !parsed.is_object()) return Failure{"Invalid clientConfig"};
    const auto& object = parsed.as_object();
    ClientConfig config;
    auto* method = object.if_contains("method");
    auto* url = object.if_contains("url");
    auto* headers = object.if_contains("headers");
    if (!method || !method->is_string() || !url || !url->is_string()) return Failure{"Invalid clientConfig"};
    config.method = std::string(method->as_string());
    config.url = std::string(url->as_string());
    // The method opens the request line, where a space or line break would end it early: "GET /x"
    // as a method would bring its own target along.
    if (config.method.empty() || config.method.find_first_of(" \r\n") != std::string::npos) {
        return Failure{"Invalid method " + config.method};
    }
    // Headers are optional, and a value that is not an array counts as none; once there is an
    // array, though, one malformed pair rejects the whole configuration.
    if (headers && headers->is_array()) {
        for (const auto& pair : headers->as_array()) {
            const auto* items = pair.if_array();
            if (!items || items->size() != 2 || !(*items)[0].is_string() || !(*items)[1].is_string()) {
                return Failure{"Invalid clientConfig headers"};
            }
            std::string name((*items)[0].as_string()), value((*items)[1].as_string());
            // A line break would let a value start a header of its own.
            if (name.empty() || (name + value).find_first_of("\r\n") != std::string::npos ||
                name.find(':') != std::string::npos) {
                return Failure{"Invalid header " + name};
            }
            config.headers.emplace_back(std::move(name), std::move(value));
        }
    }
    // Only the literal true announces a body. The empty string marks that one is expected, and
    // create_request() tests for it before reading the bytes.
    if (auto* data = object.if_contains("data"); data && data->is_bool() && data->as_bool())
        config.data = std::string();
    return config;
}

json::value head_json(const ResponseHead& head) {
    // Headers go out as a list of name and value pairs rather than as an object, so names that
    // occur more than once, such as Set-Cookie, keep all their values and their order.
    json::array headers;
    for (const auto& [name, value] : head.headers)
        headers.push_back(json::array{json::string(name), json::string(value)});
    return json::object{{"status", head.status},
                        {"statusText", head.status_text},
                        {"url", head.url},
                        {"headers", std::move(headers)},
                        {"rid", head.rid}};
}

}  // namespace

HostBridge::HostBridge(GtkWindow* window, WebKitWebView* view, const MainWindowCapability& capability,
                       NativeFetch& fetch, LoopbackListeners& listeners)
    : window_(window),
      view_(view),
      capability_(capability),
      fetch_(fetch),
      listeners_(listeners),
      body_channel_(fetch, [this] { return capability_.check(origin(), read_body_operation); }) {
    listeners_.set_url_sink([this](const std::string& url) { emit("oauth://url", json::string(url)); });
    g_signal_connect(view_, "user-message-received",
                     G_CALLBACK(+[](WebKitWebView*, WebKitUserMessage* message, gpointer self) -> gboolean {
                         // FALSE leaves messages with other names to further handlers; TRUE below
                         // claims this one, which hand_out_body_channel() answers on every path.
                         if (std::string_view(webkit_user_message_get_name(message)) != body_frames::channel_message) {
                             return FALSE;
                         }
                         static_cast<HostBridge*>(self)->hand_out_body_channel(message);
                         return TRUE;
                     }),
                     this);
}

HostBridge::~HostBridge() {
    // The handler was connected with a bare pointer to this object, and the view may live longer.
    g_signal_handlers_disconnect_by_data(view_, this);
}

// The extension in the web process asks for its end of the body channel; a refusal goes back
// as the reply's text, so the page's reads fail with it.
void HostBridge::hand_out_body_channel(WebKitUserMessage* message) {
    auto refuse = [message](const std::string& text) {
        webkit_user_message_send_reply(
            message, webkit_user_message_new(body_frames::channel_message, g_variant_new_string(text.c_str())));
    };
    if (auto refusal = capability_.check(origin(), read_body_operation)) return refuse(*refusal);
    auto far_end = body_channel_.open();
    if (!far_end) return refuse(far_end.error());
    // The list now owns the descriptor and closes it when it is freed, so it must not be closed
    // here as well.
    GUnixFDList* descriptors = g_unix_fd_list_new_from_array(&far_end.value(), 1);  // takes the descriptor
    // A granted reply has a descriptor and no parameters, a refusal a string and no descriptor;
    // that is how the receiver can tell them apart.
    webkit_user_message_send_reply(
        message, webkit_user_message_new_with_fd_list(body_frames::channel_message, nullptr, descriptors));
    g_object_unref(descriptors);
}

CallOrigin HostBridge::origin() const {
    // The URI is null until something has been loaded, which counts as not local, so check()
    // refuses calls made by then.
    const char* uri = webkit_web_view_get_uri(view_);
    return {"main", uri && std::string_view(uri).starts_with(app_prefix)};
}

// Requests, listeners and subscriptions belong to the page that made them. Subscription ids are
// picked by the page, so entries left over from an old page could be mistaken for those of a new
// one.
void HostBridge::reset() {
    body_channel_.close();
    fetch_.cancel_all();
    listeners_.cancel_all();
    subscriptions_.clear();
}

void HostBridge::emit(std::string_view event, const json::value& payload) {
    bool subscribed = false;
    // The event goes to the page once, however many ids subscribe to it, and not at all when there
    // are none; it is not kept for later subscribers.
    for (const auto& [id, name] : subscriptions_) subscribed = subscribed || name == event;
    if (!subscribed) return;
    // Both arguments are written as JSON, which makes them valid script literals: a quote or
    // backslash in a URL is escaped and cannot end the string early.
    const std::string script = "window.__CORVANE_HOST__.__emit(" + json::serialize(json::string(event)) + ", " +
                               json::serialize(payload) + ");";
    webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
}

void HostBridge::handle_message(JSCValue* message, WebKitScriptMessageReply* reply) {
    // Made before anything can fail, so that every early return below still answers the page.
    auto respond = replier(message, reply);
    char* text = jsc_value_to_string(message);
    json::error_code error;
    auto parsed = json::parse(text ? text : "", error);
    g_free(text);
    if (error || !parsed.is_object() || !parsed.as_object().contains("op") || !parsed.at("op").is_string()) {
        return respond(Failure{"Invalid host call"});
    }
    const std::string op(parsed.at("op").as_string());
    // Static because arguments is a reference and needs an object that outlives the expression;
    // calls without an args object then look like calls with an empty one.
    static const json::object no_args;
    const auto* args = parsed.as_object().if_contains("args");
    const json::object& arguments = args && args->is_object() ? args->as_object() : no_args;

    std::optional<std::string_view> url;
    // A url that is not a string counts as missing, and check() then refuses the operations that
    // have a URL scope. The "open_url" handler relies on this and reads its url without testing it
    // again.
    if (auto* value = arguments.if_contains("url"); value && value->is_string()) url = value->as_string();
    // The allow-list admits fetch, so without this line the call would pass the check and fail in
    // dispatch() with a less helpful message.
    if (op == fetch_operation) return respond(Failure{"fetch goes through the byte channel"});
    if (auto refusal = capability_.check(origin(), op, url)) return respond(Failure{*refusal});
    // arguments points into parsed, which is gone once this method returns. A handler that answers
    // later must copy what it needs, and keeps respond by value.
    dispatch(op, arguments, respond);
}

// The operations the page calls by message.
const std::map<std::string_view, HostBridge::Operation, std::less<>>& HostBridge::operations() {
    // Built on the first call and shared by every bridge, which is why the handlers take self
    // instead of capturing it. A new operation needs an entry here and one in the allow-list of
    // capability.cpp; with only one of the two, the call is refused.
    static const std::map<std::string_view, Operation, std::less<>> table{
        {"fetch_send",
         [](HostBridge& self, const json::object& args, const Respond& respond) {
             auto handle = handle_of(args);
             if (!handle) return respond(Failure{"Invalid request handle"});
             self.fetch_.send(*handle, [respond](Result<ResponseHead> head) {
                 // The answer touches WebKit objects, so it is moved to the UI thread. Only
                 // respond and the result are captured, not self, so the reply does not depend on
                 // the bridge still being there.
                 run_on_ui_thread([respond, head = std::move(head)] {
                     if (!head) return respond(Failure{head.error()});
                     respond(head_json(head.value()));
                 });
             });
         }},
        {"fetch_cancel",
         [](HostBridge& self, const json::object& args, const Respond& respond) {
             auto handle = handle_of(args);
             if (!handle) return respond(Failure{"Invalid handle"});
             self.fetch_.cancel(*handle);
             respond(json::value(nullptr));
         }},
        {"fetch_cancel_body",
         [](HostBridge& self, const json::object& args, const Respond& respond) {
             auto handle = handle_of(args);
             if (!handle) return respond(Failure{"Invalid handle"});
             self.fetch_.cancel_body(*handle);
             respond(json::value(nullptr));
         }},
        {"start",
         [](HostBridge& self, const json::object& args, const Respond& respond) {
             const auto* config = args.if_contains("config");
             const auto* ports = config && config->is_object() ? config->as_object().if_contains("ports") : nullptr;
             const auto* page = config && config->is_object() ? config->as_object().if_contains("response") : nullptr;
             if (!ports || !ports->is_array() || !page || !page->is_string()) {
                 return respond(Failure{"Invalid listener config"});
             }
             std::vector<int> numbers;
             for (const auto& port : ports->as_array()) {
                 // Entries that are not integers are skipped, not refused: [8000, "x", 9001]
                 // leaves 8000 and 9001, and a list without any integer reaches start() empty.
                 if (port.is_int64()) numbers.push_back(static_cast<int>(port.as_int64()));
             }
             auto port = self.listeners_.start(numbers, std::string(page->as_string()));
             if (!port) return respond(Failure{port.error()});
             respond(json::value(port.value()));
         }},
        {"cancel",
         [](HostBridge& self, const json::object& args, const Respond& respond) {
             auto* port = args.if_contains("port");
             if (!port || !port->is_int64()) return respond(Failure{"Invalid port"});
             auto cancelled = self.listeners_.cancel(static_cast<int>(port->as_int64()));
             if (!cancelled) return respond(Failure{cancelled.error()});
             respond(json::value(nullptr));
         }},
        {"open_url",
         [](HostBridge&, const json::object& args, const Respond& respond) {
             // The answer waits for the outcome of the opener, so a failure to open the address
             // reaches the page as an error.
             open_url(std::string(args.at("url").as_string()), [respond](const Result<bool>& opened) {
                 if (!opened) return respond(Failure{opened.error()});
                 respond(json::value(nullptr));
             });
         }},
        {"show",
         [](HostBridge& self, const json::object&, const Respond& respond) {
             gtk_widget_show(GTK_WIDGET(self.window_));
             respond(json::value(nullptr));
         }},
        {"unminimize",
         [](HostBridge& self, const json::object&, const Respond& respond) {
             gtk_window_deiconify(self.window_);
             respond(json::value(nullptr));
         }},
        {"set_focus",
         [](HostBridge& self, const json::object&, const Respond& respond) {
             gtk_window_present(self.window_);
             respond(json::value(nullptr));
         }},
        {"listen",
         [](HostBridge& self, const json::object& args, const Respond& respond) {
             auto id = handle_of(args, "id");
             auto* event = args.if_contains("event");
             if (!id || !event || !event->is_string()) return respond(Failure{"Invalid subscription"});
             // Listening again with an id already in use replaces its event instead of adding a
             // second subscription.
             self.subscriptions_[static_cast<std::int64_t>(*id)] = std::string(event->as_string());
             respond(json::value(nullptr));
         }},
        {"unlisten",
         [](HostBridge& self, const json::object& args, const Respond& respond) {
             auto id = handle_of(args, "id");
             // An unknown or malformed id is not an error here, so the page can unsubscribe twice
             // without harm.
             if (id) self.subscriptions_.erase(static_cast<std::int64_t>(*id));
             respond(json::value(nullptr));
         }},
    };
    return table;
}

std::vector<std::string_view> HostBridge::operation_names() {
    // These two are added by hand because they have no entry in the table: fetch arrives over the
    // custom scheme and body reads over the body channel.
    std::vector<std::string_view> names{fetch_operation, read_body_operation};
    for (const auto& [name, operation] : operations()) names.push_back(name);
    return names;
}

void HostBridge::dispatch(std::string_view op, const json::object& args, const Respond& respond) {
    const auto found = operations().find(op);
    // Reached by names that the allow-list admits but that are not called by message, such as
    // "fetch_read_body".
    if (found == operations().end()) return respond(Failure{"Unknown operation " + std::string(op)});
    found->second(*this, args, respond);
}

void HostBridge::handle_channel(WebKitURISchemeRequest* request, std::string_view op) {
    if (op == fetch_operation) return create_request(request);
    fail(request, 404, "Unknown operation " + std::string(op));
}

// `fetch` arrives as a POST whose body is the request's bytes, so they never pass through JSON.
void HostBridge::create_request(WebKitURISchemeRequest* request) {
    // A missing parameter becomes an empty text, which does not parse, so it ends in the same 400
    // as a malformed one.
    auto text = query_value(request, "clientConfig");
    auto config = client_config(text.value_or(""));
    if (!config) return fail(request, 400, config.error());
    // Checked before the body is read, so a refused request is never buffered.
    if (auto refusal = capability_.check(origin(), fetch_operation, config.value().url))
        return fail(request, 403, *refusal);
    // Last step of both paths, with and without a body. The request is a parameter because the
    // upload path gets here after this method has returned and passes the reference it has kept.
    auto created = [this](WebKitURISchemeRequest* request, ClientConfig config) {
        const auto handle = fetch_.create(std::move(config));
        finish(request, 200, "application/json", json::serialize(json::object{{"rid", handle}}));
    };
    GInputStream* body = config.value().data ? webkit_uri_scheme_request_get_http_body(request) : nullptr;
    // Without a body the request is created at once. If one was announced but WebKit has no stream
    // for it, data stays the empty string, so an empty body is sent.
    if (!body) return created(request, std::move(config.value()));
    // Everything the completion callback needs once this method's locals are gone. It holds one
    // reference each to request, source and sink, and the callback releases them on success and
    // failure alike.
    struct Upload {
        WebKitURISchemeRequest* request;
        ClientConfig config;
        GInputStream* source;
        GOutputStream* sink;
        decltype(created) done;
    };
    auto* upload = new Upload{WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request)), std::move(config.value()), body,
                              g_memory_output_stream_new_resizable(), created};
    // Copies the body into memory without blocking the UI thread. Closing the target is required,
    // because the bytes can be stolen only from a closed memory stream.
    g_output_stream_splice_async(
        upload->sink, body,
        GOutputStreamSpliceFlags(G_OUTPUT_STREAM_SPLICE_CLOSE_SOURCE | G_OUTPUT_STREAM_SPLICE_CLOSE_TARGET),
        G_PRIORITY_DEFAULT, nullptr,
        [](GObject* sink, GAsyncResult* result, gpointer data) {
            // Takes over the Upload allocated above, so it is freed however the callback ends.
            std::unique_ptr<Upload> upload(static_cast<Upload*>(data));
            GError* error = nullptr;
            if (g_output_stream_splice_finish(G_OUTPUT_STREAM(sink), result, &error) < 0) {
                fail(upload->request, 400, std::string("Could not read the request body: ") + error->message);
                g_error_free(error);
            } else {
                GBytes* bytes = g_memory_output_stream_steal_as_bytes(G_MEMORY_OUTPUT_STREAM(sink));
                gsize size = 0;
                const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
                // The data pointer may be null for an empty body, and a std::string must not be
                // built from null. Passing the size keeps zero bytes inside binary data.
                upload->config.data = std::string(data ? data : "", size);
                g_bytes_unref(bytes);
                upload->done(upload->request, std::move(upload->config));
            }
            g_object_unref(upload->sink);
            g_object_unref(upload->source);
            g_object_unref(upload->request);
        },
        upload);
}

}  // namespace corvane::host
