/*
 * Serves response bodies to the page over a WebSocket server on the loopback address, with one
 * Stream per connection. The constructor opens the server and builds url_; a handshake on that
 * path then reaches accept(), which ties a Stream to the connection and checks that it may read.
 * Each "read" message raises wanted, pump() asks the transfer for one chunk, and deliver() sends
 * it and pumps again. When the connection closes, its "closed" signal leads to forget(), which
 * drops the stream from streams_.
 */
#include "bridge/body_socket.hpp"

#include <libsoup/soup.h>
#include <sys/random.h>

#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "bridge/ui_thread.hpp"

namespace corvane::host {

// streams_ holds the owning pointer; signal handlers get a bare pointer and pending callbacks a
// weak one, so erasing the entry in streams_ is what ends a stream.
struct BodySocket::Stream : std::enable_shared_from_this<Stream> {
    BodySocket* owner = nullptr;
    SoupWebsocketConnection* connection = nullptr;
    std::uint64_t rid = 0;
    unsigned wanted = 0;  // chunks asked for and not yet asked of the transfer
    bool reading = false;
    bool ended = false;  // the page has the whole body, or its failure

    ~Stream() {
        // The handlers go first: they hold a bare pointer to this stream, and the close below must
        // not lead back into it while it is being destroyed.
        g_signal_handlers_disconnect_by_data(connection, this);
        if (soup_websocket_connection_get_state(connection) == SOUP_WEBSOCKET_STATE_OPEN) {
            soup_websocket_connection_close(connection, SOUP_WEBSOCKET_CLOSE_GOING_AWAY, nullptr);
        }
        g_object_unref(connection);
    }

    bool open() const { return soup_websocket_connection_get_state(connection) == SOUP_WEBSOCKET_STATE_OPEN; }

    void fail(const std::string& message) {
        // Set even when the socket is already closed, and before the close below, because forget()
        // cancels the body of any stream that has not ended.
        ended = true;
        if (!open()) return;
        soup_websocket_connection_send_text(connection, message.c_str());
        soup_websocket_connection_close(connection, SOUP_WEBSOCKET_CLOSE_NORMAL, nullptr);
    }

    // One read of the transfer at a time; the page may ask for the next chunks ahead.
    void pump() {
        // With three quick "read" messages, the first starts a read and leaves wanted at 0, the
        // other two raise it to 2 and return here. The pump() at the end of deliver() then takes
        // them up one after the other, so chunks keep their order.
        if (reading || ended || wanted == 0) return;
        reading = true;
        --wanted;
        owner->fetch_.read_body(rid, [weak = weak_from_this()](Result<std::string> chunk) {
            run_on_ui_thread([weak, chunk = std::move(chunk)] {
                // The stream may have been dropped while the read was running; the chunk is then
                // discarded.
                if (auto stream = weak.lock()) stream->deliver(chunk);
            });
        });
    }

