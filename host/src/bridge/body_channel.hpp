#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/result.hpp"
#include "fetch/native_fetch.hpp"

namespace corvane::host {

// The page reads response bodies through the program's extension in the web process, over a
// socket pair whose far end goes to that process alone (see bridge/body_frames.hpp). WebKit's
// own ways into the page (a custom scheme, a WebSocket) carry a body in small pieces through
// its network and web processes, several times slower than curl for a 50 MB body; here each
// chunk crosses with a few large reads into the ArrayBuffer the page receives. Every read is
// checked against the allow-list, like every other call.
class BodyChannel {
public:
    // A refusal message, or nothing when the page may read bodies now.
    using Authorize = std::function<std::optional<std::string>()>;

    BodyChannel(NativeFetch& fetch, Authorize authorize);
    ~BodyChannel();
    BodyChannel(const BodyChannel&) = delete;
    BodyChannel& operator=(const BodyChannel&) = delete;

    // A new socket pair in place of any earlier one: this end stays here, the returned
    // descriptor of the other end belongs to the caller, to hand to the web process.
    Result<int> open();
    // A new page: the old page's reads go with it, and its unfinished bodies are cancelled.
    void close();

    struct Connection;

private:
    NativeFetch& fetch_;
    Authorize authorize_;
    std::shared_ptr<Connection> connection_;
};

}  // namespace corvane::host
