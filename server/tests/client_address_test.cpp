/*
 * Checks how the server decides which address a request comes from when proxies may stand in front
 * of it. Address ranges are parsed first, then client_address() is given a peer, forwarding
 * headers and the trusted ranges. The last tests start real servers to show that the sign-in
 * failure limit follows that decision and that a bad range keeps the server from starting.
 */
#include "http/client_address.hpp"

#include <gtest/gtest.h>

#include "support/api.hpp"
#include "support/server_process.hpp"

namespace corvane::testing {
namespace {

using boost::asio::ip::make_address;
using boost::beast::http::verb;

// Each range must parse, since the result is dereferenced without a check; use it only with
// literals known to be valid.
http::TrustedProxies proxies(std::initializer_list<const char*> ranges) {
    std::vector<http::AddressRange> parsed;
    for (const auto* range : ranges) parsed.push_back(*http::AddressRange::parse(range));
    return http::TrustedProxies(std::move(parsed));
}

TEST(ClientAddress, RangesParseAsCidrOrSingleAddresses) {
    for (const auto* good : {"10.0.0.0/8", "192.0.2.7", "0.0.0.0/0", "2001:db8::/32", "::1", "::/0"}) {
        EXPECT_TRUE(http::AddressRange::parse(good)) << good;
    }
    // The prefix may not exceed the address width, 32 bits for IPv4 and 128 for IPv6, and an
    // address must be complete: neither a host name nor three octets will do.
    for (const auto* bad : {"", "10.0.0.0/33", "10.0.0.0/", "10.0.0.0/x", "::1/129", "localhost", "10.0.0"}) {
        EXPECT_FALSE(http::AddressRange::parse(bad)) << bad;
    }
    const auto range = *http::AddressRange::parse("10.1.0.0/16");
    EXPECT_TRUE(range.contains(make_address("10.1.255.3")));
    EXPECT_FALSE(range.contains(make_address("10.2.0.1")));
    EXPECT_TRUE(range.contains(make_address("::ffff:10.1.0.9")));
    EXPECT_FALSE(range.contains(make_address("2001:db8::1")));
}

TEST(ClientAddress, TheRightmostUntrustedHopIsTheClient) {
    struct Case {
        std::string name;
        std::string peer;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string client;
    };
    const std::vector<Case> cases{
        {"untrusted peer: header ignored", "203.0.113.9", {{"X-Forwarded-For", "198.51.100.1"}}, "203.0.113.9"},
        {"trusted peer without header", "10.0.0.2", {}, "10.0.0.2"},
        {"one hop", "10.0.0.2", {{"X-Forwarded-For", "198.51.100.1"}}, "198.51.100.1"},
        {"client-written entries are skipped",
         "10.0.0.2",
         {{"X-Forwarded-For", "192.0.2.66, 198.51.100.1"}},
         "198.51.100.1"},
        {"trusted hops are skipped", "10.0.0.2", {{"X-Forwarded-For", "198.51.100.1, 10.0.0.7"}}, "198.51.100.1"},
        {"every hop trusted", "10.0.0.2", {{"X-Forwarded-For", "10.0.0.9, 10.0.0.7"}}, "10.0.0.9"},
        {"header lines in order",
         "10.0.0.2",
         {{"X-Forwarded-For", "192.0.2.66"}, {"X-Forwarded-For", "198.51.100.1"}},
         "198.51.100.1"},
        {"ports and brackets", "10.0.0.2", {{"X-Forwarded-For", "[2001:db8::5]:4711"}}, "2001:db8::5"},
        {"address with port", "10.0.0.2", {{"X-Forwarded-For", "198.51.100.1:5555"}}, "198.51.100.1"},
        {"unreadable entry stops at its proxy", "10.0.0.2", {{"X-Forwarded-For", "unknown"}}, "10.0.0.2"},
        {"Forwarded",
         "10.0.0.2",
         {{"Forwarded", R"(for=192.0.2.60;proto=http;by=203.0.113.43, For="[2001:db8:cafe::17]:4711")"}},
         "2001:db8:cafe::17"},
        {"X-Forwarded-For wins over Forwarded",
         "10.0.0.2",
         {{"Forwarded", "for=192.0.2.60"}, {"X-Forwarded-For", "198.51.100.1"}},
         "198.51.100.1"},
        {"IPv4 peer on a dual-stack socket", "::ffff:10.0.0.2", {{"X-Forwarded-For", "198.51.100.1"}}, "198.51.100.1"},
    };
    const auto trusted = proxies({"10.0.0.0/8"});
    for (const auto& c : cases) {
        http::Request request{verb::get, "/", 11};
        // insert() keeps repeated header lines, where set() would replace the earlier one and
        // spoil the case with two X-Forwarded-For lines.
        for (const auto& [name, value] : c.headers) request.insert(name, value);
        EXPECT_EQ(http::client_address(request, make_address(c.peer), trusted), c.client) << c.name;
    }
}

// Sign-in failures count per client address: behind a trusted proxy that is the forwarded
// client; from any other peer the header is the client's own claim and changes nothing.
TEST(ClientAddress, SignInLimitsKeyOnTheForwardedClientOnlyBehindATrustedProxy) {
    // The attempt number goes into the login name, so no two attempts on a server share an account
    // and only the address can add up to the limit.
    const auto fail_sign_in = [](unsigned short port, int attempt, const std::string& forwarded_for) {
        const std::string body =
            R"({"login_name": "nobody-)" + std::to_string(attempt) + R"(@example.test", "password": "wrong"})";
        return send_request(port, verb::post, "/v7/signin", body,
                            {{"Content-Type", "application/json"},
                             {"Application-Id", application_id},
                             {"X-Forwarded-For", forwarded_for}})
            .result_int();
    };
    const std::vector<std::string> limit{"--signin-failure-limit", "3"};

    auto trusted_args = limit;
    trusted_args.insert(trusted_args.end(), {"--trusted-proxy", "127.0.0.0/8"});
    ServerProcess behind_proxy(trusted_args);
    for (int attempt = 0; attempt < 3; ++attempt)
        EXPECT_EQ(fail_sign_in(behind_proxy.port(), attempt, "198.51.100.1"), 401);
    // Three failures use up the limit, so the fourth from the same forwarded address gets 429,
    // while another forwarded address still has its own count.
    EXPECT_EQ(fail_sign_in(behind_proxy.port(), 3, "198.51.100.1"), 429);
    EXPECT_EQ(fail_sign_in(behind_proxy.port(), 4, "198.51.100.2"), 401);

    ServerProcess direct(limit);
    for (int attempt = 0; attempt < 3; ++attempt) EXPECT_EQ(fail_sign_in(direct.port(), attempt, "198.51.100.1"), 401);
    // Without a trusted proxy the new header value changes nothing: the peer is the same, so this
    // is its fourth failure.
    EXPECT_EQ(fail_sign_in(direct.port(), 3, "198.51.100.2"), 429);
}

TEST(ClientAddress, AMalformedTrustedProxyStopsTheServerAtStart) {
    EXPECT_THROW(ServerProcess({"--trusted-proxy", "10.0.0.0/33"}), std::runtime_error);
}

}  // namespace
}  // namespace corvane::testing
