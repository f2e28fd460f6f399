#pragma once

#include <boost/json/object.hpp>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace corvane::oidc {

// The provider's published RSA signing keys, by key id.
class KeySet {
public:
    // Reads a JWKS document; keys that are not RSA signing keys are skipped.
    static KeySet parse(std::string_view jwks_json);

    [[nodiscard]] bool empty() const { return keys_.empty(); }
    [[nodiscard]] bool contains(const std::string& kid) const { return keys_.contains(kid); }
    // Checks an RS256 signature with the key kid (any key when kid is empty).
    [[nodiscard]] bool verify(const std::string& kid, std::string_view signed_part, std::string_view signature) const;

private:
    struct Key;
    std::unordered_map<std::string, std::shared_ptr<const Key>> keys_;
};

struct IdTokenExpectations {
    std::vector<std::string> issuers;  // any of these
    std::string audience;              // the client id
    std::string nonce;                 // empty: not checked
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now();
    std::chrono::seconds leeway{60};
};

struct IdTokenCheck {
    boost::json::object claims;
    std::string error;  // non-empty: the token must not be trusted

    [[nodiscard]] bool ok() const { return error.empty(); }
};

// The key id named in a token's header (empty when none or unreadable).
std::string key_id_of(std::string_view token);

// Verifies an ID token: RS256 signature against the key set, no critical header extensions,
// issuer, audience, azp (when present, or required with several audiences), expiry, not-before,
// issued-at (whole seconds) and nonce.
IdTokenCheck verify_id_token(std::string_view token, const KeySet& keys, const IdTokenExpectations& expected);

}  // namespace corvane::oidc
