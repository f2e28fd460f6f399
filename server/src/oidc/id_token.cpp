/*
 * Turns a provider's JWKS document into usable RSA keys and checks ID tokens against them.
 * KeySet::parse builds the keys through rsa_public_key; verify_id_token splits the token, decodes
 * its parts, checks the signature with KeySet::verify and only then judges the claims. key_id_of
 * reads the kid without verifying anything, so a caller can find out which key is needed
 * beforehand. Failures are reported as empty results or an error text.
 */
#include "oidc/id_token.hpp"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>

#include "oidc/base64url.hpp"
#include "util/json.hpp"

namespace corvane::oidc {

namespace json = boost::json;

// Defined here so that the header needs no OpenSSL types. The map holds shared pointers to const
// keys, so copying a KeySet shares the parsed keys instead of duplicating them.
struct KeySet::Key {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey{nullptr, &EVP_PKEY_free};
};

namespace {

// Keys shorter than this are refused, as the JOSE algorithms require for RS256.
constexpr int minimum_rsa_bits = 2048;

// Builds a public key from the raw big-endian modulus and exponent. Any OpenSSL failure, or a
// modulus under the minimum size, gives a null pointer, which KeySet::parse treats as a key to
// skip.
std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> rsa_public_key(const std::string& modulus,
                                                                   const std::string& exponent) {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> result{nullptr, &EVP_PKEY_free};
    std::unique_ptr<BIGNUM, decltype(&BN_free)> n{
        BN_bin2bn(reinterpret_cast<const unsigned char*>(modulus.data()), static_cast<int>(modulus.size()), nullptr),
        &BN_free};
    std::unique_ptr<BIGNUM, decltype(&BN_free)> e{
        BN_bin2bn(reinterpret_cast<const unsigned char*>(exponent.data()), static_cast<int>(exponent.size()), nullptr),
        &BN_free};
    std::unique_ptr<OSSL_PARAM_BLD, decltype(&OSSL_PARAM_BLD_free)> builder{OSSL_PARAM_BLD_new(), &OSSL_PARAM_BLD_free};
    if (!n || !e || !builder || !OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_N, n.get()) ||
        !OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_E, e.get()))
        return result;
    std::unique_ptr<OSSL_PARAM, decltype(&OSSL_PARAM_free)> params{OSSL_PARAM_BLD_to_param(builder.get()),
                                                                   &OSSL_PARAM_free};
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context{
        EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr), &EVP_PKEY_CTX_free};
    EVP_PKEY* key = nullptr;
    if (!params || !context || EVP_PKEY_fromdata_init(context.get()) != 1 ||
        EVP_PKEY_fromdata(context.get(), &key, EVP_PKEY_PUBLIC_KEY, params.get()) != 1)
        return result;
    // Ownership moves here before the size check, so that refusing a short key also frees it.
    result.reset(key);
    if (EVP_PKEY_get_bits(key) < minimum_rsa_bits) result.reset();
    return result;
}

// Gives the JSON object inside a base64url part; bad encoding, bad JSON and JSON that is not an
// object all give nothing.
std::optional<json::object> decode_part(std::string_view part) {
    const auto bytes = base64url_decode(part);
    if (!bytes) return std::nullopt;
    json::error_code error;
    auto value = util::parse_json(*bytes, error);
    if (error || !value.is_object()) return std::nullopt;
    return std::move(value.as_object());
}

// Views into the caller's token, valid only while that text lives. signed_part is the encoded
// header and payload with the dot between them, because the signature covers those exact
// characters and not the decoded JSON.
struct Parts {
    std::string_view header, payload, signature, signed_part;
};

