#pragma once

#include <array>
#include <boost/asio/ip/address.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "http/types.hpp"

namespace corvane::http {

// An address range in CIDR notation ("10.0.0.0/8", "2001:db8::/32"); a bare address is a range
// of one.
struct AddressRange {
    std::array<std::uint8_t, 16> bytes{};
    bool v4 = false;
    unsigned prefix = 0;  // bits

    static std::optional<AddressRange> parse(std::string_view text);
    [[nodiscard]] bool contains(const boost::asio::ip::address& address) const;
};

// The proxies in front of this server whose forwarding headers are believed.
class TrustedProxies {
public:
    TrustedProxies() = default;
    explicit TrustedProxies(std::vector<AddressRange> ranges) : ranges_(std::move(ranges)) {}

    [[nodiscard]] bool contains(const boost::asio::ip::address& address) const;

private:
    std::vector<AddressRange> ranges_;
};

// Who sent the request: the peer itself, or, when the peer is a trusted proxy, the rightmost
// address of X-Forwarded-For (or, without it, of Forwarded) that is not a trusted proxy.
// Everything left of that address was written by the client and proves nothing.
std::string client_address(const Request& request, const boost::asio::ip::address& peer, const TrustedProxies& proxies);

}  // namespace corvane::http
