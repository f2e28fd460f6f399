#pragma once

#include <string>
#include <thread>

typedef struct _GMainContext GMainContext;
typedef struct _GMainLoop GMainLoop;

namespace corvane::host::testing {

// A loopback HTTP(S) server on its own thread, for the native fetch tests and the desktop test.
// It sends no CORS headers. Routes:
//   /echo               the request body back; x-echo-method, x-echo-content-type, x-echo-expect,
//                       x-echo-custom (the X-Custom request header) describe the request
//   /status?code=N      status N with the body "status N" (none for statuses without a body)
//   /chunked?count=N&delay=MS   N chunked pieces "piece-I;" MS milliseconds apart
//   /slow-head?delay=MS the /echo answer after MS milliseconds
//   /stall-body         the head and "first;" at once, then nothing until the server stops
//   /big?bytes=N        N bytes of a repeating pattern (big_body_byte)
//   /redirect           302 to /echo
//   /repeated-header    two x-many headers and two set-cookie headers
class TestHttpServer {
public:
    // With a certificate and key (PEM files) the server speaks HTTPS.
    explicit TestHttpServer(std::string certificate_file = {}, std::string key_file = {});
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const;

private:
    std::string certificate_file_, key_file_;
    bool tls_;
    int port_ = 0;
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    std::thread thread_;
};

char big_body_byte(std::size_t index);

}  // namespace corvane::host::testing
