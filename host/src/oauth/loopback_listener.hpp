#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/result.hpp"

typedef struct _SoupServer SoupServer;

namespace corvane::host {

// The loopback end of the desktop Google sign-in: an HTTP listener on 127.0.0.1 that shows the
// browser a page and reports the address the browser came back to. Runs on the thread-default
// main context of the thread that starts it (the UI thread); all its I/O is asynchronous.
class LoopbackListeners {
public:
    using UrlSink = std::function<void(const std::string& url)>;

    explicit LoopbackListeners(UrlSink on_url = nullptr);
    ~LoopbackListeners();
    LoopbackListeners(const LoopbackListeners&) = delete;
    LoopbackListeners& operator=(const LoopbackListeners&) = delete;

    // Listens on the first port of `ports` that is free and answers with it.
    Result<int> start(const std::vector<int>& ports, std::string page);
    // Closes the listener and any browser connection still open on it.
    Result<bool> cancel(int port);
    void cancel_all() { listeners_.clear(); }
    void set_url_sink(UrlSink on_url) { on_url_ = std::move(on_url); }

    struct Listener {
        SoupServer* server = nullptr;
        std::string page;
        UrlSink on_url;
        ~Listener();
    };

private:
    UrlSink on_url_;
    std::map<int, std::unique_ptr<Listener>> listeners_;
};

}  // namespace corvane::host
