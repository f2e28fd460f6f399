/*
 * Drives the fetch client against a local HTTP server through its whole life cycle: create gives a
 * request handle, send delivers the head with a body id, and repeated reads drain the body until
 * an end flag. Answers arrive through callbacks, which the helpers turn into futures so that tests
 * can wait in a straight line. Cancelling is tried before the send, during it and in the middle of
 * a body. The last test checks that a certificate from an unknown issuer is refused.
 */
#include "fetch/native_fetch.hpp"

#include <gtest/gtest.h>
#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>

#include "support/test_http_server.hpp"

using corvane::host::ClientConfig;
using corvane::host::Header;
using corvane::host::NativeFetch;
using corvane::host::ResponseHead;
using corvane::host::Result;
using corvane::host::testing::TestHttpServer;

namespace {

// get() consumes the future, so each one can be waited for once. The exception thrown on a timeout
// makes the running test fail.
template <class T>
T wait(std::future<T>& future) {
    // Generous: a broken test fails instead of hanging the suite.
    if (future.wait_for(std::chrono::seconds(60)) != std::future_status::ready) throw std::runtime_error("no answer");
    return future.get();
}

Result<ResponseHead> send(NativeFetch& fetch, std::uint64_t handle) {
    // A shared pointer makes the callback copyable, which a captured promise would not be, and
    // keeps the promise alive if the wait gives up before the answer comes.
    auto promise = std::make_shared<std::promise<Result<ResponseHead>>>();
    auto future = promise->get_future();
    fetch.send(handle, [promise](Result<ResponseHead> head) { promise->set_value(std::move(head)); });
    return wait(future);
}

// Returns without waiting, so a test can cancel while the read is still pending.
std::future<Result<std::string>> read_async(NativeFetch& fetch, std::uint64_t rid) {
    auto promise = std::make_shared<std::promise<Result<std::string>>>();
    auto future = promise->get_future();
    fetch.read_body(rid, [promise](Result<std::string> chunk) { promise->set_value(std::move(chunk)); });
    return future;
}

Result<std::string> read(NativeFetch& fetch, std::uint64_t rid) {
    auto future = read_async(fetch, rid);
    return wait(future);
}

// Holds the body without its flag bytes; the sizes count data bytes only, one entry for each data
// chunk.
struct Body {
    std::string bytes;
    std::vector<std::size_t> chunk_sizes;
};

// Reads chunks until the end flag, checking the format on the way.
Body read_all(NativeFetch& fetch, std::uint64_t rid) {
    Body body;
    for (;;) {
        auto chunk = read(fetch, rid);
        if (!chunk) throw std::runtime_error(chunk.error());
        auto& bytes = chunk.value();
        if (bytes.empty()) throw std::runtime_error("empty chunk");
        // The last byte of a chunk is its flag. "first;" arrives as seven bytes, six of data and
        // the flag, while the end of the body is the flag alone.
        if (bytes.back() == corvane::host::chunk_end_of_body) {
            if (bytes.size() != 1) throw std::runtime_error("data in the end chunk");
            return body;
        }
        // A data chunk must carry at least one byte besides its flag, so an empty piece is an
        // error and not a quiet repeat.
        if (bytes.back() != corvane::host::chunk_has_data || bytes.size() < 2) throw std::runtime_error("bad chunk");
        body.chunk_sizes.push_back(bytes.size() - 1);
        body.bytes.append(bytes, 0, bytes.size() - 1);
    }
}

// Matches names without regard to case and joins repeats with commas in order of arrival, so two
// x-many headers give "one,two". A missing header gives an empty string.
std::string header(const ResponseHead& head, std::string_view name) {
    std::string values;
    for (const auto& [key, value] : head.headers) {
        if (strcasecmp(key.c_str(), std::string(name).c_str()) == 0) values += (values.empty() ? "" : ",") + value;
    }
    return values;
}

class NativeFetchTest : public ::testing::Test {
protected:
    // Declared before fetch, so the server is still there while the client is being destroyed.
    TestHttpServer server;
    NativeFetch fetch;

    Result<ResponseHead> get(const std::string& path, std::vector<Header> headers = {}) {
        return send(fetch, fetch.create({"GET", server.url(path), std::move(headers), std::nullopt}));
    }
};

}  // namespace

