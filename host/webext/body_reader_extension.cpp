// Loaded by WebKit into the web process. Gives the app page a function that reads a whole
// response body from the program over a socket pair the program hands to this process alone:
// the chunks are read straight into the one typed array the page gets, so a body crosses with
// large reads and no copy in the page, instead of through WebKit's network and web processes in
// small pieces.
//
// The page calls __CORVANE_BODY_READER__(rid, expectedSize, resolve, reject) (the bridge script
// takes it off the window); resolve gets the body as a Uint8Array, reject the failure's message.
#include <glib-unix.h>
#include <sys/socket.h>
#include <unistd.h>
#include <webkit2/webkit-web-extension.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bridge/body_frames.hpp"
#include "common/app_origin.hpp"
#include "fetch/native_fetch.hpp"

namespace {

using namespace corvane::host::body_frames;

using corvane::host::app_prefix;
// Chunks asked for ahead, so the program always has a read to answer.
constexpr unsigned read_ahead = 8;
// A body of unknown size starts in an array this large and doubles from there.
constexpr std::size_t first_capacity = 64 * 1024;

// One body being read: the page's callbacks and the array it fills.
struct Body {
    JSCValue* resolve = nullptr;
    JSCValue* reject = nullptr;
    JSCValue* array = nullptr;
    guint8* data = nullptr;
    std::size_t capacity = 0;
    std::size_t size = 0;

    Body(JSCValue* resolve, JSCValue* reject)
        : resolve(JSC_VALUE(g_object_ref(resolve))), reject(JSC_VALUE(g_object_ref(reject))) {}
    Body(Body&& other) noexcept
        : resolve(std::exchange(other.resolve, nullptr)),
          reject(std::exchange(other.reject, nullptr)),
          array(std::exchange(other.array, nullptr)),
          data(other.data),
          capacity(other.capacity),
          size(other.size) {}
    Body(const Body&) = delete;
    ~Body() {
        if (resolve) g_object_unref(resolve);
        if (reject) g_object_unref(reject);
        if (array) g_object_unref(array);
    }

    // Room for `more` bytes. The memory must be WebKit's own: the web process may not give the
    // page memory from elsewhere.
    bool reserve(std::size_t more) {
        if (size + more <= capacity) return true;
        const std::size_t wanted = std::max({size + more, capacity * 2, first_capacity});
        JSCValue* grown = jsc_value_new_typed_array(jsc_value_get_context(resolve), JSC_TYPED_ARRAY_UINT8, wanted);
        gsize length = 0;
        auto* bytes = grown ? static_cast<guint8*>(jsc_value_typed_array_get_data(grown, &length)) : nullptr;
        if (!bytes || length != wanted) {
            if (grown) g_object_unref(grown);
            return false;
        }
        if (size) std::memcpy(bytes, data, size);
        if (array) g_object_unref(array);
        array = grown;
        data = bytes;
        capacity = wanted;
        return true;
    }

    static void call(JSCValue* function, JSCValue* argument) {
        JSCValue* returned = jsc_value_function_call(function, JSC_TYPE_VALUE, argument, G_TYPE_NONE);
        if (returned) g_object_unref(returned);
    }

    void succeed() {
        if (!array) array = jsc_value_new_typed_array(jsc_value_get_context(resolve), JSC_TYPED_ARRAY_UINT8, 0);
        JSCValue* view = array;
        if (size < capacity) {
            JSCValue* buffer = jsc_value_typed_array_get_buffer(array);
            view = jsc_value_new_typed_array_with_buffer(buffer, JSC_TYPED_ARRAY_UINT8, 0, static_cast<gssize>(size));
            g_object_unref(buffer);
        }
        call(resolve, view);
        if (view != array) g_object_unref(view);
    }

    void fail(const std::string& message) {
        JSCValue* text = jsc_value_new_string(jsc_value_get_context(reject), message.c_str());
        call(reject, text);
        g_object_unref(text);
    }
};

// One per web page: the socket to the program, the bodies being read, and the frame coming in.
struct Reader {
    WebKitWebPage* page = nullptr;
    int fd = -1;
    guint watch = 0;
    GCancellable* connecting = nullptr;  // while the program is asked for the socket
    std::vector<std::uint64_t> waiting;  // bodies asked for before the socket arrived
    std::unordered_map<std::uint64_t, Body> bodies;

