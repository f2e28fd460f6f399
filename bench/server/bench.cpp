// Server benchmark: save + get of a 10 MB workspace document and a 1,000-operation commit
// through the real corvane-server, on SQLite and (when CORVANE_TEST_DATABASE_URL is set) on
// PostgreSQL. Each figure is compared with Boost.JSON parsing and serialising the same
// document in this process: the least any server that validates the JSON must do.
// Then the mock calls Mockwell makes on every visit and save, "/get_mock" and
// "/update_mock_item", on a mock server of 1,000 endpoints against one of 10.
#include <algorithm>
#include <boost/json.hpp>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string_view>
#include <vector>

#include "support/api.hpp"
#include "support/server_process.hpp"

namespace {

namespace json = boost::json;
using namespace corvane::testing;
using Clock = std::chrono::steady_clock;

// The id is built from the three positions, so 3, 2, 5 gives "r-3-2-5". thousand_updates calls
// this function again to name requests that large_document has made, so the id must depend on
// nothing but the arguments.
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
    // 52 collections of 10 folders with 38 requests each make 19,760 requests. thousand_updates
    // relies on these counts: lowering them below its own ranges would make it name requests the
    // document lacks.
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

// Spreads the updates over the first 40 collections and over all ten folders of each. For i = 437
// the positions are 437 % 40 = 37, (437 / 40) % 10 = 0 and 437 % 38 = 19, so the target is
// "r-37-0-19". The 1,000 targets differ: collection and folder repeat only after 400 steps, and by
// then the last position has moved by 20, or by 2 after 800.
json::array thousand_updates() {
    json::array changes;
    for (int i = 0; i < 1000; ++i) {
        auto descriptor = request(i % 40, (i / 40) % 10, i % 38);
        // Read from the descriptor itself, so that request_id and the id inside the descriptor
        // agree. It is a copy because the descriptor is moved away below.
        const auto id = std::string(descriptor.at("id").as_string());
        descriptor["name"] = "Updated " + std::to_string(i);
        changes.push_back({{"id", "op-" + std::to_string(i)},
                           {"type", "update_request"},
                           {"request_id", id},
                           {"update_descriptor", std::move(descriptor)}});
    }
    return changes;
}

// Both in milliseconds.
struct Figures {
    double p50 = 0;
    double p99 = 0;
};

// Runs the work one round after another and takes the time of each round by itself. An exception
// from the work passes through, so a failed round yields no figures at all.
Figures measure(int rounds, const std::function<void()>& work) {
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        const auto start = Clock::now();
        work();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::ranges::sort(ms);
    // For 15 rounds, 0.5 gives index 7, the middle one, and 0.99 gives 14, the last: p99 is then
    // simply the slowest round. At least one round is needed, since size() - 1 wraps on an empty
    // list.
    const auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * ms.size()))]; };
    return {at(0.5), at(0.99)};
}

// The ratio sets the p50 against the baseline, so one slow round shows in the p99 only. The
// baseline must be in milliseconds too.
void print(const char* database, const char* what, Figures figures, double baseline) {
    std::printf("%-10s %-28s p50 %8.1f ms  p99 %8.1f ms  ratio to Boost.JSON %5.2f\n", database, what, figures.p50,
                figures.p99, figures.p50 / baseline);
}

