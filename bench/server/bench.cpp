// Server benchmark: save + get of a 10 MB workspace document and a 1,000-operation commit
// through the real corvane-server, on SQLite and (when CORVANE_TEST_DATABASE_URL is set) on
// PostgreSQL. Each figure is compared with Boost.JSON parsing and serialising the same
// document in this process: the least any server that validates the JSON must do.
#include <algorithm>
#include <boost/json.hpp>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "support/api.hpp"
#include "support/server_process.hpp"

namespace {

namespace json = boost::json;
using namespace corvane::testing;
using Clock = std::chrono::steady_clock;

json::object request(int c, int f, int r) {
    const auto id = "r-" + std::to_string(c) + "-" + std::to_string(f) + "-" + std::to_string(r);
    return {{"id", id},
            {"name", "Request " + id},
            {"method", "POST"},
            {"url", "{{base}}/items/" + id + "?page=1&size=20"},
            {"auth", nullptr},
            {"headers",
             {{{"key", "Accept"}, {"value", "application/json"}, {"enabled", true}},
              {{"key", "X-Trace"}, {"value", id}, {"enabled", false}}}},
            {"query_params", {{{"key", "page"}, {"value", "1"}, {"enabled", true}}}},
            {"body", {{"type", "json"}, {"content", R"({"name": "example", "tags": ["a", "b", "c"], "count": 42})"}}},
            {"pre_script", ""},
            {"post_script", "pm.test('ok', () => pm.response.to.have.status(200));"},
            {"timeout", nullptr}};
}

// About 10 MB of realistic collections, folders and requests.
json::object large_document() {
    json::array collections;
    for (int c = 0; c < 52; ++c) {
        json::array folders;
        for (int f = 0; f < 10; ++f) {
            json::array requests;
            for (int r = 0; r < 38; ++r) requests.push_back(request(c, f, r));
            folders.push_back({{"id", "f-" + std::to_string(c) + "-" + std::to_string(f)},
                               {"name", "Folder"},
                               {"auth", nullptr},
                               {"folders", json::array{}},
                               {"requests", std::move(requests)}});
        }
        collections.push_back(
            {{"id", "c-" + std::to_string(c)},
             {"name", "Collection"},
             {"auth", nullptr},
             {"variables", {{{"key", "base"}, {"value", "https://api.example.test"}, {"enabled", true}}}},
             {"folders", std::move(folders)},
             {"requests", json::array{}}});
    }
    return {{"name", "Benchmark"}, {"collections", std::move(collections)}, {"environments", json::array{}}};
}

json::array thousand_updates() {
    json::array changes;
    for (int i = 0; i < 1000; ++i) {
        auto descriptor = request(i % 40, (i / 40) % 10, i % 38);
        const auto id = std::string(descriptor.at("id").as_string());
        descriptor["name"] = "Updated " + std::to_string(i);
        changes.push_back({{"id", "op-" + std::to_string(i)},
                           {"type", "update_request"},
                           {"request_id", id},
                           {"update_descriptor", std::move(descriptor)}});
    }
    return changes;
}

struct Figures {
    double p50 = 0;
    double p99 = 0;
};

Figures measure(int rounds, const std::function<void()>& work) {
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        const auto start = Clock::now();
        work();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::ranges::sort(ms);
    const auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * ms.size()))]; };
    return {at(0.5), at(0.99)};
}

void print(const char* database, const char* what, Figures figures, double baseline) {
    std::printf("%-10s %-28s p50 %8.1f ms  p99 %8.1f ms  ratio to Boost.JSON %5.2f\n", database, what, figures.p50,
                figures.p99, figures.p50 / baseline);
}

void run_on(Backend backend, const std::string& document_text, const std::string& commit_text, double document_ms,
            double commit_ms) {
    const char* name = backend == Backend::sqlite ? "SQLite" : "PostgreSQL";
    SmtpSink sink;
    ServerProcess server({"--smtp-url", sink.url()}, backend);
    const auto account = sign_up(server.port(), sink, "bench@example.test");
    const std::vector<std::pair<std::string, std::string>> headers{{"Application-Id", application_id},
                                                                   {"Authorization", "Bearer " + account.access_token},
                                                                   {"Content-Type", "application/json"}};
    const auto save_body = R"({"payload":{"dashboard":{},"workspace":)" + document_text + "}}";
    const auto checked = [](const Response& response) {
        if (response.result_int() != 200)
            throw std::runtime_error("unexpected status " + std::to_string(response.result_int()));
    };
    constexpr int rounds = 15;
    print(name, "save 10 MB",
          measure(rounds,
                  [&] {
                      checked(send_request(server.port(), boost::beast::http::verb::post, "/v7/save_user_set",
                                           save_body, headers));
                  }),
          document_ms);
    print(name, "get 10 MB",
          measure(rounds,
                  [&] {
                      checked(
                          send_request(server.port(), boost::beast::http::verb::get, "/v7/get_user_set", "", headers));
                  }),
          document_ms);
    print(name, "commit 1,000 operations",
          measure(rounds,
                  [&] {
                      checked(send_request(server.port(), boost::beast::http::verb::post, "/v7/commit_user_set",
                                           commit_text, headers));
                  }),
          commit_ms + document_ms);
}

}  // namespace

int main() {
    const auto document_text = json::serialize(large_document());
    const auto commit_text = json::serialize(json::object{{"changes", thousand_updates()}});
    std::printf("document: %.1f MB; commit body: %.1f MB\n", document_text.size() / 1e6, commit_text.size() / 1e6);
    const auto parse_and_serialise = [](const std::string& text) {
        return measure(15,
                       [&] {
                           const auto value = json::parse(text);
                           const auto again = json::serialize(value);
                           if (again.empty()) std::abort();
                       })
            .p50;
    };
    const double document_ms = parse_and_serialise(document_text);
    const double commit_ms = parse_and_serialise(commit_text);
    std::printf("Boost.JSON parse + serialise: document %.1f ms, commit body %.1f ms\n", document_ms, commit_ms);
    std::printf("(a commit's ratio is to parsing and serialising both the stored document and the operations)\n");
    run_on(Backend::sqlite, document_text, commit_text, document_ms, commit_ms);
    if (postgres_available()) run_on(Backend::postgres, document_text, commit_text, document_ms, commit_ms);
    return 0;
}
