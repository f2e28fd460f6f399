/*
 * Puts a server under load with one thread and one kept-alive connection per account, then checks
 * that it kept the writes it acknowledged. Accounts are signed up first, and a Load starts its
 * threads as soon as it is constructed. Each thread repeats a cycle of calls and notes timings,
 * refusals and answered writes in its own Client. figures() and lost_writes() read those records
 * without a lock, so wait() has to come before either of them.
 */
#include "support/load.hpp"

#include <array>
#include <boost/asio/io_context.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>
#include <boost/json.hpp>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>

namespace corvane::testing {

namespace json = boost::json;
namespace beast_http = boost::beast::http;
using Clock = std::chrono::steady_clock;
using Request = beast_http::request<beast_http::string_body>;

namespace {

// One client's kept-alive connection.
class KeptAlive {
public:
    explicit KeptAlive(unsigned short port) : port_(port) {}

    // The answer, or nothing when none came: the connection was refused, or closed before a byte
    // of the answer arrived (a kept-alive connection the server had closed is tried once more on
    // a new one). `broken` is set when part of an answer came and then the connection ended.
    std::optional<Response> exchange(Request& request, bool& broken) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            // Remembered before connecting, because only a failure on an older connection earns a
            // second attempt. The first failure drops the stream, so the second attempt always
            // runs on a new one and the loop ends there.
            const bool reused = stream_ != nullptr;
            if (!connect()) return std::nullopt;
            boost::beast::error_code error;
            beast_http::write(*stream_, request, error);
            boost::beast::flat_buffer buffer;
            beast_http::response_parser<beast_http::string_body> parser;
            // Beast limits a response body to 8 MB by default, and a larger workspace would be
            // reported as a read error. This raises the limit to 1 GiB.
            parser.body_limit(1ULL << 30);
            if (!error) beast_http::read(*stream_, buffer, parser, error);
            if (!error) {
                auto response = parser.release();
                // The server will close this connection, so the next exchange opens a new one
                // instead of failing on it first.
                if (!response.keep_alive()) stream_.reset();
                return response;
            }
            stream_.reset();
            // Any byte received means the server had begun to answer, so the request is counted as
            // broken and not sent again. Bytes may sit in the buffer before the parser has
            // accepted any, hence both tests.
            if (parser.got_some() || buffer.size() != 0) {
                broken = true;
                return std::nullopt;
            }
            if (!reused) return std::nullopt;
        }
        return std::nullopt;
    }

private:
    bool connect() {
        if (stream_) return true;
        auto stream = std::make_unique<boost::beast::tcp_stream>(context_);
        boost::beast::error_code error;
        stream->socket().connect({boost::asio::ip::make_address("127.0.0.1"), port_}, error);
        if (error) return false;
        // Stored only after the connect succeeded, so a non-null stream_ always stands for a
        // connection that was made.
        stream_ = std::move(stream);
        return true;
    }

    unsigned short port_;
    // Declared before stream_ so that it is destroyed after it, as the stream's socket belongs to
    // this context.
    boost::asio::io_context context_;
    std::unique_ptr<boost::beast::tcp_stream> stream_;
};

Request api_request(beast_http::verb verb, const std::string& path, const std::string& body,
                    const std::string& authorization) {
    Request request{verb, "/v7" + path, 11};
    request.set(beast_http::field::host, "127.0.0.1");
    request.set("Application-Id", application_id);
    request.set(beast_http::field::content_type, "application/json");
    if (!authorization.empty()) request.set(beast_http::field::authorization, authorization);
    request.body() = body;
    // Derives Content-Length from the body, so it must come after the body is set.
    request.prepare_payload();
    return request;
}

json::value data_of(const Response& response) {
    return json::parse(response.body()).at("data");
}

json::object request_record(const std::string& id) {
    return {{"id", id},
            {"name", "Request " + id},
            {"method", "POST"},
            {"url", "https://api.example.test/items/" + id},
            {"headers", {{{"key", "Accept"}, {"value", "application/json"}, {"enabled", true}}}},
            {"query_params", json::array{}},
            {"body", {{"type", "json"}, {"content", R"({"name": "example", "count": 42})"}}}};
}

