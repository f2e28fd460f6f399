#pragma once

#include <boost/json.hpp>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/body_channel.hpp"
#include "bridge/capability.hpp"
#include "fetch/native_fetch.hpp"
#include "oauth/loopback_listener.hpp"

typedef struct _GtkWindow GtkWindow;
typedef struct _WebKitWebView WebKitWebView;
typedef struct _JSCValue JSCValue;
typedef struct _WebKitScriptMessageReply WebKitScriptMessageReply;
typedef struct _WebKitURISchemeRequest WebKitURISchemeRequest;
typedef struct _WebKitUserMessage WebKitUserMessage;

namespace corvane::host {

// The native side of the page's host object. Calls arrive as small JSON messages
// ({op, args}) through a script message handler with reply, or, where bytes travel, through the
// byte channel below the app origin (request bodies) and the body channel (response bodies);
// every call passes the window's allow-list first.
class HostBridge {
public:
    static constexpr std::string_view channel_prefix = "/__bridge__/";
    // The operations that arrive through a channel rather than as a message: a request with its
    // body (the byte channel) and the reading of a response body (the body channel).
    static constexpr std::string_view fetch_operation = "fetch";
    static constexpr std::string_view read_body_operation = "fetch_read_body";
    // Every operation the bridge answers; the window's allow-list names the same set.
    static std::vector<std::string_view> operation_names();

    HostBridge(GtkWindow* window, WebKitWebView* view, const MainWindowCapability& capability, NativeFetch& fetch,
               LoopbackListeners& listeners);
    ~HostBridge();
    HostBridge(const HostBridge&) = delete;
    HostBridge& operator=(const HostBridge&) = delete;

    void set_window(GtkWindow* window) { window_ = window; }
    void handle_message(JSCValue* message, WebKitScriptMessageReply* reply);
    // `op` is the path below channel_prefix.
    void handle_channel(WebKitURISchemeRequest* request, std::string_view op);
    // A new page: the old page's transfers, listeners and subscriptions go with it.
    void reset();
    void emit(std::string_view event, const boost::json::value& payload);

private:
    CallOrigin origin() const;
    using Respond = std::function<void(Result<boost::json::value>)>;
    using Operation = void (*)(HostBridge&, const boost::json::object&, const Respond&);
    static const std::map<std::string_view, Operation, std::less<>>& operations();
    void dispatch(std::string_view op, const boost::json::object& args, const Respond& respond);
    void create_request(WebKitURISchemeRequest* request);
    void hand_out_body_channel(WebKitUserMessage* message);

    GtkWindow* window_;
    WebKitWebView* view_;
    const MainWindowCapability& capability_;
    NativeFetch& fetch_;
    LoopbackListeners& listeners_;
    std::map<std::int64_t, std::string> subscriptions_;  // subscription id -> event
    BodyChannel body_channel_;
};

}  // namespace corvane::host
