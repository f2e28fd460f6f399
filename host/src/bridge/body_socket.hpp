#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "fetch/native_fetch.hpp"

typedef struct _SoupServer SoupServer;
typedef struct _SoupWebsocketConnection SoupWebsocketConnection;

namespace corvane::host {

// The page reads response bodies through a WebSocket on 127.0.0.1 rather than through the
// custom scheme: WebKitGTK moves a custom-scheme response to the page in 8 KB pieces, one
// inter-process message each, which made a 50 MB body several times slower than curl, while a
// WebSocket message of several megabytes crosses as one. The address carries a secret made
// for this run and only the app origin may connect; each connection is also checked against
// the allow-list, like every other call.
//
// Protocol: connect to url() + "?rid=<body handle>"; each text message "read" asks for the
// next chunk, answered by one binary message in the chunk format of fetch_read_body (data,
// then the flag byte). After the end of the body the host closes the socket. A failure comes
// as one text message, its error message, and the socket closes. A socket closed before the
// end cancels the body.
class BodySocket {
public:
    // A refusal message, or nothing when the page may read bodies now.
    using Authorize = std::function<std::optional<std::string>()>;
    static constexpr const char* app_origin = "corvane://app";

    BodySocket(NativeFetch& fetch, Authorize authorize);
    ~BodySocket();
    BodySocket(const BodySocket&) = delete;
    BodySocket& operator=(const BodySocket&) = delete;

    // ws://127.0.0.1:<port>/<secret>/fetch_read_body
    const std::string& url() const { return url_; }
    // A new page: the old page's sockets go with it.
    void close_all();

    struct Stream;

private:
    void accept(SoupWebsocketConnection* connection, std::uint64_t rid);
    void forget(Stream* stream);

    NativeFetch& fetch_;
    Authorize authorize_;
    SoupServer* server_ = nullptr;
    std::string url_;
    std::set<std::shared_ptr<Stream>> streams_;
};

}  // namespace corvane::host
