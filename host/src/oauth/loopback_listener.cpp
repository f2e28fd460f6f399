#include "oauth/loopback_listener.hpp"

#include <libsoup/soup.h>

#include <string_view>

namespace corvane::host {
namespace {

void serve(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*, gpointer data) {
    auto* listener = static_cast<LoopbackListeners::Listener*>(data);
    // The browser asks for its tab icon after the page; that is not the sign-in coming back.
    if (std::string_view(path) == "/favicon.ico") {
        soup_server_message_set_status(msg, 404, nullptr);
        return;
    }
    soup_server_message_set_status(msg, 200, nullptr);
    soup_message_headers_append(soup_server_message_get_response_headers(msg), "Cache-Control", "no-store");
    // The page is copied into the response, which therefore doesn't depend on the listener
    // outliving it.
    soup_server_message_set_response(msg, "text/html; charset=utf-8", SOUP_MEMORY_COPY, listener->page.data(),
                                     listener->page.size());
    char* url = g_uri_to_string(soup_server_message_get_uri(msg));
    listener->on_url(url);
    g_free(url);
}

}  // namespace

LoopbackListeners::Listener::~Listener() {
    if (!server) return;
    // Disconnecting closes the sockets explicitly, so the port doesn't depend on the unref
    // dropping the last reference.
    soup_server_disconnect(server);
    g_object_unref(server);
}

LoopbackListeners::LoopbackListeners(UrlSink on_url) : on_url_(std::move(on_url)) {}

LoopbackListeners::~LoopbackListeners() = default;

Result<int> LoopbackListeners::start(const std::vector<int>& ports, std::string page) {
    for (int port : ports) {
        // Skips numbers outside 1 to 65535 and ports this object already listens on.
        if (port <= 0 || port > 65535 || listeners_.contains(port)) continue;
        auto listener = std::make_unique<Listener>();
        listener->server = soup_server_new("server-header", "Corvane", nullptr);
        listener->page = page;
        listener->on_url = on_url_;
        // The raw pointer stays valid when the unique_ptr moves into the map, because the Listener
        // itself doesn't move.
        soup_server_add_handler(listener->server, nullptr, serve, listener.get(), nullptr);
        GSocketAddress* address = g_inet_socket_address_new_from_string("127.0.0.1", static_cast<guint>(port));
        GError* error = nullptr;
        const bool listening = soup_server_listen(listener->server, address, SoupServerListenOptions(0), &error);
        g_object_unref(address);
        if (!listening) {
            // Leaving this round destroys the local listener and with it the unused server.
            g_error_free(error);  // taken: try the next port
            continue;
        }
        listeners_.emplace(port, std::move(listener));
        return port;
    }
    std::string list;
    for (int port : ports) list += (list.empty() ? "" : ", ") + std::to_string(port);
    return Failure{"No free port for the sign-in listener among " + list};
}

Result<bool> LoopbackListeners::cancel(int port) {
    if (listeners_.erase(port) == 0) return Failure{"No sign-in listener on port " + std::to_string(port)};
    return true;
}

}  // namespace corvane::host
