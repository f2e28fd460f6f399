/*
 * Runs the sign-in listener on real loopback ports and plays the browser against it. The listener
 * answers from the GLib main context of the test thread, so a request gets its page only while a
 * test turns that context. Reported addresses land in the fixture's list, which the tests compare
 * with what was requested. Helpers supply ports that are either held busy or were free a moment
 * ago.
 */
#include "oauth/loopback_listener.hpp"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

using corvane::host::LoopbackListeners;

namespace {

// A socket bound to a free loopback port; while it lives the port is busy.
struct BusyPort {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    int port = 0;
    // Port 0 in the zeroed address lets the kernel pick a free port, and getsockname reads back
    // which one it chose.
    BusyPort() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(fd, 1);
        socklen_t size = sizeof address;
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
    }
    ~BusyPort() { close(fd); }
};

// The temporary socket closes once its port is copied out, so the number is free again but not
// reserved.
int free_port() {
    return BusyPort().port;
}

// Returning fewer bytes than were offered would make curl abort the transfer.
size_t collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// A browser stand-in on another thread; the listener's main context keeps turning meanwhile.
std::string browse(const std::string& url) {
    auto answer = std::async(std::launch::async, [url] {
        std::string body;
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT, 30L);
        curl_easy_perform(easy);
        curl_easy_cleanup(easy);
        return body;
    });
    // Calling get() at once would block this thread and stop the context that has to answer. The
    // iteration does not block either, so the loop notices the finished download within about a
    // millisecond.
    while (answer.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        g_main_context_iteration(nullptr, FALSE);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return answer.get();
}

class LoopbackListenerTest : public ::testing::Test {
protected:
    std::vector<std::string> urls;
    // The callback writes to urls, which is declared first and so outlives the listeners.
    LoopbackListeners listeners{[this](const std::string& url) { urls.push_back(url); }};
    const std::string page = "<!doctype html><title>Corvane — signed in</title>";
};

}  // namespace

TEST_F(LoopbackListenerTest, TakesTheNextPortWhenTheFirstIsBusy) {
    BusyPort busy;
    const int second = free_port();
    auto port = listeners.start({busy.port, second, free_port()}, page);
    ASSERT_TRUE(port) << port.error();
    EXPECT_EQ(port.value(), second);
}

TEST_F(LoopbackListenerTest, ServesThePageAndReportsTheFullAddress) {
    auto port = listeners.start({free_port()}, page);
    ASSERT_TRUE(port) << port.error();
    const std::string base = "http://127.0.0.1:" + std::to_string(port.value());
    EXPECT_EQ(browse(base + "/?state=abc&code=4%2F0Ad"), page);
    // The icon request gets an empty body and is not reported, so the list still holds one
    // address.
    EXPECT_EQ(browse(base + "/favicon.ico"), "");
    ASSERT_EQ(urls.size(), 1u);
    // The query arrives still encoded: %2F has not become a slash.
    EXPECT_EQ(urls[0], base + "/?state=abc&code=4%2F0Ad");
}

TEST_F(LoopbackListenerTest, CancelFreesThePortEvenWithABrowserConnectionOpen) {
    const int wanted = free_port();
    ASSERT_TRUE(listeners.start({wanted}, page));

    // A browser that keeps its connection alive after the page.
    int browser = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(wanted));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(browser, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const std::string request = "GET /?code=1&state=2 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    ASSERT_EQ(write(browser, request.data(), request.size()), static_cast<ssize_t>(request.size()));
    // Gives the request at least five seconds of one-millisecond turns to be reported, then lets
    // the check below fail instead of hanging.
    for (int i = 0; i < 5000 && urls.empty(); ++i) {
        g_main_context_iteration(nullptr, FALSE);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(urls.size(), 1u);

    ASSERT_TRUE(listeners.cancel(wanted));
    // The list holds just this port, so the start succeeds only if cancel released it. The browser
    // socket is closed last to keep its end open throughout.
    auto again = listeners.start({wanted}, page);
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(again.value(), wanted);
    close(browser);
}

TEST_F(LoopbackListenerTest, FailsWhenNoPortIsFreeAndOnUnknownCancel) {
    BusyPort first, second;
    auto port = listeners.start({first.port, second.port}, page);
    ASSERT_FALSE(port);
    EXPECT_EQ(port.error(), "No free port for the sign-in listener among " + std::to_string(first.port) + ", " +
                                std::to_string(second.port));
    // The failed start left no listener behind, so even a port it tried is unknown to cancel.
    auto cancelled = listeners.cancel(first.port);
    ASSERT_FALSE(cancelled);
    EXPECT_EQ(cancelled.error(), "No sign-in listener on port " + std::to_string(first.port));
}