    // The frame being received: its data goes into the body's array at `target`; the rest (the
    // flag byte, a failure's message, or a frame for a body nobody reads any more) into `tail`.
    unsigned char header[header_size];
    std::size_t header_got = 0;
    Header head{};
    guint8* target = nullptr;
    std::size_t target_size = 0;
    std::string tail;
    std::size_t payload_got = 0;

    ~Reader() { drop(); }

    // The document that asked for these bodies is gone, and its scripts with it: nobody to tell.
    void drop() {
        // A socket asked for by the old document may belong to a channel the program has closed since.
        if (connecting) {
            g_cancellable_cancel(connecting);
            g_object_unref(connecting);
            connecting = nullptr;
        }
        if (watch) g_source_remove(watch);
        watch = 0;
        if (fd >= 0) close(fd);
        fd = -1;
        header_got = payload_got = 0;
        waiting.clear();
        bodies.clear();
    }

    void fail_all(const std::string& message) {
        auto failed = std::move(bodies);
        drop();
        for (auto& [rid, body] : failed) body.fail(message);
    }

    void ask(std::uint64_t rid, unsigned count) {
        unsigned char frame[read_request_size * read_ahead];
        for (unsigned i = 0; i < count; ++i) encode_read_request(rid, frame + i * read_request_size);
        const auto size = static_cast<ssize_t>(count * read_request_size);
        // A few bytes into a socket whose other end keeps reading it: a short write means it is gone.
        if (send(fd, frame, static_cast<std::size_t>(size), MSG_NOSIGNAL) != size) fail_all("The body channel closed");
    }

    void read_body(std::uint64_t rid, std::size_t expected, JSCValue* resolve, JSCValue* reject) {
        Body body(resolve, reject);
        if (bodies.contains(rid)) return body.fail("The body has already been read");
        if (expected && !body.reserve(expected)) return body.fail("Not enough memory for the response body");
        bodies.emplace(rid, std::move(body));
        if (fd >= 0) return ask(rid, read_ahead);
        waiting.push_back(rid);
        if (!connecting) connect();
    }

    void connect() {
        connecting = g_cancellable_new();
        WebKitUserMessage* message = webkit_user_message_new(channel_message, nullptr);
        webkit_web_page_send_message_to_view(
            page, message, connecting,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                GError* error = nullptr;
                WebKitUserMessage* reply =
                    webkit_web_page_send_message_to_view_finish(WEBKIT_WEB_PAGE(source), result, &error);
                // Cancelled: the reader may be gone with its page.
                if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
                    if (reply) g_object_unref(reply);
                    return g_error_free(error);
                }
                auto* self = static_cast<Reader*>(data);
                g_clear_object(&self->connecting);
                GUnixFDList* fds = reply ? webkit_user_message_get_fd_list(reply) : nullptr;
                const int fd = fds && g_unix_fd_list_get_length(fds) == 1 ? g_unix_fd_list_get(fds, 0, nullptr) : -1;
                // Without a socket the reply carries the program's refusal.
                GVariant* text = reply ? webkit_user_message_get_parameters(reply) : nullptr;
                const std::string refusal = text && g_variant_is_of_type(text, G_VARIANT_TYPE_STRING)
                                                ? g_variant_get_string(text, nullptr)
                                            : error ? error->message
                                                    : "The program gave no body channel";
                if (reply) g_object_unref(reply);
                if (error) g_error_free(error);
                if (fd < 0) return self->fail_all(refusal);
                self->attach(fd);
            },
            this);
    }

    void attach(int socket) {
        fd = socket;
        g_unix_set_fd_nonblocking(fd, TRUE, nullptr);
        int size = socket_buffer_size;
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
        watch = g_unix_fd_add(
            fd, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR),
            [](gint, GIOCondition, gpointer data) -> gboolean {
                auto* self = static_cast<Reader*>(data);
                if (self->receive()) return G_SOURCE_CONTINUE;
                self->watch = 0;
                self->fail_all("The body channel closed");
                return G_SOURCE_REMOVE;
            },
            this);
        const auto asked = std::move(waiting);
        waiting.clear();
        for (auto rid : asked) {
            if (fd >= 0 && bodies.contains(rid)) ask(rid, read_ahead);
        }
    }

    // Reads until the socket is empty; false when it closed or went out of step.
    bool receive() {
        while (fd >= 0) {
            ssize_t got;
            if (header_got < header_size) {
                got = recv(fd, header + header_got, header_size - header_got, 0);
            } else if (payload_got < target_size) {
                got = recv(fd, target + payload_got, target_size - payload_got, 0);
            } else {
                const std::size_t offset = payload_got - target_size;
                got = recv(fd, tail.data() + offset, tail.size() - offset, 0);
            }
            if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
            if (got == 0) return false;
            if (header_got < header_size) {
                header_got += static_cast<std::size_t>(got);
                if (header_got == header_size && !prepare()) return false;
            } else {
                payload_got += static_cast<std::size_t>(got);
            }
            if (header_got == header_size && payload_got == head.size) complete();
        }
        return false;
    }

    bool prepare() {
        head = decode_header(header);
        if (head.size > max_payload) return false;
        payload_got = 0;
        target = nullptr;
        target_size = 0;
        auto found = bodies.find(head.rid);
        if (head.kind == kind_chunk && head.size > 0 && found != bodies.end()) {
            if (!found->second.reserve(head.size - 1)) {
                found->second.fail("Not enough memory for the response body");
                bodies.erase(found);
            } else {
                target = found->second.data + found->second.size;
                target_size = head.size - 1;
            }
        }
        tail.resize(head.size - target_size);
        return true;
    }

    void complete() {
        header_got = payload_got = 0;
        auto found = bodies.find(head.rid);
        if (found == bodies.end()) return;  // already failed or finished
        Body& body = found->second;
        const bool chunk = head.kind == kind_chunk && tail.size() == 1;
        if (!chunk) {
            const std::string message = head.kind == kind_failure ? tail : "The body channel sent a broken frame";
            auto failed = std::move(body);
            bodies.erase(found);
            return failed.fail(message);
        }
        if (tail[0] != corvane::host::chunk_end_of_body) {
            body.size += target_size;
            return ask(head.rid, 1);
        }
        auto finished = std::move(body);
        bodies.erase(found);
        finished.succeed();
    }
};

