/*
 * Drives the loopback WebSocket that hands response bodies to the page, using libsoup's client in
 * the page's place. A test starts a request through the native fetch, puts the body handle into
 * the socket's address and connects; each text message then asks for one chunk. Data comes back as
 * binary messages and failures as text. Client and server both run on the main context of this one
 * thread, so waiting means turning that context, never just blocking. The tests cover a full
 * transfer, refused handshakes, error messages and cancelling by closing.
 */
#include "bridge/body_socket.hpp"

#include <gtest/gtest.h>
#include <libsoup/soup.h>

#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/test_http_server.hpp"

using corvane::host::BodySocket;
using corvane::host::ClientConfig;
using corvane::host::NativeFetch;
using corvane::host::ResponseHead;
using corvane::host::Result;
using corvane::host::testing::big_body_byte;
using corvane::host::testing::TestHttpServer;

namespace {

// Runs the main context (where the socket and its deliveries live) until `done` holds.
void run_until(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("timed out");
        // A non-blocking turn, so that `done` and the deadline are looked at again even when
        // nothing is ready; the sleep keeps an idle wait from spinning.
        if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// One page's side of the socket: what came back, in order.
struct Client {
    SoupSession* session = soup_session_new();
    // Kept after the attempt, because the HTTP status of a refused handshake can only be read from
    // here.
    SoupMessage* handshake = nullptr;
    // Stays null when the handshake was refused, which is what the tests of refusals look for.
    SoupWebsocketConnection* connection = nullptr;
    bool connecting = true;
    bool closed = false;
    std::vector<std::string> binary;
    std::vector<std::string> text;

    Client(const std::string& url, const char* origin) {
        // The constructor returns only when the handshake has been decided either way. The
        // callbacks hold `this`, so a Client must stay at its address for its whole life.
        handshake = soup_message_new("GET", url.c_str());
        soup_session_websocket_connect_async(
            session, handshake, origin, nullptr, G_PRIORITY_DEFAULT, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                auto& client = *static_cast<Client*>(data);
                client.connecting = false;
                // The error is not asked for: a refusal shows as a null connection, and its reason
                // as the status of `handshake`.
                client.connection = soup_session_websocket_connect_finish(SOUP_SESSION(source), result, nullptr);
                if (!client.connection) return;
                // Zero lifts libsoup's limit on the size of an incoming message; a message above
                // the limit would end the connection.
                soup_websocket_connection_set_max_incoming_payload_size(client.connection, 0);  // as web views do
                g_signal_connect(
                    client.connection, "message",
                    G_CALLBACK(+[](SoupWebsocketConnection*, gint type, GBytes* message, gpointer data) {
                        auto& client = *static_cast<Client*>(data);
                        gsize size = 0;
                        // The bytes belong to the message and are only lent to this handler, so
                        // they are copied into a string. The length is passed along because a
                        // chunk may contain zero bytes.
                        const auto* bytes = static_cast<const char*>(g_bytes_get_data(message, &size));
                        (type == SOUP_WEBSOCKET_DATA_BINARY ? client.binary : client.text).emplace_back(bytes, size);
                    }),
                    &client);
                g_signal_connect(client.connection, "closed", G_CALLBACK(+[](SoupWebsocketConnection*, gpointer data) {
                                     static_cast<Client*>(data)->closed = true;
                                 }),
                                 &client);
            },
            this);
        run_until([this] { return !connecting; });
    }
    ~Client() {
        if (connection) {
            // Comes before the unref, since the connection may outlive this reference and a late
            // signal would then reach a destroyed Client.
            g_signal_handlers_disconnect_by_data(connection, this);
            g_object_unref(connection);
        }
        g_object_unref(handshake);
        g_object_unref(session);
    }

    void read() { soup_websocket_connection_send_text(connection, "read"); }
    unsigned status() const { return soup_message_get_status(handshake); }
};

class BodySocketTest : public ::testing::Test {
protected:
    TestHttpServer server;
    NativeFetch fetch;
    std::optional<std::string> refusal;
    // Declared after `fetch` and `refusal`, so it is destroyed before them. The lambda reads
    // `refusal` when called, which lets one test switch between refusing and allowing.
    BodySocket socket{fetch, [this] { return refusal; }};

