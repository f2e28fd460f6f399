/*
 * Pins down what the page in the main window may ask of the host. A check takes the caller's
 * origin, the operation and, for some operations, an address; it gives back nothing when the call
 * is allowed and the refusal's text when it is not. Further tests cover the two helpers for
 * addresses, pattern matching and normalizing, and compare the allow-list with the bridge's own
 * list of operations.
 */
#include "bridge/capability.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "bridge/host_bridge.hpp"

using corvane::host::CallOrigin;
using corvane::host::MainWindowCapability;

namespace {
constexpr CallOrigin main_window{"main", true};
}

TEST(MainWindowCapability, NativeHttpAdmitsEveryHttpAndHttpsUrl) {
    MainWindowCapability capability;
    // The scheme's case does not matter, and ports, credentials, IPv6 hosts and fragments do not
    // get in the way.
    for (const char* url : {"http://example.com", "https://example.com/", "http://127.0.0.1:8080/v7/login?x=1",
                            "https://api.example.com:8443/a/b/c", "HTTPS://Example.COM/path", "http://[::1]:9/",
                            "http://user:pw@host/x#frag"}) {
        EXPECT_EQ(capability.check(main_window, "fetch", url), std::nullopt) << url;
    }
}

TEST(MainWindowCapability, NativeHttpRefusesOtherSchemes) {
    MainWindowCapability capability;
    for (const char* url : {"file:///etc/passwd", "data:text/plain,hi", "javascript:alert(1)", "ftp://example.com/f",
                            "ws://example.com/", "corvane://app/index.html", "not a url", ""}) {
        auto refusal = capability.check(main_window, "fetch", url);
        ASSERT_TRUE(refusal) << url;
        EXPECT_EQ(*refusal, std::string("URL not allowed by the scope of fetch: ") + url);
    }
    // Being on the list is not enough for `fetch`: without an address there is nothing to match
    // against its scope.
    EXPECT_TRUE(capability.check(main_window, "fetch"));
}

TEST(MainWindowCapability, OpenUrlAdmitsMailPhoneAndWebOnly) {
    MainWindowCapability capability;
    for (const char* url : {"mailto:someone@example.com", "tel:+15551234", "https://example.com/docs", "http://a"}) {
        EXPECT_EQ(capability.check(main_window, "open_url", url), std::nullopt) << url;
    }
    for (const char* url : {"file:///home", "javascript:alert(1)", "smb://server/share", "/usr/bin/xterm"}) {
        EXPECT_TRUE(capability.check(main_window, "open_url", url)) << url;
    }
}

TEST(MainWindowCapability, OperationsOutsideTheListAreRefused) {
    MainWindowCapability capability;
    for (const char* operation : {"fetch_send", "fetch_read_body", "fetch_cancel", "fetch_cancel_body", "start",
                                  "cancel", "show", "unminimize", "set_focus", "listen", "unlisten"}) {
        EXPECT_EQ(capability.check(main_window, operation), std::nullopt) << operation;
    }
    // The empty name is refused like any other, and its message simply has two spaces in a row.
    for (const char* operation : {"open_path", "reveal_item_in_dir", "execute", "set_size", ""}) {
        auto refusal = capability.check(main_window, operation);
        ASSERT_TRUE(refusal) << operation;
        EXPECT_EQ(*refusal, std::string("Operation ") + operation + " is not allowed");
    }
}

TEST(MainWindowCapability, OnlyTheMainWindowWithLocalContentIsGranted) {
    MainWindowCapability capability;
    // Both calls would pass from the main window with local content, so the origin alone causes
    // the refusal.
    EXPECT_TRUE(capability.check({"main", false}, "fetch", "https://example.com/"));
    EXPECT_TRUE(capability.check({"other", true}, "show"));
}

TEST(MatchesPattern, StarsSpanAnyRun) {
    using corvane::host::matches_pattern;
    // The first star takes `h`, the second `80`, and the last two match nothing.
    EXPECT_TRUE(matches_pattern("http://*:*/**", "http://h:80/"));
    EXPECT_TRUE(matches_pattern("http://*:*/**", "http://h:80/a/b?c=d"));
    EXPECT_FALSE(matches_pattern("http://*:*/**", "https://h:443/"));
    // No colon follows the host, so the pattern cannot match; an address needs its port written
    // out, as normalize_request_url does.
    EXPECT_FALSE(matches_pattern("http://*:*/**", "http://h/"));
    EXPECT_TRUE(matches_pattern("mailto:*", "mailto:"));
    // The pattern has to match from the first character on, not just somewhere inside the address.
    EXPECT_FALSE(matches_pattern("tel:*", "xtel:1"));
}

TEST(NormalizeRequestUrl, FillsTheDefaultPort) {
    using corvane::host::normalize_request_url;
    EXPECT_EQ(normalize_request_url("https://example.com"), "https://example.com:443/");
    // A given port and the query are kept, while the fragment is dropped.
    EXPECT_EQ(normalize_request_url("http://example.com:8080/a?b=1#c"), "http://example.com:8080/a?b=1");
    // An address that cannot be parsed comes back unchanged.
    EXPECT_EQ(normalize_request_url("::nonsense"), "::nonsense");
}

// Every operation the bridge answers is on the allow-list, and the list names nothing else.
TEST(MainWindowCapability, AdmitsExactlyTheBridgesOperations) {
    auto bridge = corvane::host::HostBridge::operation_names();
    auto allowed = MainWindowCapability::operation_names();
    // The lists are compared element by element, so both are sorted first; a name listed twice on
    // one side would also fail.
    std::ranges::sort(bridge);
    std::ranges::sort(allowed);
    EXPECT_EQ(bridge, allowed);
}
