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

// How an smtp:// connection treats STARTTLS (smtps:// is encrypted from the start either way).
enum class Encryption {
    when_offered,  // a server, or a man in the middle, that offers none gets the mail in clear
    required,      // no STARTTLS, no mail
};

// Production mail carries sign-up codes: encrypted unless the mail server runs on this machine,
// where nobody else can read the connection.
Encryption encryption_for(const std::string& url, bool production);

// Whether the URL's host is this machine: localhost, 127.0.0.0/8 or ::1.
bool names_loopback_host(const std::string& url);

// SMTP through libcurl, e.g. smtp://127.0.0.1:2525 or smtps://user:pass@host.
std::unique_ptr<Mailer> smtp_mailer(std::string url, std::string from, Encryption encryption);

// Development only: writes each message to the server log instead of sending it.
std::unique_ptr<Mailer> log_outbox();

}  // namespace corvane::mail