// The number travels in the workspace name, as in "save 7", and lost_writes reads it back from
// there to tell which save the server holds. The rest of the document is the same each time.
std::string save_body(int number) {
    json::array requests;
    for (int i = 0; i < 5; ++i) requests.push_back(request_record("s" + std::to_string(i)));
    const json::value workspace = {
        {"name", "save " + std::to_string(number)},
        {"collections", {{{"id", "c"}, {"name", "C"}, {"folders", json::array{}}, {"requests", std::move(requests)}}}}};
    return json::serialize(json::object{{"payload", {{"dashboard", json::object{}}, {"workspace", workspace}}}});
}

}  // namespace

const char* load_call_name(LoadCall call) {
    switch (call) {
        case LoadCall::signin:
            return "signin";
        case LoadCall::cookie_signin:
            return "login_by_cookie_token";
        case LoadCall::get:
            return "get_user_set";
        case LoadCall::save:
            return "save_user_set";
        case LoadCall::commit:
            return "commit_user_set";
        case LoadCall::mock:
            return "mock hit";
    }
    return "";
}

// Four threads share the work. Each takes the next free index and writes only to that slot of a
// vector sized beforehand, so the accounts need no lock.
std::vector<LoadAccount> sign_up_accounts(unsigned short port, const SmtpSink& sink, int count,
                                          const std::string& prefix) {
    std::vector<LoadAccount> accounts(static_cast<std::size_t>(count));
    std::atomic<int> next{0};
    std::exception_ptr failure;
    std::mutex failure_lock;
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&] {
            // The atomic increment hands each index to one thread only. The loop ends for a thread
            // when it draws an index past the last account.
            for (int i = next++; i < count; i = next++) {
                auto& account = accounts[static_cast<std::size_t>(i)];
                account.email = prefix + "-" + std::to_string(i) + "@example.test";
                account.password = "load password " + std::to_string(i);
                try {
                    const auto signed_up = sign_up(port, sink, account.email, account.password);
                    account.login_cookie_token = signed_up.login_cookie_token;
                    account.access_token = signed_up.access_token;
                } catch (...) {
                    const std::lock_guard lock(failure_lock);
                    // An exception leaving a thread would end the program, so it is kept and
                    // rethrown by the caller's thread after the joins. A failed worker stops while
                    // the others go on, and of several failures the last one stored is reported.
                    failure = std::current_exception();
                    return;
                }
            }
        });
    }
    for (auto& worker : workers) worker.join();
    if (failure) std::rethrow_exception(failure);
    return accounts;
}

// Creates a mock and then saves one GET item in it, returning the guid. The body must be valid
// JSON text, since it is parsed and sent as a value, not as a string.
std::string create_mock(unsigned short port, const LoadAccount& owner, const std::string& path,
                        const std::string& body) {
    const auto bearer = "Bearer " + owner.access_token;
    const auto created = post(port, "/create_mock", {{"name", "Load"}}, bearer);
    if (created.status != 200) throw std::runtime_error("create_mock failed: " + json::serialize(created.envelope));
    const auto guid = created.text("guid");
    const auto saved = post(port, "/save_mock_item",
                            {{"guid", guid},
                             {"name", "Load"},
                             {"method", "GET"},
                             {"endpoint", path},
                             {"status_code", 200},
                             {"content_type", "application/json"},
                             {"headers", json::object{}},
                             {"body", json::parse(body)}},
                            bearer);
    if (saved.status != 200) throw std::runtime_error("save_mock_item failed: " + json::serialize(saved.envelope));
    return guid;
}

// Written by one thread alone while the load runs. The sent and acknowledged marks are kept apart
// because a request may have reached the server without its answer coming back.
struct Load::Client {
    int index = 0;
    LoadAccount account;
    bool snapshot = true;  // saves whole documents; otherwise commits operations
    std::map<LoadCall, CallFigures> figures;
    int acked_save = 0;                       // the last save answered 2xx
    int sent_save = 0;                        // the last save sent
    std::vector<std::string> acked_requests;  // requests created by operations answered as done
    int next_request = 0;
};

Load::Load(unsigned short port, std::vector<LoadAccount> accounts, LoadOptions options)
    : port_(port), options_(std::move(options)) {
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        auto client = std::make_unique<Client>();
        client->index = static_cast<int>(i);
        client->account = std::move(accounts[i]);
        // Even clients save whole documents and odd ones commit operations, so a run with two or
        // more accounts covers both ways of writing.
        client->snapshot = i % 2 == 0;
        clients_.push_back(std::move(client));
    }
    // Threads start only after the client list is complete. run_client reads its size and each
    // thread holds a reference to an element, so growing the list later would break both.
    for (auto& client : clients_) threads_.emplace_back([this, &client] { run_client(*client); });
}