    void deliver(const Result<std::string>& chunk) {
        reading = false;
        if (!chunk) return fail(chunk.error());
        // The page may have closed the socket during the read, and nothing can be sent on it any
        // more.
        if (!open()) return;
        const std::string& bytes = chunk.value();
        soup_websocket_connection_send_binary(connection, bytes.data(), bytes.size());
        if (bytes.back() == chunk_end_of_body) {
            ended = true;
            soup_websocket_connection_close(connection, SOUP_WEBSOCKET_CLOSE_NORMAL, nullptr);
        }
        pump();
    }
};

namespace {

std::string random_secret() {
    unsigned char bytes[32];
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        throw std::runtime_error("no random bytes for the body socket");
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    // Two hex digits per byte, high half first: 0xa7 gives "a7", so 32 bytes become 64 characters
    // that need no escaping in a URL path.
    for (unsigned char byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

std::uint64_t rid_of(SoupServerMessage* message) {
    const char* query = g_uri_get_query(soup_server_message_get_uri(message));
    if (!query) return 0;
    GHashTable* params = g_uri_parse_params(query, -1, "&", G_URI_PARAMS_NONE, nullptr);
    if (!params) return 0;
    const auto* text = static_cast<const char*>(g_hash_table_lookup(params, "rid"));
    char* end = nullptr;
    const std::uint64_t rid = text && *text ? std::strtoull(text, &end, 10) : 0;
    // end stays null when the parameter is missing or empty, and stops at the first character that
    // is not a digit: "12" gives 12, while "12x" gives 0, which accept() refuses as an invalid
    // handle.
    const bool whole = end && *end == '\0';
    g_hash_table_unref(params);
    return whole ? rid : 0;
}

}  // namespace

BodySocket::BodySocket(NativeFetch& fetch, Authorize authorize) : fetch_(fetch), authorize_(std::move(authorize)) {
    const std::string path = "/" + random_secret() + "/fetch_read_body";
    server_ = soup_server_new("server-header", "Corvane", nullptr);
    // Compressing bodies on the UI thread only for the web view to inflate them again: off.
    soup_server_remove_websocket_extension(server_, SOUP_TYPE_WEBSOCKET_EXTENSION_DEFLATE);
    // Other paths, a wrong secret among them, find no handler and get 404; soup answers a
    // handshake from any other origin, or from none, with 403.
    soup_server_add_websocket_handler(
        server_, path.c_str(), app_origin, nullptr,
        [](SoupServer*, SoupServerMessage* message, const char*, SoupWebsocketConnection* connection, gpointer self) {
            static_cast<BodySocket*>(self)->accept(connection, rid_of(message));
        },
        this, nullptr);
    GError* error = nullptr;
    // Port 0 lets the system pick a free port, so the real number has to be read back from the
    // server before url_ can be built.
    if (!soup_server_listen_local(server_, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, &error)) {
        const std::string message = error->message;
        g_error_free(error);
        g_object_unref(server_);
        throw std::runtime_error("cannot open the body socket: " + message);
    }
    GSList* uris = soup_server_get_uris(server_);
    const int port = g_uri_get_port(static_cast<GUri*>(uris->data));
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    url_ = "ws://127.0.0.1:" + std::to_string(port) + path;
}

BodySocket::~BodySocket() {
    // Streams use owner and fetch_, so they go while this object and its server are still whole.
    streams_.clear();
    soup_server_disconnect(server_);
    g_object_unref(server_);
}

void BodySocket::close_all() {
    streams_.clear();
}

void BodySocket::accept(SoupWebsocketConnection* connection, std::uint64_t rid) {
    auto stream = std::make_shared<Stream>();
    stream->owner = this;
    stream->connection = SOUP_WEBSOCKET_CONNECTION(g_object_ref(connection));
    stream->rid = rid;
    streams_.insert(stream);
    // The page only ever sends "read".
    soup_websocket_connection_set_max_incoming_payload_size(connection, 4096);
    g_signal_connect(connection, "message",
                     G_CALLBACK(+[](SoupWebsocketConnection*, gint type, GBytes* message, gpointer data) {
                         auto& stream = *static_cast<Stream*>(data);
                         gsize size = 0;
                         const auto* text = static_cast<const char*>(g_bytes_get_data(message, &size));
                         if (type == SOUP_WEBSOCKET_DATA_TEXT && std::string_view(text, size) == "read") {
                             ++stream.wanted;
                             return stream.pump();
                         }
                         stream.fail("Unknown body socket message");
                     }),
                     stream.get());
    g_signal_connect(connection, "closed", G_CALLBACK(+[](SoupWebsocketConnection*, gpointer data) {
                         auto* stream = static_cast<Stream*>(data);
                         stream->owner->forget(stream);
                     }),
                     stream.get());
    // Checked only after the handlers are connected: the close inside fail() then reaches
    // forget(), which removes the refused stream from streams_.
    if (auto refusal = authorize_()) return stream->fail(*refusal);
    if (!rid) return stream->fail("Invalid body handle");
}

void BodySocket::forget(Stream* stream) {
    // Closed before the page had the whole body: nobody will read the rest.
    if (!stream->ended) fetch_.cancel_body(stream->rid);
    stream->ended = true;
    // Not while the connection is still telling its signal handlers about the close.
    run_on_ui_thread([weak = stream->weak_from_this()] {
        if (auto stream = weak.lock()) stream->owner->streams_.erase(stream);
    });
}

}  // namespace corvane::host
