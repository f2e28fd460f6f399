/*
 * Works out which address a request came from when proxies may stand in between. client_address
 * starts at the socket's peer and, as long as the address in hand lies in a trusted range, steps
 * leftwards through the hops of the forwarding header. Peers, hops and ranges all pass through
 * plain, so an IPv4-mapped peer matches an IPv4 range.
 */
#include "http/client_address.hpp"

#include <algorithm>
#include <charconv>

#include "util/text.hpp"

namespace corvane::http {

namespace {

using boost::asio::ip::address;

// IPv4 peers of a dual-stack socket arrive as ::ffff:a.b.c.d; they are compared and reported as IPv4.
address plain(const address& peer) {
    if (peer.is_v6() && peer.to_v6().is_v4_mapped()) {
        return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, peer.to_v6());
    }
    return peer;
}

std::optional<address> parse_address(std::string_view text) {
    boost::system::error_code error;
    const auto parsed = boost::asio::ip::make_address(std::string(text), error);
    if (error) return std::nullopt;
    return plain(parsed);
}

// A node as proxies write it: "192.0.2.1", "192.0.2.1:4711", "2001:db8::1" or "[2001:db8::1]:4711",
// possibly quoted.
std::optional<address> parse_node(std::string_view node) {
    node = util::trim_blanks(node);
    if (node.size() >= 2 && node.front() == '"' && node.back() == '"') node = node.substr(1, node.size() - 2);
    if (node.starts_with('[')) {
        const auto close = node.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        return parse_address(node.substr(1, close - 1));
    }
    // A single colon separates an IPv4 address from its port; a bare IPv6 address has at least two
    // colons and is left whole.
    if (std::ranges::count(node, ':') == 1) node = node.substr(0, node.find(':'));
    return parse_address(node);
}

// The "for" parameter of one Forwarded element ("for=192.0.2.60;proto=http;by=203.0.113.43").
std::optional<address> forwarded_for(std::string_view element) {
    while (!element.empty()) {
        const auto end = std::min(element.find(';'), element.size());
        const auto pair = util::trim_blanks(element.substr(0, end));
        // The last pair has no ';' after it: with 6 characters left, end is 6 and the min removes
        // 6 rather than 7, which would overrun the view.
        element.remove_prefix(std::min(end + 1, element.size()));
        const auto equals = pair.find('=');
        if (equals != std::string_view::npos &&
            util::equals_ignoring_case(util::trim_blanks(pair.substr(0, equals)), "for")) {
            return parse_node(pair.substr(equals + 1));
        }
    }
    return std::nullopt;
}

// Every hop the header lists, leftmost first; an entry that names no address is empty.
std::vector<std::optional<address>> hops(const Request& request, std::string_view header, bool forwarded) {
    std::vector<std::optional<address>> found;
    // A header may be sent several times; its fields are read in order, as if they were one long
    // list.
    const auto [first, last] = request.equal_range(header);
    for (auto field = first; field != last; ++field) {
        std::string_view list = field->value();
        while (!list.empty()) {
            const auto end = std::min(list.find(','), list.size());
            const auto element = list.substr(0, end);
            list.remove_prefix(std::min(end + 1, list.size()));
            // An unreadable entry keeps its place as an empty hop, so the walk in client_address
            // stops there instead of stepping over it.
            found.push_back(forwarded ? forwarded_for(element) : parse_node(element));
        }
    }
    return found;
}

}  // namespace

std::optional<AddressRange> AddressRange::parse(std::string_view text) {
    const auto slash = text.find('/');
    const auto base = parse_address(text.substr(0, slash));
    if (!base) return std::nullopt;
    AddressRange range;
    range.v4 = base->is_v4();
    const unsigned bits = range.v4 ? 32 : 128;
    range.prefix = bits;
    if (slash != std::string_view::npos) {
        const auto digits = text.substr(slash + 1);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), range.prefix);
        // from_chars stops at the first character that is not a digit, so comparing `end` rejects
        // "8x"; the last test rejects "/33" on an IPv4 base.
        if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size() || range.prefix > bits) {
            return std::nullopt;
        }
    }
    if (range.v4) {
        const auto bytes = base->to_v4().to_bytes();
        // IPv4 fills the first four bytes and the rest stay zero; a prefix of at most 32 never
        // reaches them.
        std::ranges::copy(bytes, range.bytes.begin());
    } else {
        range.bytes = base->to_v6().to_bytes();
    }
    return range;
}

bool AddressRange::contains(const address& candidate) const {
    const auto address = plain(candidate);
    if (address.is_v4() != v4) return false;
    std::array<std::uint8_t, 16> bytes{};
    if (v4) {
        std::ranges::copy(address.to_v4().to_bytes(), bytes.begin());
    } else {
        bytes = address.to_v6().to_bytes();
    }
    for (unsigned bit = 0; bit < prefix; ++bit) {
        const auto mask = static_cast<std::uint8_t>(0x80U >> (bit % 8));
        if ((bytes[bit / 8] & mask) != (this->bytes[bit / 8] & mask)) return false;
    }
    return true;
}

bool TrustedProxies::contains(const address& candidate) const {
    return std::ranges::any_of(ranges_, [&](const AddressRange& range) { return range.contains(candidate); });
}

std::string client_address(const Request& request, const address& peer, const TrustedProxies& proxies) {
    auto client = plain(peer);
    if (!proxies.contains(client)) return client.to_string();
    const bool has_x_forwarded_for = request.count("X-Forwarded-For") != 0;
    const auto listed =
        has_x_forwarded_for ? hops(request, "X-Forwarded-For", false) : hops(request, "Forwarded", true);
    for (auto hop = listed.rbegin(); hop != listed.rend(); ++hop) {
        // An entry that is not an address ("unknown", an obfuscated name) ends the trail at the
        // proxy that wrote it.
        if (!*hop) break;
        client = **hop;
        if (!proxies.contains(client)) break;
    }
    return client.to_string();
}

}  // namespace corvane::http
