/*
 * Sends API calls to a server on a local port and hands back each reply as a status and a parsed
 * JSON envelope. The mail side runs a Node script as a child process, which writes its messages as
 * numbered JSON files, and polls those files for the codes the server mails. sign_up joins the
 * two: it starts a sign-up over HTTP, takes the code from the sink and trades the resulting cookie
 * token for an access token. The sink must therefore be running, and known to the server, before
 * sign_up is called.
 */
#include "support/api.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace corvane::testing {

namespace json = boost::json;
using boost::beast::http::verb;

namespace {

std::vector<std::pair<std::string, std::string>> api_headers(const CallOptions& options) {
    std::vector<std::pair<std::string, std::string>> headers{{"Content-Type", "application/json"}};
    if (options.application_id) headers.emplace_back("Application-Id", application_id);
    if (!options.authorization.empty()) headers.emplace_back("Authorization", options.authorization);
    return headers;
}

// Throws when the body is not JSON or not an object, whatever the status, so an ApiAnswer always
// holds a parsed envelope.
ApiAnswer answer_of(const Response& response) {
    ApiAnswer answer;
    answer.status = static_cast<int>(response.result_int());
    json::parse_options deep;
    // Boost.JSON stops at 32 nested levels by default, which a reply with deeply nested folders
    // would exceed.
    deep.max_depth = 1000;
    auto parsed = json::parse(response.body(), {}, deep);
    answer.envelope = parsed.as_object();
    return answer;
}

}  // namespace

// Without a body the request goes out with empty text, while a body holding JSON null is sent as
// the four letters null.
ApiAnswer call(unsigned short port, verb method, const std::string& path, const std::optional<json::value>& body,
               const CallOptions& options) {
    return answer_of(
        send_request(port, method, "/v7" + path, body ? json::serialize(*body) : "", api_headers(options)));
}

ApiAnswer post_text(unsigned short port, const std::string& path, const std::string& body,
                    const std::string& authorization) {
    return answer_of(send_request(port, verb::post, "/v7" + path, body, api_headers({.authorization = authorization})));
}

ApiAnswer post(unsigned short port, const std::string& path, const json::value& body,
               const std::string& authorization) {
    return call(port, verb::post, path, body, {.authorization = authorization});
}

ApiAnswer get(unsigned short port, const std::string& path, const std::string& authorization) {
    return call(port, verb::get, path, std::nullopt, {.authorization = authorization});
}

// Returns only once the child has printed its port, so url() is usable right after construction.
SmtpSink::SmtpSink(std::string host) : host_(std::move(host)) {
    const auto script = std::string(CORVANE_SOURCE_DIR) + "/tools/test-peers/smtp-sink.mjs";
    const auto out_path = dir_.path() + "/sink.out";
    // The child inherits a copy of unflushed stdio buffers, and freopen would write that text out
    // a second time.
    std::fflush(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
        std::freopen(out_path.c_str(), "w", stdout);
        ::execlp("node", "node", script.c_str(), "--port", "0", "--dir", (dir_.path() + "/mail").c_str(), "--host",
                 host_.c_str(), nullptr);
        // Reached only if execlp fails. _Exit skips the exit handlers and static destructors that
        // belong to the parent test program.
        std::_Exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    const std::regex listening("listening on [^ ]+:([0-9]+)");
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream file(out_path);
        std::stringstream text;
        text << file.rdbuf();
        std::smatch match;
        const auto content = text.str();
        if (std::regex_search(content, match, listening)) {
            port_ = static_cast<unsigned short>(std::stoi(match[1]));
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    throw std::runtime_error("smtp-sink did not start (is tools/test-peers installed?)");
}

SmtpSink::~SmtpSink() {
    // kill() with 0 or a negative number signals whole groups of processes, so only a real child's
    // pid may get past here.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    // Waiting reaps the child and makes sure it has ended before dir_, where it writes, is
    // destroyed.
    int status = 0;
    ::waitpid(pid_, &status, 0);
}

std::vector<json::object> SmtpSink::messages() const {
    std::vector<std::pair<int, json::object>> numbered;
    const auto mail_dir = dir_.path() + "/mail";
    if (!std::filesystem::exists(mail_dir)) return {};
    for (const auto& entry : std::filesystem::directory_iterator(mail_dir)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        numbered.emplace_back(std::stoi(entry.path().stem().string()), json::parse(text.str()).as_object());
    }
    // Sorted by number, not by file name, so 10.json follows 9.json and the last element is the
    // newest message.
    std::ranges::sort(numbered, {}, [](const auto& item) { return item.first; });
    std::vector<json::object> out;
    for (auto& [_, message] : numbered) out.push_back(std::move(message));
    return out;
}

// Rereads the mail directory every 20 ms for up to 20 seconds. Only the first recipient is
// compared, and a message without a code is passed over in favour of an older one.
std::string SmtpSink::code_for(const std::string& email) const {
    // The word boundaries keep six digits inside a longer number from matching.
    const std::regex code("\\b([0-9]{6})\\b");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        const auto all = messages();
        for (auto message = all.rbegin(); message != all.rend(); ++message) {
            const auto& to = message->at("to").as_array();
            if (to.empty() || to[0].as_string() != email) continue;
            const std::string text(message->at("text").as_string());
            std::smatch match;
            if (std::regex_search(text, match, code)) return match[1];
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    throw std::runtime_error("no code mailed to " + email);
}

SignedUp sign_up(unsigned short port, const SmtpSink& sink, const std::string& email, const std::string& password,
                 const std::string& name) {
    const auto started = post(port, "/email_signup_start", {{"name", name}, {"email", email}, {"password", password}});
    if (started.status != 200) throw std::runtime_error("sign-up start failed: " + json::serialize(started.envelope));
    const auto confirmed = post(port, "/email_signup_confirm",
                                {{"challenge_id", started.text("challenge_id")}, {"pin", sink.code_for(email)}});
    if (confirmed.status != 200) throw std::runtime_error("confirm failed: " + json::serialize(confirmed.envelope));
    const auto cookie = confirmed.text("login_cookie_token");
    // The cookie token is the whole Authorization value here, with no "Bearer " in front.
    const auto exchanged = post(port, "/login_by_cookie_token", json::object{}, cookie);
    if (exchanged.status != 200) throw std::runtime_error("exchange failed: " + json::serialize(exchanged.envelope));
    return {cookie, exchanged.text("token")};
}

}  // namespace corvane::testing
