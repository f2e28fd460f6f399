/*
 * Runs a libsoup server on a thread of its own, with a private GLib main context, so tests can
 * make real HTTP or HTTPS requests to it. The constructor starts the thread and blocks until it
 * reports a port; requests then reach `handle`, which picks a reply by path. Delayed and piecewise
 * replies pause the message and continue from timers on the same context, so handlers need no
 * locks. The destructor ends the loop and joins the thread before releasing the GLib objects both
 * threads use.
 */
#include "support/test_http_server.hpp"

#include <libsoup/soup.h>

#include <future>
#include <stdexcept>
#include <string_view>

namespace corvane::host::testing {
namespace {

// The table is null when the URL has no query string, so that case and a missing name both give
// the fallback. Text that is present but not a number gives 0 through atoi, not the fallback.
int query_int(GHashTable* query, const char* name, int fallback) {
    const char* value = query ? static_cast<const char*>(g_hash_table_lookup(query, name)) : nullptr;
    return value ? std::atoi(value) : fallback;
}

void respond(SoupServerMessage* msg, int status, std::string_view body, const char* type = "text/plain") {
    soup_server_message_set_status(msg, status, nullptr);
    // The body is copied because callers pass views of temporaries, such as the built "status 404"
    // string, that are gone before libsoup writes the reply.
    soup_server_message_set_response(msg, type, SOUP_MEMORY_COPY, body.data(), body.size());
}

void echo(SoupServerMessage* msg) {
    auto* request = soup_server_message_get_request_headers(msg);
    auto* response = soup_server_message_get_response_headers(msg);
    auto describe = [&](const char* header, const char* name) {
        const char* value = soup_message_headers_get_one(request, name);
        // A header the client did not send is reported as "(none)", which keeps it distinct from
        // one sent with an empty value.
        soup_message_headers_append(response, header, value ? value : "(none)");
    };
    soup_message_headers_append(response, "x-echo-method", soup_server_message_get_method(msg));
    describe("x-echo-content-type", "Content-Type");
    describe("x-echo-expect", "Expect");
    describe("x-echo-custom", "X-Custom");
    GBytes* body = soup_message_body_flatten(soup_server_message_get_request_body(msg));
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(body, &size));
    // An empty body can come back as a null pointer with size 0, hence the substitute. The reply
    // takes its copy before the bytes are released below.
    respond(msg, 200, std::string_view(data ? data : "", size), "application/octet-stream");
    g_bytes_unref(body);
}

// Runs `step` on the server's context after `delay` ms, with a reference on the message.
template <class Step>
void later(SoupServerMessage* msg, int delay, Step step) {
    struct Pending {
        SoupServerMessage* msg;
        Step step;
    };
    // The reference keeps the message alive until the timer's destroy callback drops it, even if
    // the client disconnects first. That callback also frees the step.
    auto* pending = new Pending{SOUP_SERVER_MESSAGE(g_object_ref(msg)), std::move(step)};
    GSource* source = g_timeout_source_new(static_cast<guint>(delay));
    g_source_set_callback(
        source,
        [](gpointer data) -> gboolean {
            auto* p = static_cast<Pending*>(data);
            p->step(p->msg);
            return G_SOURCE_REMOVE;
        },
        pending,
        [](gpointer data) {
            auto* p = static_cast<Pending*>(data);
            g_object_unref(p->msg);
            delete p;
        });
    // The default context here is the one the server thread pushed, so the step runs on that
    // thread. This must therefore be called from a handler or from another step.
    g_source_attach(source, g_main_context_get_thread_default());
    g_source_unref(source);
}

// Sends one piece and schedules the next, carrying the state in its arguments. With count 3 and
// delay 50, pieces 0, 1 and 2 go out at about 0, 50 and 100 ms, and index 2 also completes the
// body because 2 + 1 == 3.
void chunk(SoupServerMessage* msg, int index, int count, int delay) {
    auto* body = soup_server_message_get_response_body(msg);
    const std::string piece = "piece-" + std::to_string(index) + ";";
    soup_message_body_append(body, SOUP_MEMORY_COPY, piece.data(), piece.size());
    if (index + 1 == count) soup_message_body_complete(body);
    // Needed after every append: libsoup stops writing once it runs out of chunks and does not
    // notice new ones by itself.
    soup_server_message_unpause(msg);
    if (index + 1 < count) later(msg, delay, [=](SoupServerMessage* m) { chunk(m, index + 1, count, delay); });
}

void handle(SoupServer*, SoupServerMessage* msg, const char* path_text, GHashTable* query, gpointer) {
    const std::string_view path(path_text);
    auto* headers = soup_server_message_get_response_headers(msg);
    if (path == "/echo") {
        echo(msg);
    } else if (path == "/status") {
        const int code = query_int(query, "code", 200);
        respond(msg, code, "status " + std::to_string(code));
    } else if (path == "/chunked") {
        soup_server_message_set_status(msg, 200, nullptr);
        soup_message_headers_set_encoding(headers, SOUP_ENCODING_CHUNKED);
        // Without the pause libsoup would go on to send the reply as soon as the handler returns;
        // `chunk` unpauses once there is a piece to write.
        soup_server_message_pause(msg);
        chunk(msg, 0, query_int(query, "count", 3), query_int(query, "delay", 50));
    } else if (path == "/slow-head") {
        soup_server_message_pause(msg);
        later(msg, query_int(query, "delay", 1000), [](SoupServerMessage* m) {
            echo(m);
            soup_server_message_unpause(m);
        });
    } else if (path == "/stall-body") {
        soup_server_message_set_status(msg, 200, nullptr);
        soup_message_headers_set_encoding(headers, SOUP_ENCODING_CHUNKED);
        // The body is never marked complete, so the client gets these 6 bytes and keeps waiting
        // for more. The literal outlives the message, so no copy is needed.
        soup_message_body_append(soup_server_message_get_response_body(msg), SOUP_MEMORY_STATIC, "first;", 6);
    } else if (path == "/big") {
        const auto size = static_cast<std::size_t>(query_int(query, "bytes", 1024));
        // g_malloc(0) returns null, so an empty body still allocates one byte. SOUP_MEMORY_TAKE
        // hands the buffer to libsoup, which releases it with g_free, so it must come from GLib's
        // allocator.
        auto* data = static_cast<char*>(g_malloc(size ? size : 1));
        for (std::size_t i = 0; i < size; ++i) data[i] = big_body_byte(i);
        soup_server_message_set_status(msg, 200, nullptr);
        soup_server_message_set_response(msg, "application/octet-stream", SOUP_MEMORY_TAKE, data, size);
    } else if (path == "/redirect") {
        soup_server_message_set_redirect(msg, 302, "/echo");
    } else if (path == "/repeated-header") {
        soup_message_headers_append(headers, "x-many", "one");
        soup_message_headers_append(headers, "x-many", "two");
        soup_message_headers_append(headers, "set-cookie", "a=1");
        soup_message_headers_append(headers, "set-cookie", "b=2");
        respond(msg, 200, "ok");
    } else {
        respond(msg, 404, "not found");
    }
}

}  // namespace

