/*
 * Checks that a production server mails a sign-up code over an unencrypted connection to a
 * loopback host and refuses any other, first at the URL test and then end to end. For each mode
 * and host, a sink and a server process are started, a sign-up is posted, and the HTTP status is
 * compared with the mails the sink holds. The sink comes first because the server's command line
 * carries its URL.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <boost/json.hpp>

#include "mail/mailer.hpp"
#include "support/api.hpp"
#include "support/server_process.hpp"

namespace corvane::testing {
namespace {

// An IPv4 address of this machine that is not loopback, to stand for a mail server elsewhere;
// empty when there is none.
std::string outside_address() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return {};
    std::string found;
    for (const auto* entry = interfaces; entry != nullptr && found.empty(); entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
        const auto address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr;
        if ((ntohl(address.s_addr) >> 24U) == 127U) continue;
        char text[INET_ADDRSTRLEN] = {};
        if (inet_ntop(AF_INET, &address, text, sizeof text) != nullptr) found = text;
    }
    freeifaddrs(interfaces);
    return found;
}

TEST(MailHost, LoopbackIsThisMachineOnly) {
    // "127.0.0.1.example.test" is a DNS name that merely starts like a loopback address, so
    // comparing prefixes would be wrong.
    const std::pair<const char*, bool> cases[] = {
        {"smtp://localhost:2525", true},
        {"smtp://127.0.0.1:25", true},
        {"smtp://127.9.8.7", true},
        {"smtp://[::1]:25", true},
        {"smtp://mail.example.test:587", false},
        {"smtp://127.0.0.1.example.test", false},
        {"smtps://10.0.0.1", false},
        {"not a url", false},
    };
    for (const auto& [url, loopback] : cases) EXPECT_EQ(mail::names_loopback_host(url), loopback) << url;
}

// The sink offers no STARTTLS, as a mail server does when someone on the way strips the offer.
TEST(MailEncryption, ProductionSendsSignUpCodesInClearOnlyToThisMachine) {
    const auto outside = outside_address();
    if (outside.empty()) GTEST_SKIP() << "no non-loopback IPv4 address to stand for a remote mail server";
    struct Case {
        const char* mode;
        std::string host;
        bool delivered;
    };
    const Case cases[] = {
        {"production", "127.0.0.1", true},
        {"production", outside, false},
        {"development", outside, true},
    };
    for (const auto& c : cases) {
        const SmtpSink sink(c.host);
        const ServerProcess server({"--mode", c.mode, "--smtp-url", sink.url()});
        const auto started = post(server.port(), "/email_signup_start",
                                  {{"name", "N"}, {"email", "n@example.test"}, {"password", "long enough"}});
        // The sign-up call itself reports the refusal, and the empty sink shows that nothing was
        // delivered before it.
        EXPECT_EQ(started.status, c.delivered ? 200 : 502) << c.mode << " " << c.host;
        EXPECT_EQ(sink.messages().size(), c.delivered ? 1U : 0U) << c.mode << " " << c.host;
    }
}

}  // namespace
}  // namespace corvane::testing