// Each call starts its own server and signs up a new account, so one database's run leaves nothing
// behind for the next. The two baselines are measured by main beforehand.
void run_on(Backend backend, const std::string& document_text, const std::string& commit_text, double document_ms,
            double commit_ms) {
    const char* name = backend == Backend::sqlite ? "SQLite" : "PostgreSQL";
    // Declared before the server, so it is destroyed after it: the server is given its address and
    // sends sign-up mail there.
    SmtpSink sink;
    ServerProcess server({"--smtp-url", sink.url()}, backend);
    const auto account = sign_up(server.port(), sink, "bench@example.test");
    const std::vector<std::pair<std::string, std::string>> headers{{"Application-Id", application_id},
                                                                   {"Authorization", "Bearer " + account.access_token},
                                                                   {"Content-Type", "application/json"}};
    // The document goes in as text that is already serialised. The body is put together once, so
    // building it is not part of a timed round.
    const auto save_body = R"({"payload":{"dashboard":{},"workspace":)" + document_text + "}}";
    // A refused request may be answered quickly and would flatter the figures. The exception is
    // caught nowhere here, so it ends the whole program.
    const auto checked = [](const Response& response) {
        if (response.result_int() != 200)
            throw std::runtime_error("unexpected status " + std::to_string(response.result_int()));
    };
    constexpr int rounds = 15;
    // The save has to come first: the get reads back what it stored, and the commit updates
    // requests that exist only once the document is there.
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
    // Every round sends the same text. The baseline adds both parse times, because the operations
    // apply to the stored document.
    print(name, "commit 1,000 operations",
          measure(rounds,
                  [&] {
                      checked(send_request(server.port(), boost::beast::http::verb::post, "/v7/commit_user_set",
                                           commit_text, headers));
                  }),
          commit_ms + document_ms);
}

// An endpoint as an assistant's answer or a user would make it: a small JSON record.
json::object mock_endpoint(int i) {
    // The number goes into the name, path, header and body, so endpoints differ from each other: 3
    // gives a POST on "items/3", 4 a GET on "items/4".
    const auto id = std::to_string(i);
    return {{"name", "Item " + id},
            {"method", i % 2 == 0 ? "GET" : "POST"},
            {"endpoint", "items/" + id},
            {"status_code", 200},
            {"content_type", "application/json"},
            {"headers", {{"X-Item", id}}},
            {"body", {{"id", i}, {"name", "Item " + id}, {"tags", {"a", "b"}}, {"price", 9.5}}}};
}

// A fresh account's mock server of this many endpoints, and an update of its last endpoint.
struct BenchMock {
    // The whole header value with its "Bearer " prefix, as the calls take it.
    std::string bearer;
    std::string guid;
    // A complete body for /update_mock_item, which the timed calls change and send again.
    json::object update;
};

// Hands the answer through, so that a call can be wrapped where it stands and its result used at
// once. Any status but 200 throws and stops the benchmark.
ApiAnswer accepted(const ApiAnswer& answer) {
    if (answer.status != 200) throw std::runtime_error("unexpected status " + std::to_string(answer.status));
    return answer;
}

BenchMock bench_mock(unsigned short port, SmtpSink& sink, int endpoints) {
    const auto account = sign_up(port, sink, "mock" + std::to_string(endpoints) + "@example.test");
    BenchMock mock{"Bearer " + account.access_token, "", {}};
    mock.guid = accepted(post(port, "/create_mock", {{"name", "Bench"}}, mock.bearer)).text("guid");
    json::array items;
    for (int i = 0; i < endpoints; ++i) items.push_back(mock_endpoint(i));
    accepted(post(port, "/save_mock_item", {{"guid", mock.guid}, {"items", std::move(items)}}, mock.bearer));
    // The endpoints are sent without a guid of their own, so the stored ones are read back to
    // learn the guid the update must name.
    const auto stored = accepted(post(port, "/get_mock", {{"guid", mock.guid}}, mock.bearer));
    // Takes the stored items to be in the order they were sent, so that the last one is the
    // endpoint built from endpoints - 1. The list must not be empty.
    const auto& last = stored.data().at("mock").at("doc").at("items").as_array().back();
    mock.update = mock_endpoint(endpoints - 1);
    mock.update["guid"] = mock.guid;
    mock.update["item_guid"] = last.at("guid");
    mock.update["enabled"] = true;
    return mock;
}