// Accepts exactly two dots. For "aa.bb.cc" the dots are at 2 and 5, giving "aa", "bb" and "cc",
// with "aa.bb" as the signed part; "aa.bb" or "aa.bb.cc.dd" gives nothing.
std::optional<Parts> split(std::string_view token) {
    const auto first = token.find('.');
    if (first == std::string_view::npos) return std::nullopt;
    const auto second = token.find('.', first + 1);
    if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos) return std::nullopt;
    return Parts{token.substr(0, first), token.substr(first + 1, second - first - 1), token.substr(second + 1),
                 token.substr(0, second)};
}

// A time claim: absent, or whole seconds that fit in 64 bits. The checked conversion means a
// hostile value such as 1e300 is refused instead of being cast.
struct Seconds {
    bool malformed = false;
    std::optional<std::int64_t> value;
};

Seconds seconds_of(const json::object& claims, std::string_view key) {
    const auto* value = claims.if_contains(key);
    if (!value) return {};
    std::error_code error;
    // The conversion must be exact: 1700000000 passes, while 1.5 or a quoted number sets the error
    // and marks the claim malformed.
    const auto number = value->to_number<std::int64_t>(error);
    if (error) return {true, std::nullopt};
    return {false, number};
}

// Accepts aud as a single string or as an array. An array entry that is not a string never
// matches, but still counts towards the size that decides whether azp is required.
bool audience_matches(const json::object& claims, const std::string& audience) {
    const auto* aud = claims.if_contains("aud");
    if (!aud) return false;
    if (aud->is_string()) return aud->get_string() == audience;
    if (!aud->is_array()) return false;
    bool listed = false;
    for (const auto& entry : aud->get_array()) listed = listed || (entry.is_string() && entry.get_string() == audience);
    // With several audiences the token must have been issued to us (OpenID Connect Core 3.1.3.7).
    return listed && (aud->get_array().size() == 1 || util::member_text(claims, "azp") == audience);
}

}  // namespace

// An unreadable document gives an empty set. One unsuitable entry is skipped without losing the
// others.
KeySet KeySet::parse(std::string_view jwks_json) {
    KeySet set;
    json::error_code error;
    const auto document = util::parse_json(jwks_json, error);
    if (error || !document.is_object()) return set;
    const auto* keys = document.get_object().if_contains("keys");
    if (!keys || !keys->is_array()) return set;
    for (const auto& entry : keys->get_array()) {
        if (!entry.is_object()) continue;
        const auto& jwk = entry.get_object();
        if (util::member_text(jwk, "kty") != "RSA") continue;
        // use and alg are optional in a JWK, so a key is refused only when one is stated and rules
        // out RS256 signatures.
        if (const auto use = util::member_text(jwk, "use"); !use.empty() && use != "sig") continue;
        if (const auto alg = util::member_text(jwk, "alg"); !alg.empty() && alg != "RS256") continue;
        const auto modulus = base64url_decode(util::member_text(jwk, "n"));
        const auto exponent = base64url_decode(util::member_text(jwk, "e"));
        if (!modulus || !exponent || modulus->empty() || exponent->empty()) continue;
        auto key = std::make_shared<Key>();
        key->pkey = rsa_public_key(*modulus, *exponent);
        // A later key with the same kid replaces the earlier one.
        if (key->pkey) set.keys_[std::string{util::member_text(jwk, "kid")}] = std::move(key);
    }
    return set;
}

bool KeySet::verify(const std::string& kid, std::string_view signed_part, std::string_view signature) const {
    auto check = [&](const Key& key) {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context{EVP_MD_CTX_new(), &EVP_MD_CTX_free};
        // OpenSSL reports a mismatch as 0 and some errors as negative numbers, so only a result of
        // exactly 1 counts as valid. With no padding set, RSA keys use PKCS #1 v1.5, which is what
        // RS256 means.
        return context && EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.pkey.get()) == 1 &&
               EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                                signature.size(), reinterpret_cast<const unsigned char*>(signed_part.data()),
                                signed_part.size()) == 1;
    };
    if (!kid.empty()) {
        // A token that names a key is checked with that key alone; an unknown kid fails rather
        // than falling back to the others.
        const auto found = keys_.find(kid);
        return found != keys_.end() && check(*found->second);
    }
    for (const auto& [id, key] : keys_)
        if (check(*key)) return true;
    return false;
}

