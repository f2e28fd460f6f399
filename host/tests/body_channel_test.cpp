/*
 * Drives the socket channel that carries response bodies to the web process, with the test playing
 * the far end. A test starts a request through the native fetch to get a body handle, opens the
 * channel, sends read requests for that handle and takes the answers apart into frames. The
 * channel works on the main context, so every wait has to keep that context turning. The same
 * fetch object serves the channel and the test, which lets a test look past the channel at what
 * became of a body.
 */
#include "bridge/body_channel.hpp"

#include <glib.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bridge/body_frames.hpp"
#include "support/test_http_server.hpp"

using corvane::host::BodyChannel;
using corvane::host::ClientConfig;
using corvane::host::NativeFetch;
using corvane::host::ResponseHead;
using corvane::host::Result;
using corvane::host::testing::big_body_byte;
using corvane::host::testing::TestHttpServer;
namespace frames = corvane::host::body_frames;

namespace {

// Runs the main context (where the channel and its deliveries live) until `done` holds.
void run_until(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("timed out");
        // FALSE keeps the iteration from blocking: `done` may depend on bytes in a socket that the
        // context does not watch, so it has to be asked again even when no source fires. The short
        // sleep avoids a busy loop.
        if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

struct Frame {
    std::uint64_t rid;
    std::uint8_t kind;
    std::string payload;
};

// The web process's side of the channel: asks for chunks, and takes apart what comes back.
struct Extension {
    // Owned here and closed by the destructor; -1 means already closed. The struct must not be
    // copied, or the descriptor would be closed twice; connect() returns it without a copy.
    int fd;
    std::string received;
    std::vector<Frame> frames;
    bool closed = false;

    explicit Extension(int fd) : fd(fd) {}
    ~Extension() {
        if (fd >= 0) close(fd);
    }

    void ask(std::uint64_t rid, int count = 1) {
        for (int i = 0; i < count; ++i) {
            unsigned char request[frames::read_request_size];
            frames::encode_read_request(rid, request);
            // MSG_NOSIGNAL turns a write to a closed channel into an error for the assertion
            // instead of a SIGPIPE that ends the test program.
            ASSERT_EQ(send(fd, request, sizeof request, MSG_NOSIGNAL), static_cast<ssize_t>(sizeof request));
        }
    }

    // Takes in whatever has arrived, without waiting.
    void poll() {
        char buffer[1 << 16];
        for (;;) {
            // Zero bytes mean the other end has closed. A negative result, normally just an empty
            // socket, ends the loop without marking the channel closed.
            const ssize_t got = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got == 0) closed = true;
            if (got <= 0) break;
            received.append(buffer, static_cast<std::size_t>(got));
        }
        // Reads do not line up with frames: one may bring several frames or half of one. An
        // incomplete frame stays in `received` until a later poll brings the rest.
        while (received.size() >= frames::header_size) {
            const auto header = frames::decode_header(reinterpret_cast<const unsigned char*>(received.data()));
            if (received.size() < frames::header_size + header.size) break;
            frames.push_back({header.rid, header.kind, received.substr(frames::header_size, header.size)});
            received.erase(0, frames::header_size + header.size);
        }
    }

    void wait_for_frames(std::size_t count) {
        // `count` is the total since the connection was made, not the number of new frames.
        run_until([&] {
            poll();
            return frames.size() >= count;
        });
    }
};

class BodyChannelTest : public ::testing::Test {
protected:
    TestHttpServer server;
    NativeFetch fetch;
    std::optional<std::string> refusal;
    // Declared last so that it is destroyed first, while `fetch` and `refusal` still exist. The
    // lambda looks at `refusal` when called, so a test can change the answer between reads.
    BodyChannel channel{fetch, [this] { return refusal; }};

    // A sent request whose body waits to be read; its body handle.
    std::uint64_t body_of(const std::string& path) {
        ClientConfig config;
        config.method = "GET";
        config.url = server.url(path);
        // The wait below blocks this thread without running the main context, so the head has to
        // be delivered from another thread. The shared pointer keeps the promise alive should that
        // happen after the wait has given up.
        auto promise = std::make_shared<std::promise<Result<ResponseHead>>>();
        auto future = promise->get_future();
        fetch.send(fetch.create(config), [promise](Result<ResponseHead> head) { promise->set_value(std::move(head)); });
        if (future.wait_for(std::chrono::seconds(30)) != std::future_status::ready) throw std::runtime_error("no head");
        auto head = future.get();
        if (!head) throw std::runtime_error(head.error());
        return head.value().rid;
    }

