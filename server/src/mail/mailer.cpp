#include "mail/mailer.hpp"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <stdexcept>

#include "auth/secrets.hpp"

namespace corvane::mail {

namespace {

// The address part of "Name <address>", or the text itself.
std::string bare_address(const std::string& from) {
    const auto open = from.find('<');
    const auto close = from.rfind('>');
    if (open != std::string::npos && close != std::string::npos && close > open) {
        return from.substr(open + 1, close - open - 1);
    }
    return from;
}

// "<random@domain of the sender>": unique, and says nothing about the recipient or the code.
std::string message_id(const std::string& from) {
    const auto address = bare_address(from);
    const auto at = address.rfind('@');
    const auto domain = at == std::string::npos || at + 1 == address.size() ? "corvane.local" : address.substr(at + 1);
    return "<" + auth::to_hex(auth::random_bytes(16)) + "@" + domain + ">";
}

std::string rfc5322_date() {
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S +0000", &utc);
    return text;
}

struct Upload {
    std::string data;
    std::size_t offset = 0;
};

std::size_t read_upload(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto& upload = *static_cast<Upload*>(user);
    const auto n = std::min(size * count, upload.data.size() - upload.offset);
    std::copy_n(upload.data.data() + upload.offset, n, buffer);
    upload.offset += n;
    return n;
}

class SmtpMailer final : public Mailer {
public:
    SmtpMailer(std::string url, std::string from, Encryption encryption)
        : url_(std::move(url)), from_(std::move(from)), encryption_(encryption) {}

    void send(const Message& message) override {
        Upload upload{"Date: " + rfc5322_date() + "\r\nMessage-ID: " + message_id(from_) + "\r\nTo: <" + message.to +
                      ">\r\nFrom: " + from_ + "\r\nSubject: " + message.subject +
                      "\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" + message.text +
                      "\r\n"};
        std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
        if (!curl) throw std::runtime_error("curl_easy_init failed");
        const auto sender = "<" + bare_address(from_) + ">";
        const auto recipient = "<" + message.to + ">";
        curl_slist* recipients = curl_slist_append(nullptr, recipient.c_str());
        curl_easy_setopt(curl.get(), CURLOPT_URL, url_.c_str());
        curl_easy_setopt(curl.get(), CURLOPT_MAIL_FROM, sender.c_str());
        curl_easy_setopt(curl.get(), CURLOPT_MAIL_RCPT, recipients);
        curl_easy_setopt(curl.get(), CURLOPT_READFUNCTION, read_upload);
        curl_easy_setopt(curl.get(), CURLOPT_READDATA, &upload);
        curl_easy_setopt(curl.get(), CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, 10L);
        curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 30L);
        curl_easy_setopt(curl.get(), CURLOPT_USE_SSL,
                         static_cast<long>(encryption_ == Encryption::required ? CURLUSESSL_ALL : CURLUSESSL_TRY));
        const auto code = curl_easy_perform(curl.get());
        curl_slist_free_all(recipients);
        if (code != CURLE_OK) throw std::runtime_error(std::string("SMTP: ") + curl_easy_strerror(code));
    }

private:
    std::string url_;
    std::string from_;
    Encryption encryption_;
};

class LogOutbox final : public Mailer {
public:
    void send(const Message& message) override {
        // The one place a code may reach the log: development runs without SMTP read it here.
        spdlog::warn("event=dev_outbox to={} subject=\"{}\" text=\"{}\"", message.to, message.subject, message.text);
    }
};

}  // namespace

bool names_loopback_host(const std::string& url) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), &curl_url_cleanup);
    char* host = nullptr;
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
        curl_url_get(parsed.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK)
        return false;
    const std::string name(host);
    curl_free(host);
    if (name == "localhost" || name == "[::1]") return true;
    in_addr v4{};
    return inet_pton(AF_INET, name.c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24U) == 127U;
}

Encryption encryption_for(const std::string& url, bool production) {
    return production && !names_loopback_host(url) ? Encryption::required : Encryption::when_offered;
}

std::unique_ptr<Mailer> smtp_mailer(std::string url, std::string from, Encryption encryption) {
    return std::make_unique<SmtpMailer>(std::move(url), std::move(from), encryption);
}

std::unique_ptr<Mailer> log_outbox() {
    return std::make_unique<LogOutbox>();
}

}  // namespace corvane::mail