// The header is read before any signature check, so the result is fit only for choosing a key, not
// for deciding anything about the user.
std::string key_id_of(std::string_view token) {
    const auto parts = split(token);
    const auto header = parts ? decode_part(parts->header) : std::nullopt;
    return header ? std::string{util::member_text(*header, "kid")} : std::string{};
}

// Stops at the first failed check and reports it in error. The claims are handed over only at the
// very end, so a refused token leaves check.claims empty.
IdTokenCheck verify_id_token(std::string_view token, const KeySet& keys, const IdTokenExpectations& expected) {
    IdTokenCheck check;
    const auto parts = split(token);
    const auto header = parts ? decode_part(parts->header) : std::nullopt;
    auto claims = parts ? decode_part(parts->payload) : std::nullopt;
    const auto signature = parts ? base64url_decode(parts->signature) : std::nullopt;
    if (!header || !claims || !signature) {
        check.error = "ID token is malformed";
        return check;
    }
    // Only the algorithm we expect: never "none", never an HMAC keyed with a public key.
    if (util::member_text(*header, "alg") != "RS256") {
        check.error = "ID token algorithm is not RS256";
        return check;
    }
    // A critical extension changes how the token must be read; we understand none.
    if (header->contains("crit")) {
        check.error = "ID token has critical header extensions";
        return check;
    }
    // This must come before the claims are judged: until the signature holds, the payload is just
    // text from whoever sent the token.
    if (!keys.verify(std::string{util::member_text(*header, "kid")}, parts->signed_part, *signature)) {
        check.error = "ID token signature is not valid";
        return check;
    }
    const auto issuer = util::member_text(*claims, "iss");
    bool issuer_known = false;
    // A token without an issuer is refused even if the accepted list holds an empty entry.
    for (const auto& accepted : expected.issuers)
        issuer_known = issuer_known || (!issuer.empty() && issuer == accepted);
    if (!issuer_known) {
        check.error = "ID token issuer is not accepted";
        return check;
    }
    // An empty expected audience refuses every token, so a missing client id cannot match an empty
    // aud.
    if (expected.audience.empty() || !audience_matches(*claims, expected.audience)) {
        check.error = "ID token audience is not this client";
        return check;
    }
    // Whoever the token names as its holder must be us too (OpenID Connect Core 2).
    if (const auto* azp = claims->if_contains("azp");
        azp && !(azp->is_string() && azp->get_string() == expected.audience)) {
        check.error = "ID token authorized party is not this client";
        return check;
    }
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(expected.now.time_since_epoch()).count();
    const auto leeway = expected.leeway.count();
    const auto expires = seconds_of(*claims, "exp");
    const auto not_before = seconds_of(*claims, "nbf");
    const auto issued = seconds_of(*claims, "iat");
    if (expires.malformed || not_before.malformed || issued.malformed) {
        check.error = "ID token times are not whole seconds";
        return check;
    }
    // Compared so that no sum can overflow, whatever the token says.
    if (!expires.value || *expires.value < now - leeway) {
        check.error = "ID token has expired";
        return check;
    }
    // nbf and iat are optional, but neither may lie beyond the leeway: with now at 1000 and 60
    // seconds allowed, 1060 passes and 1061 does not.
    if ((not_before.value && *not_before.value > now + leeway) || (issued.value && *issued.value > now + leeway)) {
        check.error = "ID token is not valid yet";
        return check;
    }
    // When a nonce is expected, a token that carries none is refused as well.
    if (!expected.nonce.empty() && util::member_text(*claims, "nonce") != expected.nonce) {
        check.error = "ID token nonce does not match";
        return check;
    }
    check.claims = std::move(*claims);
    return check;
}

}  // namespace corvane::oidc
