#pragma once

#include <memory>
#include <string>

namespace corvane::mail {

struct Message {
    std::string to;  // a validated address
    std::string subject;
    std::string text;
};

// Sends one e-mail; blocks, so call from the blocking pool. Throws on failure.
class Mailer {
public:
    virtual ~Mailer() = default;
    virtual void send(const Message& message) = 0;
};

// SMTP through libcurl, e.g. smtp://127.0.0.1:2525 or smtps://user:pass@host.
std::unique_ptr<Mailer> smtp_mailer(std::string url, std::string from);

// Development only: writes each message to the server log instead of sending it.
std::unique_ptr<Mailer> log_outbox();

}  // namespace corvane::mail