// Destroying a std::thread that is still joinable ends the program, so the threads are joined here
// even when the owner never called wait().
Load::~Load() {
    stop();
    wait();
}

// The joinable test lets this be called more than once, as the destructor does after an explicit
// wait().
void Load::wait() {
    for (auto& thread : threads_)
        if (thread.joinable()) thread.join();
}

// Sends one call at a time until the time is up, a stop is asked for or no answer comes. Having a
// single request under way is what lets the acknowledged marks be kept as plain counters.
void Load::run_client(Client& client) {
    KeptAlive connection(port_);
    const auto started = Clock::now();
    const auto ends = started + options_.duration;
    // Spreads the password sign-ins evenly over the run, away from both ends: 3 clients in a 40
    // second run sign in at about 10, 20 and 30 seconds.
    const auto signin_at = started + options_.duration * (client.index + 1) / static_cast<long>(clients_.size() + 1);
    bool password_signin_due = options_.password_signins;
    // The order of calls a client repeats: reads, writes and mock hits, and now and then a new
    // access token for its login cookie token, as a reload of the web app does.
    static constexpr std::array cycle{LoadCall::get,  LoadCall::save, LoadCall::mock, LoadCall::save,
                                      LoadCall::mock, LoadCall::get,  LoadCall::save, LoadCall::cookie_signin};
    for (std::size_t step = 0; !stopping_ && Clock::now() < ends; ++step) {
        auto call = cycle[step % cycle.size()];
        // The sign-in takes the place of the call whose turn it was. The flag is cleared only by a
        // 2xx answer, so after a refusal the next step tries again.
        if (password_signin_due && Clock::now() >= signin_at) call = LoadCall::signin;
        if (call == LoadCall::mock && options_.mock_target.empty()) call = LoadCall::get;
        // Comes after the mock substitution and changes only saves, so a client sends one kind of
        // write throughout.
        if (call == LoadCall::save && !client.snapshot) call = LoadCall::commit;

        // Rebuilt at each step because a sign-in may have replaced the access token since the last
        // one.
        const auto bearer = "Bearer " + client.account.access_token;
        Request request;
        std::vector<std::string> created;
        switch (call) {
            case LoadCall::signin:
                request = api_request(beast_http::verb::post, "/signin",
                                      json::serialize(json::object{{"login_name", client.account.email},
                                                                   {"password", client.account.password}}),
                                      "");
                break;
            case LoadCall::cookie_signin:
                request = api_request(beast_http::verb::post, "/login_by_cookie_token", "{}",
                                      client.account.login_cookie_token);
                break;
            case LoadCall::get:
                request = api_request(beast_http::verb::get, "/get_user_set", "", bearer);
                break;
            case LoadCall::save:
                // Raised before sending, so a save that gets no answer still counts as sent, and
                // lost_writes accepts it if it landed.
                request = api_request(beast_http::verb::post, "/save_user_set", save_body(++client.sent_save), bearer);
                break;
            case LoadCall::commit: {
                json::array changes;
                // True for the first commit only, which puts the creation of collection "c" ahead
                // of the requests that refer to it.
                if (client.next_request == 0) {
                    changes.push_back({{"id", "op-c"},
                                       {"type", "create_collection"},
                                       {"collection_id", "c"},
                                       {"collection", {{"id", "c"}, {"name", "C"}}}});
                }
                for (int i = 0; i < 2; ++i) {
                    // The client's index and a running number keep ids unique: client 3 creates
                    // q3-0 and q3-1 in its first commit, then q3-2 and q3-3.
                    const auto id = "q" + std::to_string(client.index) + "-" + std::to_string(client.next_request++);
                    changes.push_back({{"id", "op-" + id},
                                       {"type", "create_request"},
                                       {"request_id", id},
                                       {"collection_id", "c"},
                                       {"folder_id", nullptr},
                                       {"request", request_record(id)}});
                    // Kept in the order of the operations, so that the results can be matched to
                    // the ids by position below.
                    created.push_back(id);
                }
                request = api_request(beast_http::verb::post, "/commit_user_set",
                                      json::serialize(json::object{{"changes", std::move(changes)}}), bearer);
                break;
            }
            case LoadCall::mock:
                request = Request{beast_http::verb::get, options_.mock_target, 11};
                request.set(beast_http::field::host, "127.0.0.1");
                break;
        }

        // The time measured includes opening a connection and a second attempt, if exchange()
        // needed them.
        const auto sent = Clock::now();
        bool broken = false;
        const auto response = connection.exchange(request, broken);
        if (broken) ++broken_;
        if (!response) return;  // the server went away
        ++answered_;
        auto& figures = client.figures[call];
        const auto status = response->result_int();
        // A 503 counts as a server error, while a 404 or a 302 counts as a refusal. Neither leaves
        // a timing or moves an acknowledged mark, but both are included in answered_.
        if (status >= 500) {
            ++figures.server_errors;
            continue;
        }
        if (status < 200 || status >= 300) {
            ++figures.refusals;
            continue;
        }
        figures.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        switch (call) {
            case LoadCall::signin:
                password_signin_due = false;
                // Both kinds of sign-in return the new access token in the same place.
                [[fallthrough]];
            case LoadCall::cookie_signin:
                client.account.access_token = std::string(data_of(*response).at("token").as_string());
                break;
            case LoadCall::save:
                // With one request under way at a time, the last save sent is the one just
                // answered.
                client.acked_save = client.sent_save;
                break;
            case LoadCall::commit: {
                const auto data = data_of(*response);
                const auto& results = data.at("results").as_array();
                // The first operation of the first commit creates the collection.
                const auto first = results.size() - created.size();
                // The created requests are the tail of the results. The first commit has 3 results
                // for 2 requests, so they start at index 1; later commits have 2 and start at 0. A
                // commit answered 2xx can still contain failed operations, each counted as a
                // refusal.
                for (std::size_t i = 0; i < created.size(); ++i) {
                    if (results.at(first + i).at("success").as_bool())
                        client.acked_requests.push_back(created[i]);
                    else
                        ++figures.refusals;
                }
                break;
            }
            case LoadCall::get:
            case LoadCall::mock:
                break;
        }
    }
}