// Lets a test compute the expected byte at any offset without keeping a copy: 0 gives 'a', 25
// gives 'z' and 26 gives 'a' again.
char big_body_byte(std::size_t index) {
    return static_cast<char>('a' + index % 26);
}

// `tls_` reads the member, since the parameter has been moved from by then. This relies on
// `certificate_file_` being declared before `tls_` in the class.
TestHttpServer::TestHttpServer(std::string certificate_file, std::string key_file)
    : certificate_file_(std::move(certificate_file)), key_file_(std::move(key_file)), tls_(!certificate_file_.empty()) {
    std::promise<int> listening;
    auto port = listening.get_future();
    context_ = g_main_context_new();
    loop_ = g_main_loop_new(context_, FALSE);
    thread_ = std::thread([this, &listening] {
        // Must come before the server is created, because libsoup attaches its listening sockets
        // to the thread's default context.
        g_main_context_push_thread_default(context_);
        GError* error = nullptr;
        SoupServer* server = nullptr;
        if (tls_) {
            GTlsCertificate* certificate =
                g_tls_certificate_new_from_files(certificate_file_.c_str(), key_file_.c_str(), &error);
            if (certificate) {
                server = soup_server_new("tls-certificate", certificate, nullptr);
                g_object_unref(certificate);
            }
        } else {
            server = soup_server_new(nullptr, nullptr);
        }
        if (server) {
            soup_server_add_handler(server, nullptr, handle, nullptr, nullptr);
            // Port 0 lets the system pick a free port, so several servers can run at once.
            soup_server_listen_local(server, 0, tls_ ? SOUP_SERVER_LISTEN_HTTPS : SoupServerListenOptions(0), &error);
        }
        int bound = 0;
        // Covers both a certificate that failed to load, where `server` is still null, and a
        // failed listen. Either leaves `bound` at 0, which tells the constructor to throw.
        if (!error) {
            GSList* uris = soup_server_get_uris(server);
            bound = g_uri_get_port(static_cast<GUri*>(uris->data));
            g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
        } else {
            g_error_free(error);
        }
        listening.set_value(bound);
        if (bound) g_main_loop_run(loop_);
        if (server) {
            soup_server_disconnect(server);
            g_object_unref(server);
        }
        // Runs what disconnecting left ready on the context, without blocking, before the context
        // is popped.
        while (g_main_context_iteration(context_, FALSE)) {
        }
        g_main_context_pop_thread_default(context_);
    });
    port_ = port.get();
    if (!port_) {
        // With port 0 the thread skips the loop and ends by itself. It must be joined before the
        // throw, because destroying a joinable std::thread terminates the program.
        thread_.join();
        throw std::runtime_error("test server could not listen");
    }
}

TestHttpServer::~TestHttpServer() {
    g_main_context_invoke(
        context_,
        [](gpointer loop) -> gboolean {
            g_main_loop_quit(static_cast<GMainLoop*>(loop));
            return G_SOURCE_REMOVE;
        },
        loop_);
    // The thread still iterates the context after its loop ends, so both objects may be released
    // only after the join.
    thread_.join();
    g_main_loop_unref(loop_);
    g_main_context_unref(context_);
}

std::string TestHttpServer::url(const std::string& path) const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace corvane::host::testing
