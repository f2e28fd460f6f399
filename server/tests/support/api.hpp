#pragma once

#include <boost/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "support/server_process.hpp"

namespace corvane::testing {

// The identifier the server accepts by default (the local build's).
inline const std::string application_id = CORVANE_LOCAL_APPLICATION_ID;

struct ApiAnswer {
    int status = 0;
    boost::json::object envelope;

    [[nodiscard]] const boost::json::value& data() const { return envelope.at("data"); }
    [[nodiscard]] std::string text(std::string_view member) const { return std::string(data().at(member).as_string()); }
};

struct CallOptions {
    std::string authorization;  // the whole header value; empty: none
    bool application_id = true;
};

// One API call with the headers the clients send; `body` is sent as JSON text.
ApiAnswer call(unsigned short port, boost::beast::http::verb verb, const std::string& path,
               const std::optional<boost::json::value>& body = std::nullopt, const CallOptions& options = {});
ApiAnswer post(unsigned short port, const std::string& path, const boost::json::value& body,
               const std::string& authorization = {});
ApiAnswer get(unsigned short port, const std::string& path, const std::string& authorization = {});
// A POST whose body is sent as written, so it may hold what no JSON value can (1e400).
ApiAnswer post_text(unsigned short port, const std::string& path, const std::string& body,
                    const std::string& authorization = {});

// The SMTP sink of tools/test-peers, on a free port of the given local address (loopback
// unless told).
class SmtpSink {
public:
    explicit SmtpSink(std::string host = "127.0.0.1");
    ~SmtpSink();
    SmtpSink(const SmtpSink&) = delete;
    SmtpSink& operator=(const SmtpSink&) = delete;

    [[nodiscard]] std::string url() const { return "smtp://" + host_ + ":" + std::to_string(port_); }
    // The six-digit code of the latest message to that address; waits for it to arrive.
    std::string code_for(const std::string& email) const;
    // Every message received so far, as the sink wrote them.
    [[nodiscard]] std::vector<boost::json::object> messages() const;

private:
    TempDir dir_;
    std::string host_;
    int pid_ = -1;
    unsigned short port_ = 0;
};

struct SignedUp {
    std::string login_cookie_token;
    std::string access_token;
};

// Sign-up start → the mailed code → confirm → login_by_cookie_token.
SignedUp sign_up(unsigned short port, const SmtpSink& sink, const std::string& email,
                 const std::string& password = "correct horse", const std::string& name = "Test User");

}  // namespace corvane::testing
