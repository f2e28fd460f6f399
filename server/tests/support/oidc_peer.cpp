/*
 * Runs the OpenID Connect provider as a Node child process for as long as the object lives, and
 * plays the browser's part against it. The constructor forks, sends the child's stdout to a file
 * in its own temporary directory and polls that file until the address appears, so the issuer is
 * known once construction succeeds. authorize() then makes one request and hands back the redirect
 * address unfollowed, from which query_parameter() picks single values.
 */
#include "support/oidc_peer.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace corvane::testing {

OidcPeer::OidcPeer(const std::string& email, bool forge) {
    const auto script = std::string(CORVANE_SOURCE_DIR) + "/tools/test-peers/oidc-provider.mjs";
    const auto out_path = dir_.path() + "/provider.out";
    // Without this flush, the child's freopen could write out its inherited copy of pending stdout
    // text a second time.
    std::fflush(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
        if (std::freopen(out_path.c_str(), "w", stdout) == nullptr) std::_Exit(126);
        if (forge)
            ::execlp("node", "node", script.c_str(), "--email", email.c_str(), "--forge", nullptr);
        else
            ::execlp("node", "node", script.c_str(), "--email", email.c_str(), nullptr);
        std::_Exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    const std::regex listening("listening on (http://127\\.0\\.0\\.1:[0-9]+)");
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream file(out_path);
        std::stringstream text;
        text << file.rdbuf();
        const auto content = text.str();
        std::smatch match;
        if (std::regex_search(content, match, listening)) {
            issuer_ = match[1];
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    throw std::runtime_error("oidc-provider did not start (is tools/test-peers installed?)");
}

OidcPeer::~OidcPeer() {
    // kill() takes -1 as every process it may signal, hence the guard. The wait below ends before
    // dir_ is removed with the other members.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
}

std::string OidcPeer::authorize(const std::string& authorization_url) const {
    const std::regex origin("^http://127\\.0\\.0\\.1:([0-9]+)(/.*)$");
    std::smatch match;
    if (!std::regex_match(authorization_url, match, origin))
        throw std::runtime_error("not this provider: " + authorization_url);
    const auto response =
        send_request(static_cast<unsigned short>(std::stoi(match[1])), boost::beast::http::verb::get, match[2]);
    if (response.result_int() != 302)
        throw std::runtime_error("provider answered " + std::to_string(response.result_int()));
    return std::string(response[boost::beast::http::field::location]);
}

std::string query_parameter(const std::string& url, const std::string& name) {
    const auto query = url.find('?');
    if (query == std::string::npos) return {};
    std::string_view rest(url);
    rest.remove_prefix(query + 1);
    while (!rest.empty()) {
        const auto end = rest.find('&');
        const auto pair = rest.substr(0, end);
        // A pair without '=' is passed over; otherwise npos + 1 would wrap to 0 and return the
        // name as its own value. The value is whatever follows the first '=', not percent-decoded:
        // for state in ?code=a&state=x=1 it is x=1.
        if (pair.substr(0, pair.find('=')) == name && pair.find('=') != std::string_view::npos)
            return std::string(pair.substr(pair.find('=') + 1));
        // Past the last pair, npos + 1 would remove nothing and the loop would not end.
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return {};
}

}  // namespace corvane::testing
