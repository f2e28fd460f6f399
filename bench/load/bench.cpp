// Load benchmark: 200 clients at once for 60 s against the real corvane-server on SQLite and
// (when CORVANE_TEST_DATABASE_URL is set) on PostgreSQL, each signing in, reading its workspace,
// saving it or committing operations, and hitting a mock endpoint on one kept-alive connection.
// Prints p50/p99 and the throughput of each call, then checks that every acknowledged save
// and operation is there. Exits non-zero on a 5xx, a broken answer or a lost write.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "support/api.hpp"
#include "support/load.hpp"
#include "support/server_process.hpp"

namespace {

using namespace corvane::testing;

int setting(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text != nullptr ? std::atoi(text) : fallback;
}

double percentile(std::vector<double> ms, double q) {
    if (ms.empty()) return 0;
    std::ranges::sort(ms);
    return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * static_cast<double>(ms.size())))];
}

// Problems found: 5xx answers, answers cut short and lost writes.
int run_on(Backend backend, int clients, std::chrono::seconds duration) {
    const char* name = backend == Backend::sqlite ? "SQLite" : "PostgreSQL";
    SmtpSink sink;
    ServerProcess server({"--smtp-url", sink.url(), "--signup-limit", std::to_string(clients + 10)}, backend);
    auto accounts = sign_up_accounts(server.port(), sink, clients, "load");
    const auto guid = create_mock(server.port(), accounts.front(), "users/1",
                                  R"({"id": 1, "name": "Ada Lovelace", "email": "ada@example.test"})");
    const auto started = std::chrono::steady_clock::now();
    Load load(server.port(), std::move(accounts), {.duration = duration, .mock_target = "/m/" + guid + "/users/1"});
    load.wait();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    std::printf("%s: %d clients for %.0f s\n", name, clients, seconds);
    int problems = 0;
    long answered = 0;
    for (const auto& [call, figures] : load.figures()) {
        std::printf("  %-22s %8zu ok  %8.0f/s  p50 %7.2f ms  p99 %7.2f ms  5xx %d  refused %d\n", load_call_name(call),
                    figures.ms.size(), static_cast<double>(figures.ms.size()) / seconds, percentile(figures.ms, 0.5),
                    percentile(figures.ms, 0.99), figures.server_errors, figures.refusals);
        problems += figures.server_errors;
        answered += static_cast<long>(figures.ms.size());
    }
    const auto lost = load.lost_writes(server.port());
    for (const auto& write : lost) std::printf("  lost: %s\n", write.c_str());
    std::printf("  all calls %.0f/s; broken answers %d; lost writes %zu\n", static_cast<double>(answered) / seconds,
                load.broken_answers(), lost.size());
    return problems + load.broken_answers() + static_cast<int>(lost.size());
}

}  // namespace

int main() {
    const int clients = setting("CORVANE_LOAD_CLIENTS", 200);
    const std::chrono::seconds duration(setting("CORVANE_LOAD_SECONDS", 60));
    int problems = run_on(Backend::sqlite, clients, duration);
    if (postgres_available()) problems += run_on(Backend::postgres, clients, duration);
    std::printf(problems == 0 ? "no errors, no lost writes\n" : "%d problems\n", problems);
    return problems == 0 ? 0 : 1;
}
