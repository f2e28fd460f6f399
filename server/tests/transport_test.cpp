#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/server_process.hpp"

namespace corvane::testing {
namespace {

using namespace std::chrono_literals;

// A plain TCP connection, so the test controls every byte and every pause.
class RawConnection {
public:
    explicit RawConnection(unsigned short port, int receive_buffer = 0) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        if (receive_buffer != 0) ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
        timeval patience{.tv_sec = 20, .tv_usec = 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawConnection() { ::close(fd_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    [[nodiscard]] bool connected() const { return connected_; }

    void send(std::string_view bytes) const {
        while (!bytes.empty()) {
            const auto sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0) return;
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
    }

    // Reads until `marker` has arrived (or the connection ends); returns everything read so far.
    std::string read_until(std::string_view marker) {
        while (received_.find(marker) == std::string::npos && read_some()) {
        }
        return received_;
    }

    // Reads until the server closes the connection; false when it did not within 20 s.
    bool read_to_end() {
        while (read_some()) {
        }
        return closed_;
    }

    [[nodiscard]] const std::string& received() const { return received_; }

private:
    bool read_some() {
        char chunk[65536];
        const auto got = ::recv(fd_, chunk, sizeof chunk, 0);
        if (got > 0) {
            received_.append(chunk, static_cast<std::size_t>(got));
            return true;
        }
        closed_ = got == 0;
        return false;
    }

    int fd_;
    bool connected_ = false;
    bool closed_ = false;
    std::string received_;
};

std::size_t count_of(const std::string& text, std::string_view part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(Transport, AmbiguousBodyLengthsAreRefusedAndTheConnectionClosed) {
    ServerProcess server;
    // Each body hides a second request; a server that misreads the framing answers it too.
    const std::string smuggled = "0\r\n\r\nGET /v7/health HTTP/1.1\r\nHost: x\r\n\r\n";
    struct Shape {
        std::string name;
        std::string head;
    };
    const std::vector<Shape> shapes{
        {"chunked not last", "POST /v7/health HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked, identity\r\n"},
        {"unknown coding", "POST /v7/health HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: gzip\r\n"},
        {"unknown coding before chunked",
         "POST /v7/health HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: gzip, chunked\r\n"},
        {"two header lines",
         "POST /v7/health HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\nTransfer-Encoding: identity\r\n"},
        {"HTTP/1.0", "POST /v7/health HTTP/1.0\r\nHost: x\r\nTransfer-Encoding: chunked\r\n"},
        {"Content-Length first",
         "POST /v7/health HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n"},
        {"Content-Length after",
         "POST /v7/health HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\nContent-Length: 5\r\n"},
    };
    for (const auto& shape : shapes) {
        RawConnection connection(server.port());
        connection.send(shape.head + "\r\n" + smuggled);
        EXPECT_TRUE(connection.read_to_end()) << shape.name << ": the connection stayed open";
        const auto& answer = connection.received();
        EXPECT_TRUE(answer.starts_with("HTTP/1.1 400 ")) << shape.name << ": " << answer;
        EXPECT_EQ(count_of(answer, "HTTP/1.1 "), 1U) << shape.name << ": " << answer;
    }

    // A plain chunked request is still read as one request.
    RawConnection chunked(server.port());
    chunked.send(
        "POST /v7/health HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
        "5\r\nhello\r\n0\r\n\r\n");
    chunked.read_to_end();
    EXPECT_TRUE(chunked.received().starts_with("HTTP/1.1 405 ")) << chunked.received();
}

TEST(Transport, AnUploadMayTakeLongAsItKeepsMovingAndAStalledOneGets408) {
    ServerProcess server({"--idle-timeout", "2"});
    const std::string body = "a body sent one piece at a time, never pausing for long";
    // The health check takes GET only; its 405 comes once the whole request has been read.
    const std::string head =
        "POST /v7/health HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n";

    // Five seconds in all, never more than half a second between pieces.
    RawConnection steady(server.port());
    steady.send(head);
    const std::size_t pieces = 10;
    for (std::size_t i = 0; i < pieces; ++i) {
        std::this_thread::sleep_for(500ms);
        const auto from = body.size() * i / pieces;
        steady.send(body.substr(from, body.size() * (i + 1) / pieces - from));
    }
    EXPECT_TRUE(steady.read_until("\r\n\r\n").starts_with("HTTP/1.1 405 ")) << steady.received();

    RawConnection stalled(server.port());
    stalled.send(head + body.substr(0, 10));
    EXPECT_TRUE(stalled.read_to_end());
    EXPECT_TRUE(stalled.received().starts_with("HTTP/1.1 408 ")) << stalled.received();
}

TEST(Transport, AStopFinishesEveryAnswerBeingWritten) {
    const TempDir web_root;
    std::ofstream(web_root.path() + "/index.html") << "<html></html>";
    // Larger than the socket buffers, so the answers are still being written when the stop comes.
    std::string big(16U << 20U, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
    std::ofstream(web_root.path() + "/big.bin", std::ios::binary) << big;
    ServerProcess server({"--web-root", web_root.path()});

    std::vector<std::unique_ptr<RawConnection>> readers;
    for (int i = 0; i < 4; ++i) {
        readers.push_back(std::make_unique<RawConnection>(server.port(), 64 * 1024));
        readers.back()->send("GET /big.bin HTTP/1.1\r\nHost: x\r\n\r\n");
        ASSERT_TRUE(readers.back()->read_until("\r\n\r\n").starts_with("HTTP/1.1 200 "));
    }
    int status = -1;
    std::thread stop([&] { status = server.terminate(); });
    for (auto& reader : readers) {
        EXPECT_TRUE(reader->read_to_end());
        const auto& answer = reader->received();
        const auto body_start = answer.find("\r\n\r\n") + 4;
        EXPECT_EQ(answer.size() - body_start, big.size());
        EXPECT_TRUE(answer.compare(body_start, std::string::npos, big) == 0);
    }
    stop.join();
    EXPECT_EQ(status, 0);
}

double children_cpu_seconds() {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Many silent connections against a low file-descriptor limit: the server neither spins on
// failed accepts nor leaves an ordinary client waiting. (The cap derived from the limit keeps
// accepts from failing at all; a cap set above the limit cannot be tried here: once descriptors
// run out, the sanitizers' own checks fail.)
TEST(Transport, SilentConnectionsBeyondTheDescriptorLimitNeitherSpinNorLockOthersOut) {
    rlimit own{};
    ::getrlimit(RLIMIT_NOFILE, &own);
    ASSERT_GE(own.rlim_cur, 600U) << "the test needs descriptors for its silent connections";
    const double cpu_before = children_cpu_seconds();
    const auto started = std::chrono::steady_clock::now();
    // The server inherits the lower limit.
    rlimit low = own;
    low.rlim_cur = 256;
    ::setrlimit(RLIMIT_NOFILE, &low);
    auto server = std::make_unique<ServerProcess>();
    ::setrlimit(RLIMIT_NOFILE, &own);

    std::vector<std::unique_ptr<RawConnection>> silent;
    for (int i = 0; i < 400; ++i) silent.push_back(std::make_unique<RawConnection>(server->port()));
    std::this_thread::sleep_for(1s);

    RawConnection client(server->port());
    client.send("GET /v7/health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_TRUE(client.read_to_end());
    EXPECT_TRUE(client.received().starts_with("HTTP/1.1 200 ")) << client.received();
    std::this_thread::sleep_for(2s);

    silent.clear();
    server.reset();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Spinning on failed accepts costs a whole core for as long as the connections are held.
    EXPECT_LT(children_cpu_seconds() - cpu_before, wall / 2);
}

}  // namespace
}  // namespace corvane::testing
