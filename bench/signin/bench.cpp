// Sign-in load benchmark: how long a normal client's /get_user_set takes while 0, 16 and 64
// loops sign in as fast as they can, through the real corvane-server at the production
// password cost. Printed as p50/p99 and as the ratio to the same read with no sign-ins.
#include <algorithm>
#include <atomic>
#include <boost/json.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "support/api.hpp"
#include "support/server_process.hpp"

namespace {

namespace json = boost::json;
using namespace corvane::testing;
using Clock = std::chrono::steady_clock;

struct Figures {
    double p50 = 0;
    double p99 = 0;
    int signed_in = 0;
    int refused = 0;
};

double percentile(std::vector<double> samples, double p) {
    std::ranges::sort(samples);
    return samples[static_cast<std::size_t>(p * static_cast<double>(samples.size() - 1))];
}

Figures measure(unsigned short port, const std::string& reader, const json::object& credentials, int loops) {
    std::atomic<bool> stop{false};
    std::atomic<int> signed_in{0};
    std::atomic<int> refused{0};
    std::vector<std::thread> flood;
    for (int i = 0; i < loops; ++i) {
        flood.emplace_back([&] {
            while (!stop) (post(port, "/signin", credentials).status == 200 ? signed_in : refused)++;
        });
    }
    if (loops > 0) std::this_thread::sleep_for(std::chrono::seconds(1));
    std::vector<double> reads;
    for (int i = 0; i < 60; ++i) {
        const auto start = Clock::now();
        if (get(port, "/get_user_set", reader).status != 200) std::fprintf(stderr, "a read failed\n");
        reads.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    stop = true;
    for (auto& thread : flood) thread.join();
    return {percentile(reads, 0.5), percentile(reads, 0.99), signed_in.load(), refused.load()};
}

}  // namespace

int main() {
    // Successful sign-ins per account are limited; the loops here measure the hashing itself.
    ::setenv("CORVANE_SIGNIN_LIMIT", "1000000", 1);
    const SmtpSink sink;
    const ServerProcess server({"--smtp-url", sink.url(), "--password-hash-memory", "64", "--workers", "4"});
    const auto reader = "Bearer " + sign_up(server.port(), sink, "reader@example.test").access_token;
    sign_up(server.port(), sink, "flood@example.test", "flood-password");
    const json::object credentials{{"login_name", "flood@example.test"}, {"password", "flood-password"}};

    std::printf("get_user_set while sign-in loops run (Argon2id 64 MiB, 4 workers)\n");
    const auto idle = measure(server.port(), reader, credentials, 0);
    for (const int loops : {0, 16, 64}) {
        const auto figures = loops == 0 ? idle : measure(server.port(), reader, credentials, loops);
        std::printf("%3d loops: p50 %8.1f ms  p99 %8.1f ms  (%.1fx idle p50)  sign-ins %d ok, %d refused\n", loops,
                    figures.p50, figures.p99, figures.p50 / idle.p50, figures.signed_in, figures.refused);
    }
    return 0;
}