TEST_F(NativeFetchTest, DeliversStatusHeadersAndBody) {
    auto head = get("/echo", {{"X-Custom", "hello"}});
    ASSERT_TRUE(head) << head.error();
    EXPECT_EQ(head.value().status, 200);
    EXPECT_EQ(head.value().status_text, "OK");
    EXPECT_EQ(head.value().url, server.url("/echo"));
    EXPECT_EQ(header(head.value(), "x-echo-method"), "GET");
    EXPECT_EQ(header(head.value(), "x-echo-custom"), "hello");
    EXPECT_EQ(header(head.value(), "Content-Type"), "application/octet-stream");
    EXPECT_EQ(read_all(fetch, head.value().rid).bytes, "");
}

TEST_F(NativeFetchTest, ReportsTheStatusTextAndRepeatedHeaders) {
    auto missing = get("/nowhere");
    // An HTTP error status still counts as a successful result, with a head and a readable body.
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing.value().status, 404);
    EXPECT_EQ(missing.value().status_text, "Not Found");
    EXPECT_EQ(read_all(fetch, missing.value().rid).bytes, "not found");

    auto repeated = get("/repeated-header");
    ASSERT_TRUE(repeated);
    EXPECT_EQ(header(repeated.value(), "x-many"), "one,two");
    EXPECT_EQ(header(repeated.value(), "set-cookie"), "a=1,b=2");
}

TEST_F(NativeFetchTest, SendsTheBodyBytesAsGivenWithoutAddingHeaders) {
    std::string bytes(3u << 20, '\0');
    // Seven is odd, so the pattern runs through all 256 byte values, zero included, before it
    // repeats. Text handling or a cut at a zero byte would show in the echo.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    auto head = send(fetch, fetch.create({"PUT", server.url("/echo"), {}, bytes}));
    ASSERT_TRUE(head) << head.error();
    EXPECT_EQ(header(head.value(), "x-echo-method"), "PUT");
    EXPECT_EQ(header(head.value(), "x-echo-content-type"), "(none)");
    // HTTP clients such as libcurl may add an Expect header to large uploads; this body is big
    // enough to bring that out.
    EXPECT_EQ(header(head.value(), "x-echo-expect"), "(none)");
    EXPECT_EQ(read_all(fetch, head.value().rid).bytes, bytes);
}

TEST_F(NativeFetchTest, SendsAMultipartFormWithAFile) {
    const std::string boundary = "----corvane7MA4YWxkTrZu0gW";
    // The explicit length is needed because the data contains a zero byte, where a plain C string
    // would end.
    const std::string file("\x89PNG\r\n\x1a\n\0\x01\x02binary", 17);
    const std::string form = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"note\"\r\n\r\nhello\r\n--" +
                             boundary +
                             "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"logo.png\"\r\n"
                             "Content-Type: image/png\r\n\r\n" +
                             file + "\r\n--" + boundary + "--\r\n";
    // The type must name the same boundary that separates the parts, without the two leading
    // dashes used in the body.
    const std::string type = "multipart/form-data; boundary=" + boundary;
    auto head = send(fetch, fetch.create({"POST", server.url("/echo"), {{"Content-Type", type}}, form}));
    ASSERT_TRUE(head) << head.error();
    EXPECT_EQ(header(head.value(), "x-echo-method"), "POST");
    EXPECT_EQ(header(head.value(), "x-echo-content-type"), type);
    EXPECT_EQ(read_all(fetch, head.value().rid).bytes, form);
}

TEST_F(NativeFetchTest, ReadsAChunkedSlowBodyPieceByPiece) {
    auto head = get("/chunked?count=5&delay=40");
    ASSERT_TRUE(head) << head.error();
    auto body = read_all(fetch, head.value().rid);
    EXPECT_EQ(body.bytes, "piece-0;piece-1;piece-2;piece-3;piece-4;");
    // Pieces that arrive close together may share a chunk, so the exact count of five is not
    // required.
    EXPECT_GE(body.chunk_sizes.size(), 2u);  // the head came before the body was complete
}

TEST_F(NativeFetchTest, StatusesWithoutABodyEndAtOnce) {
    for (int code : {204, 205, 304}) {
        auto head = get("/status?code=" + std::to_string(code));
        ASSERT_TRUE(head) << code << ": " << head.error();
        EXPECT_EQ(head.value().status, code);
        auto chunk = read(fetch, head.value().rid);
        ASSERT_TRUE(chunk) << code;
        // These statuses have no body in HTTP, so the very first read must give the end flag
        // alone.
        EXPECT_EQ(chunk.value(), std::string(1, corvane::host::chunk_end_of_body)) << code;
    }
}