    Extension connect() {
        auto far_end = channel.open();
        if (!far_end) throw std::runtime_error(far_end.error());
        return Extension(far_end.value());
    }
};

TEST_F(BodyChannelTest, AnswersReadsAskedForAheadWithTheChunksInOrder) {
    // Three full chunks and a remainder, so the body takes at least four data frames before the
    // one that marks its end.
    constexpr std::size_t size = 3 * NativeFetch::max_chunk + 12345;
    const auto rid = body_of("/big?bytes=" + std::to_string(size));
    auto extension = connect();
    extension.ask(rid, 3);
    std::size_t asked = 3;
    run_until([&] {
        extension.poll();
        for (const auto& frame : extension.frames) {
            if (frame.kind != frames::kind_chunk || frame.payload.back() == corvane::host::chunk_end_of_body)
                return true;
        }
        // Keeps three reads outstanding: with two frames received, `asked` grows to five.
        for (; asked < extension.frames.size() + 3; ++asked) extension.ask(rid);
        return false;
    });
    std::string body;
    for (const auto& frame : extension.frames) {
        ASSERT_EQ(frame.rid, rid);
        ASSERT_EQ(frame.kind, frames::kind_chunk) << frame.payload;
        ASSERT_LE(frame.payload.size(), frames::max_payload);
        if (frame.payload.back() == corvane::host::chunk_end_of_body) break;
        ASSERT_EQ(frame.payload.back(), corvane::host::chunk_has_data);
        // The last payload byte is the marker, not part of the body.
        body.append(frame.payload, 0, frame.payload.size() - 1);
    }
    ASSERT_EQ(body.size(), size);
    for (std::size_t i = 0; i < size; i += 4099) ASSERT_EQ(body[i], big_body_byte(i)) << "at " << i;
    // The reads asked for beyond the end are answered too, so nothing waits for ever.
    extension.wait_for_frames(asked);
    EXPECT_EQ(extension.frames.back().kind, frames::kind_failure);
}

TEST_F(BodyChannelTest, AnswersRefusalsAndUnknownHandlesWithTheMessage) {
    const auto rid = body_of("/big?bytes=10");
    struct Case {
        const char* what;
        std::optional<std::string> refusal;
        std::uint64_t rid;
        std::string message;
    } cases[] = {
        {"refused by the allow-list", "Operation fetch_read_body is not allowed", rid,
         "Operation fetch_read_body is not allowed"},
        {"an unknown body handle", std::nullopt, rid + 1000, "Unknown body handle"},
    };
    auto extension = connect();
    for (const auto& test : cases) {
        refusal = test.refusal;
        // Taken before the ask, so the wait is for exactly one more frame than earlier cases left
        // behind.
        const auto seen = extension.frames.size();
        extension.ask(test.rid);
        extension.wait_for_frames(seen + 1);
        const auto& frame = extension.frames.back();
        EXPECT_EQ(frame.rid, test.rid) << test.what;
        EXPECT_EQ(frame.kind, frames::kind_failure) << test.what;
        EXPECT_EQ(frame.payload, test.message) << test.what;
    }
    // The refused read left the body to the page.
    refusal.reset();
    // The third frame on this channel, after one failure per case. Getting all ten bytes plus the
    // marker shows that the refused read consumed nothing.
    extension.ask(rid);
    extension.wait_for_frames(3);
    EXPECT_EQ(extension.frames.back().payload, std::string("abcdefghij") + corvane::host::chunk_has_data);
}

TEST_F(BodyChannelTest, ClosingTheChannelBeforeTheEndCancelsTheBody) {
    struct Case {
        const char* what;
        std::function<void(BodyChannel&, Extension&)> close;
    } cases[] = {
        {"the web process closes its end",
         [](BodyChannel&, Extension& extension) { close(std::exchange(extension.fd, -1)); }},
        {"the page changes", [](BodyChannel& channel, Extension&) { channel.close(); }},
        {"a new channel replaces it",
         [](BodyChannel& channel, Extension&) {
             auto far_end = channel.open();
             if (far_end) close(far_end.value());
         }},
    };
    for (const auto& test : cases) {
        const auto rid = body_of("/stall-body");
        auto extension = connect();
        extension.ask(rid);
        // The first chunk proves that the channel has begun reading this body before it is closed.
        extension.wait_for_frames(1);
        test.close(channel, extension);
        // Without the cancel this read of a stalled body would wait for ever; with it, it fails
        // at once, or as soon as the close has reached the transfer.
        auto promise = std::make_shared<std::promise<Result<std::string>>>();
        auto future = promise->get_future();
        // Goes straight to the fetch, past the closed channel, to see what became of the body
        // itself.
        fetch.read_body(rid, [promise](Result<std::string> chunk) { promise->set_value(std::move(chunk)); });
        run_until([&] { return future.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; });
        auto chunk = future.get();
        ASSERT_FALSE(chunk) << test.what << ": the body went on";
        // Which error comes depends on timing: the handle may already be gone, or the cancel may
        // reach a read that is still waiting.
        EXPECT_TRUE(chunk.error() == "Unknown body handle" || chunk.error() == corvane::host::request_cancelled)
            << test.what << ": " << chunk.error();
    }
}

}  // namespace