void read_body(double rid, double expected, JSCValue* resolve, JSCValue* reject, gpointer data) {
    if (!jsc_value_is_function(resolve) || !jsc_value_is_function(reject)) return;
    const bool whole = rid >= 1 && rid == static_cast<double>(static_cast<std::uint64_t>(rid)) && expected >= 0 &&
                       expected <= static_cast<double>(1ull << 32) &&
                       expected == static_cast<double>(static_cast<std::size_t>(expected));
    if (!whole) return Body(resolve, reject).fail("Invalid body handle");
    static_cast<Reader*>(data)->read_body(static_cast<std::uint64_t>(rid), static_cast<std::size_t>(expected), resolve,
                                          reject);
}

void window_object_cleared(WebKitScriptWorld* world, WebKitWebPage* page, WebKitFrame* frame, gpointer) {
    auto* reader = static_cast<Reader*>(g_object_get_data(G_OBJECT(page), "corvane-body-reader"));
    if (!reader || !webkit_frame_is_main_frame(frame)) return;
    // A new document; the program closes its end of the channel too.
    reader->drop();
    const char* uri = webkit_frame_get_uri(frame);
    if (!uri || !std::string_view(uri).starts_with(app_prefix)) return;
    JSCContext* context = webkit_frame_get_js_context_for_script_world(frame, world);
    JSCValue* function =
        jsc_value_new_function(context, "readBody", G_CALLBACK(read_body), reader, nullptr, G_TYPE_NONE, 4,
                               G_TYPE_DOUBLE, G_TYPE_DOUBLE, JSC_TYPE_VALUE, JSC_TYPE_VALUE);
    JSCValue* global = jsc_context_get_global_object(context);
    jsc_value_object_define_property_data(global, "__CORVANE_BODY_READER__", JSC_VALUE_PROPERTY_CONFIGURABLE, function);
    g_object_unref(global);
    g_object_unref(function);
    g_object_unref(context);
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension* extension) {
    g_signal_connect(extension, "page-created", G_CALLBACK(+[](WebKitWebExtension*, WebKitWebPage* page, gpointer) {
                         auto* reader = new Reader;
                         reader->page = page;
                         g_object_set_data_full(G_OBJECT(page), "corvane-body-reader", reader,
                                                [](gpointer data) { delete static_cast<Reader*>(data); });
                     }),
                     nullptr);
    g_signal_connect(webkit_script_world_get_default(), "window-object-cleared", G_CALLBACK(window_object_cleared),
                     nullptr);
}