    // A sent request whose body waits to be read; its body handle.
    std::uint64_t body_of(const std::string& path) {
        ClientConfig config;
        config.method = "GET";
        config.url = server.url(path);
        // The main context stands still during the wait below, so the answer has to come from
        // another thread. Shared ownership keeps the promise valid if the answer arrives after the
        // timeout.
        auto promise = std::make_shared<std::promise<Result<ResponseHead>>>();
        auto future = promise->get_future();
        fetch.send(fetch.create(config), [promise](Result<ResponseHead> head) { promise->set_value(std::move(head)); });
        if (future.wait_for(std::chrono::seconds(30)) != std::future_status::ready) throw std::runtime_error("no head");
        auto head = future.get();
        if (!head) throw std::runtime_error(head.error());
        return head.value().rid;
    }

    std::string url_for(std::uint64_t rid) const { return socket.url() + "?rid=" + std::to_string(rid); }
};

TEST_F(BodySocketTest, ListensOnLoopbackWithASecretPath) {
    const std::string prefix = "ws://127.0.0.1:";
    ASSERT_EQ(socket.url().rfind(prefix, 0), 0u) << socket.url();
    const auto path = socket.url().substr(socket.url().find('/', prefix.size()));
    // 1 + 64 + 16, so 81 characters in all: the slash, the secret and the operation's name with
    // its own slash.
    EXPECT_EQ(path.size(), std::string("/").size() + 64 + std::string("/fetch_read_body").size()) << path;
    BodySocket other(fetch, [] { return std::nullopt; });
    EXPECT_NE(other.url().substr(other.url().find('/', prefix.size())), path) << "each socket makes its own secret";
}

TEST_F(BodySocketTest, SendsTheBodyInChunksAskedForAheadThenCloses) {
    constexpr std::size_t size = 3 * NativeFetch::max_chunk + 12345;
    Client client(url_for(body_of("/big?bytes=" + std::to_string(size))), BodySocket::app_origin);
    ASSERT_NE(client.connection, nullptr) << "handshake status " << client.status();
    for (int i = 0; i < 3; ++i) client.read();
    std::size_t asked = 3;
    run_until([&] {
        // Tops the outstanding reads up to three: after two binary messages `asked` rises to five.
        // Reads are thus always waiting when the next chunk is ready.
        while (asked < client.binary.size() + 3) {
            client.read();
            ++asked;
        }
        return client.closed;
    });
    ASSERT_TRUE(client.text.empty()) << client.text.front();
    ASSERT_FALSE(client.binary.empty());
    // The end arrives as a message of its own with nothing but the marker byte, which is why the
    // loop below stops one message short.
    EXPECT_EQ(client.binary.back(), std::string(1, corvane::host::chunk_end_of_body));
    std::string body;
    for (std::size_t i = 0; i + 1 < client.binary.size(); ++i) {
        const auto& chunk = client.binary[i];
        ASSERT_EQ(chunk.back(), corvane::host::chunk_has_data);
        ASSERT_LE(chunk.size() - 1, NativeFetch::max_chunk);
        body.append(chunk, 0, chunk.size() - 1);
    }
    ASSERT_EQ(body.size(), size);
    // Samples every 4099th byte; the exact size check above covers lost or doubled data between
    // the samples.
    for (std::size_t i = 0; i < size; i += 4099) ASSERT_EQ(body[i], big_body_byte(i)) << "at " << i;
}

TEST_F(BodySocketTest, RefusesHandshakesWithoutTheSecretOrFromAnotherOrigin) {
    const auto rid = body_of("/big?bytes=10");
    const std::string url = url_for(rid);
    const std::string base = url.substr(0, url.find('/', std::string("ws://").size()));
    struct Case {
        const char* what;
        std::string url;
        const char* origin;
        // A wrong path gives 404 and a wrong or absent origin 403, so the two checks can be told
        // apart.
        unsigned status;
    } cases[] = {
        {"no secret", base + "/fetch_read_body?rid=" + std::to_string(rid), BodySocket::app_origin, 404},
        {"a wrong secret", base + "/" + std::string(64, 'a') + "/fetch_read_body?rid=" + std::to_string(rid),
         BodySocket::app_origin, 404},
        {"another origin", url, "http://127.0.0.1:8080", 403},
        {"a look-alike origin", url, "corvane://app.example", 403},
        {"no origin", url, nullptr, 403},
    };
    for (const auto& test : cases) {
        Client client(test.url, test.origin);
        EXPECT_EQ(client.connection, nullptr) << test.what;
        EXPECT_EQ(client.status(), test.status) << test.what;
    }
    // The body is still there for the page.
    Client page(url, BodySocket::app_origin);
    ASSERT_NE(page.connection, nullptr);
    page.read();
    run_until([&] { return !page.binary.empty(); });
    EXPECT_EQ(page.binary.front(), std::string("abcdefghij") + corvane::host::chunk_has_data);
}

TEST_F(BodySocketTest, AnswersRefusalsAndBadHandlesWithTheMessageThenCloses) {
    const auto rid = body_of("/big?bytes=10");
    struct Case {
        const char* what;
        std::optional<std::string> refusal;
        std::string url;
        std::string message;
    } cases[] = {
        {"refused by the allow-list", "Operation fetch_read_body is not allowed", url_for(rid),
         "Operation fetch_read_body is not allowed"},
        {"no body handle", std::nullopt, socket.url(), "Invalid body handle"},
        {"an unknown body handle", std::nullopt, url_for(rid + 1000), "Unknown body handle"},
    };
    for (const auto& test : cases) {
        refusal = test.refusal;
        Client client(test.url, BodySocket::app_origin);
        // The handshake succeeds even in these cases, since secret and origin are right; the
        // failure arrives as a message once the page asks for a chunk.
        ASSERT_NE(client.connection, nullptr) << test.what;
        client.read();
        run_until([&] { return client.closed; });
        EXPECT_TRUE(client.binary.empty()) << test.what;
        ASSERT_EQ(client.text.size(), 1u) << test.what;
        EXPECT_EQ(client.text.front(), test.message) << test.what;
    }
}

TEST_F(BodySocketTest, ClosingBeforeTheEndCancelsTheBody) {
    const auto rid = body_of("/stall-body");
    {
        Client client(url_for(rid), BodySocket::app_origin);
        ASSERT_NE(client.connection, nullptr);
        client.read();
        // The first chunk shows that the transfer is under way, so the close comes in the middle
        // of the body.
        run_until([&] { return !client.binary.empty(); });
        soup_websocket_connection_close(client.connection, SOUP_WEBSOCKET_CLOSE_NORMAL, nullptr);
        // Waits for the closing handshake to finish before the Client and its connection go.
        run_until([&] { return client.closed; });
    }
    // Without the cancel this read of a stalled body would wait for ever; with it, it fails at
    // once, or as soon as the socket's close has reached the transfer.
    auto promise = std::make_shared<std::promise<Result<std::string>>>();
    auto future = promise->get_future();
    fetch.read_body(rid, [promise](Result<std::string> chunk) { promise->set_value(std::move(chunk)); });
    // Runs the context instead of blocking on the future, so that whatever the socket still has to
    // do after the close can happen.
    run_until([&] { return future.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; });
    auto chunk = future.get();
    ASSERT_FALSE(chunk) << "the body went on";
    // Either the handle was already removed, or the read had begun and was cancelled.
    EXPECT_TRUE(chunk.error() == "Unknown body handle" || chunk.error() == corvane::host::request_cancelled)
        << chunk.error();
}

}  // namespace