TEST_F(NativeFetchTest, FollowsRedirects) {
    auto head = get("/redirect");
    ASSERT_TRUE(head) << head.error();
    EXPECT_EQ(head.value().status, 200);
    // The head carries the address that finally answered, not the one requested.
    EXPECT_EQ(head.value().url, server.url("/echo"));
}

TEST_F(NativeFetchTest, MovesALargeBodyThroughTheBoundedBuffer) {
    const std::size_t size = 40u << 20;
    auto head = get("/big?bytes=" + std::to_string(size));
    ASSERT_TRUE(head) << head.error();
    auto body = read_all(fetch, head.value().rid);
    ASSERT_EQ(body.bytes.size(), size);
    // Samples about ten thousand places in 40 MiB. The step is no power of two, so the samples
    // fall at shifting offsets within buffer-sized blocks and would reveal swapped or repeated
    // ones.
    for (std::size_t i = 0; i < size; i += 4099) ASSERT_EQ(body.bytes[i], corvane::host::testing::big_body_byte(i));
    // The size check above guarantees at least one chunk, without which there would be no maximum
    // to dereference.
    EXPECT_LE(*std::max_element(body.chunk_sizes.begin(), body.chunk_sizes.end()), NativeFetch::max_chunk);
}

TEST_F(NativeFetchTest, CancelBeforeTheSend) {
    auto handle = fetch.create({"GET", server.url("/echo"), {}, std::nullopt});
    fetch.cancel(handle);
    // The handle stays known after the cancel, so the send reports a cancellation rather than an
    // unknown handle.
    auto head = send(fetch, handle);
    ASSERT_FALSE(head);
    EXPECT_EQ(head.error(), "Request cancelled");
}

TEST_F(NativeFetchTest, CancelDuringTheSend) {
    auto handle = fetch.create({"GET", server.url("/slow-head?delay=30000"), {}, std::nullopt});
    auto promise = std::make_shared<std::promise<Result<ResponseHead>>>();
    auto future = promise->get_future();
    // The send helper would block until the answer, leaving no moment to cancel, so the promise is
    // set up here by hand.
    fetch.send(handle, [promise](Result<ResponseHead> head) { promise->set_value(std::move(head)); });
    fetch.cancel(handle);
    auto head = wait(future);
    ASSERT_FALSE(head);
    EXPECT_EQ(head.error(), "Request cancelled");
}

TEST_F(NativeFetchTest, CancelDuringBodyReading) {
    auto head = get("/stall-body");
    ASSERT_TRUE(head) << head.error();
    const auto rid = head.value().rid;
    auto first = read(fetch, rid);
    ASSERT_TRUE(first);
    EXPECT_EQ(first.value(), std::string("first;") + corvane::host::chunk_has_data);
    // The server has stalled after its first piece, so this read stays open until the cancel ends
    // it with an error. The cancel also forgets the body id, which is why the later read finds an
    // unknown handle.
    auto pending = read_async(fetch, rid);
    fetch.cancel_body(rid);
    auto cancelled = wait(pending);
    ASSERT_FALSE(cancelled);
    EXPECT_EQ(cancelled.error(), "Request cancelled");
    auto after = read(fetch, rid);
    ASSERT_FALSE(after);
    EXPECT_EQ(after.error(), "Unknown body handle");
}

TEST_F(NativeFetchTest, UnknownHandlesAndRefusedConnectionsFail) {
    auto unknown = send(fetch, 999999);
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error(), "Unknown request handle");

    // Port 1 on loopback normally has no listener, so the connection is refused at once; the
    // message must name the host.
    auto handle = fetch.create({"GET", "http://127.0.0.1:1/", {}, std::nullopt});
    auto refused = send(fetch, handle);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find("127.0.0.1"), std::string::npos) << refused.error();
}

TEST(NativeFetchTls, ASelfSignedServerIsRefused) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("corvane-tls-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
    const std::string command =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
        "-addext subjectAltName=IP:127.0.0.1 -keyout " +
        key + " -out " + cert + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "openssl could not make a certificate";
    {
        // The inner scope ends the client and the server before their certificate files are
        // removed.
        TestHttpServer server(cert, key);
        NativeFetch fetch;
        auto head = send(fetch, fetch.create({"GET", server.url("/echo"), {}, std::nullopt}));
        ASSERT_FALSE(head);
        std::string message = head.error();
        // Lowercasing a copy makes the search independent of how the TLS library capitalises its
        // message.
        std::transform(message.begin(), message.end(), message.begin(), ::tolower);
        EXPECT_NE(message.find("certificate"), std::string::npos) << head.error();
    }
    fs::remove_all(dir);
}