// p50 of two calls timed in turns, so that both meet the same load of a shared machine.
std::pair<double, double> p50_in_turns(int rounds, const std::function<void()>& first,
                                       const std::function<void()>& second) {
    std::vector<double> first_ms;
    std::vector<double> second_ms;
    const auto timed = [](const std::function<void()>& work) {
        const auto start = Clock::now();
        work();
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    // The rounds run first, second, first, second and so on. Timing one call to the end before the
    // other would let a busy spell fall on just one of them.
    for (int i = 0; i < rounds; ++i) {
        first_ms.push_back(timed(first));
        second_ms.push_back(timed(second));
    }
    const auto p50 = [](std::vector<double>& ms) {
        std::ranges::sort(ms);
        // Sorted in place first; of 41 rounds, index 20 is the exact middle.
        return ms[ms.size() / 2];
    };
    return {p50(first_ms), p50(second_ms)};
}

// Both mocks live on the same server, so the only intended difference between the two sides is the
// number of endpoints.
void mock_latency_on(Backend backend) {
    const char* name = backend == Backend::sqlite ? "SQLite" : "PostgreSQL";
    SmtpSink sink;
    ServerProcess server({"--smtp-url", sink.url()}, backend);
    const auto port = server.port();
    auto small = bench_mock(port, sink, 10);
    auto large = bench_mock(port, sink, 1000);
    constexpr int rounds = 41;
    const auto get = [port](const BenchMock& mock) {
        // The returned call refers to the mock and does not copy it, so it may be used only while
        // the mock exists. Here both mocks are locals that outlast the timing.
        return [port, &mock] { accepted(post(port, "/get_mock", {{"guid", mock.guid}}, mock.bearer)); };
    };
    // Each update changes the endpoint: its status flips between two values.
    const auto update = [port](BenchMock& mock) {
        // Writes the new status into the mock itself, so the next call sees it. From the 200 that
        // mock_endpoint sets, the calls send 201, 200, 201 and so on, and no update repeats the
        // one before it.
        return [port, &mock] {
            const auto status = mock.update.at("status_code").as_int64();
            mock.update["status_code"] = status == 200 ? 201 : 200;
            accepted(post(port, "/update_mock_item", mock.update, mock.bearer));
        };
    };
    // Expects the figure for 10 endpoints first, so the small mock must be the first call given to
    // p50_in_turns. The goal is only reported: missing it changes no exit status.
    const auto line = [&](const char* what, std::pair<double, double> figures) {
        const auto [at_10, at_1000] = figures;
        const double ratio = at_1000 / at_10;
        std::printf("%-10s %-28s 10: %6.2f ms  1,000: %6.2f ms  ratio %5.2f (goal <= 10: %s)\n", name, what, at_10,
                    at_1000, ratio, ratio <= 10 ? "met" : "NOT met");
    };
    line("/get_mock", p50_in_turns(rounds, get(small), get(large)));
    line("/update_mock_item", p50_in_turns(rounds, update(small), update(large)));
}

void mock_latencies() {
    std::printf("mock server of 1,000 endpoints against 10, p50 (the two timed in turns):\n");
    mock_latency_on(Backend::sqlite);
    if (postgres_available()) mock_latency_on(Backend::postgres);
}

}  // namespace

// "mock" as the one argument runs only the mock calls.
int main(int argc, char** argv) {
    // Any other first argument is ignored and the full benchmark runs.
    if (argc > 1 && std::string_view{argv[1]} == "mock") {
        mock_latencies();
        return 0;
    }
    // Both texts are made once, so the baselines and both databases work on the same bytes.
    const auto document_text = json::serialize(large_document());
    const auto commit_text = json::serialize(json::object{{"changes", thousand_updates()}});
    std::printf("document: %.1f MB; commit body: %.1f MB\n", document_text.size() / 1e6, commit_text.size() / 1e6);
    const auto parse_and_serialise = [](const std::string& text) {
        return measure(15,
                       [&] {
                           const auto value = json::parse(text);
                           const auto again = json::serialize(value);
                           // Serialised JSON has at least one character, so this does not fire; it
                           // makes the round use its result.
                           if (again.empty()) std::abort();
                       })
            .p50;
    };
    // Measured before a server is started, so that none competes with the baselines for the
    // machine.
    const double document_ms = parse_and_serialise(document_text);
    const double commit_ms = parse_and_serialise(commit_text);
    std::printf("Boost.JSON parse + serialise: document %.1f ms, commit body %.1f ms\n", document_ms, commit_ms);
    std::printf("(a commit's ratio is to parsing and serialising both the stored document and the operations)\n");
    run_on(Backend::sqlite, document_text, commit_text, document_ms, commit_ms);
    if (postgres_available()) run_on(Backend::postgres, document_text, commit_text, document_ms, commit_ms);
    mock_latencies();
    return 0;
}
