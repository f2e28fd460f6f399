// The loopback test server as a program, for benchmarks: prints its base URL, serves until stopped.
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "support/test_http_server.hpp"

int main() {
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);  // the server thread inherits the mask
    corvane::host::testing::TestHttpServer server;
    std::printf("%s\n", server.url("").c_str());
    std::fflush(stdout);
    int received = 0;
    sigwait(&stop, &received);
    return 0;
}