// Merges the clients' records per kind of call. The timings are appended client by client, so they
// are neither sorted nor in the order of time.
std::map<LoadCall, CallFigures> Load::figures() const {
    std::map<LoadCall, CallFigures> all;
    for (const auto& client : clients_) {
        for (const auto& [call, figures] : client->figures) {
            auto& merged = all[call];
            merged.ms.insert(merged.ms.end(), figures.ms.begin(), figures.ms.end());
            merged.server_errors += figures.server_errors;
            merged.refusals += figures.refusals;
        }
    }
    return all;
}

// Reads each workspace back and returns one line of text per problem, so an empty result means
// that no acknowledged write was missed. The port is a parameter, so the server asked may listen
// elsewhere than the one that took the load.
std::vector<std::string> Load::lost_writes(unsigned short port) const {
    std::vector<std::string> lost;
    for (const auto& client : clients_) {
        const auto& account = client->account;
        const auto answer = get(port, "/get_user_set", "Bearer " + account.access_token);
        // A workspace that cannot be read is reported as a loss, even for a client that had no
        // write acknowledged.
        if (answer.status != 200) {
            lost.push_back(account.email + ": the workspace cannot be read (" + std::to_string(answer.status) + ")");
            continue;
        }
        const auto& workspace = answer.data().at("workspace").as_object();
        if (client->snapshot) {
            if (client->acked_save == 0) continue;
            const std::string name(workspace.at("name").as_string());
            // "save 12" gives 12. Any other name gives 0, which is below every acknowledged number
            // and is therefore reported. With save 6 answered and 7 sent, both 6 and 7 pass while
            // 5 is a loss.
            const int stored = name.starts_with("save ") ? std::stoi(name.substr(5)) : 0;
            // A save sent after the last answered one may have landed too.
            if (stored < client->acked_save || stored > client->sent_save)
                lost.push_back(account.email + ": save " + std::to_string(client->acked_save) +
                               " was answered, the workspace holds \"" + name + "\"");
            continue;
        }
        // Only the collections' own request lists are searched, which is enough because the
        // commits create requests outside any folder. Just the ids are compared, not the contents.
        std::set<std::string> present;
        for (const auto& collection : workspace.at("collections").as_array()) {
            for (const auto& request : collection.at("requests").as_array())
                present.emplace(request.at("id").as_string());
        }
        for (const auto& id : client->acked_requests)
            if (!present.contains(id)) lost.push_back(account.email + ": request " + id + " was committed and is gone");
    }
    return lost;
}

}  // namespace corvane::testing
