/*
 * Plays a token issuer for tests: it generates an RSA key pair, publishes the public half as a
 * JSON Web Key Set and signs claims into compact JWTs. jwks() and sign() use the same key and the
 * same kid, so a verifier that loads the set can find the key a token names. The pair lives as
 * long as the signer and is freed with it.
 */
#include "test_signer.hpp"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <boost/json/serialize.hpp>
#include <stdexcept>
#include <vector>

#include "oidc/base64url.hpp"

namespace corvane::testing {

struct TestSigner::Key {
    EVP_PKEY* pkey = nullptr;
};

namespace {

std::string big_number(EVP_PKEY* key, const char* name) {
    BIGNUM* number = nullptr;
    // Given a null pointer, OpenSSL allocates the number itself, and it is freed below once
    // copied.
    if (EVP_PKEY_get_bn_param(key, name, &number) != 1) throw std::runtime_error("no key parameter");
    // The bytes are big-endian with no leading zeros, as a JWK wants them: an exponent of 65537
    // becomes 01 00 01, which encodes as AQAB.
    std::string bytes(static_cast<std::size_t>(BN_num_bytes(number)), '\0');
    BN_bn2bin(number, reinterpret_cast<unsigned char*>(bytes.data()));
    BN_free(number);
    return bytes;
}

}  // namespace

TestSigner::TestSigner(std::string kid, int bits) : kid_(std::move(kid)), key_(std::make_unique<Key>()) {
    key_->pkey = EVP_RSA_gen(static_cast<unsigned>(bits));
    if (!key_->pkey) throw std::runtime_error("RSA key generation failed");
}

TestSigner::~TestSigner() {
    EVP_PKEY_free(key_->pkey);
}

std::string TestSigner::jwks() const {
    boost::json::object key{{"kty", "RSA"},
                            {"kid", kid_},
                            {"use", "sig"},
                            {"alg", "RS256"},
                            {"n", oidc::base64url_encode(big_number(key_->pkey, OSSL_PKEY_PARAM_RSA_N))},
                            {"e", oidc::base64url_encode(big_number(key_->pkey, OSSL_PKEY_PARAM_RSA_E))}};
    return boost::json::serialize(boost::json::object{{"keys", boost::json::array{key}}});
}

std::string TestSigner::sign(const boost::json::object& claims, const std::string& alg,
                             const boost::json::object& extra_header) const {
    auto fields = extra_header;
    // Set after the copy, so these three win over the same names in extra_header. alg goes into
    // the header only: the signature is RSA with SHA-256 whatever it says.
    fields["alg"] = alg;
    fields["typ"] = "JWT";
    fields["kid"] = kid_;
    const auto header = boost::json::serialize(fields);
    const auto signed_part =
        oidc::base64url_encode(header) + "." + oidc::base64url_encode(boost::json::serialize(claims));
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    std::size_t length = 0;
    EVP_DigestSignInit(context, nullptr, EVP_sha256(), nullptr, key_->pkey);
    // With no buffer, this call only asks for the largest signature size, 256 bytes for a 2048-bit
    // key; the second one signs and sets the real length.
    EVP_DigestSign(context, nullptr, &length, reinterpret_cast<const unsigned char*>(signed_part.data()),
                   signed_part.size());
    std::vector<unsigned char> signature(length);
    EVP_DigestSign(context, signature.data(), &length, reinterpret_cast<const unsigned char*>(signed_part.data()),
                   signed_part.size());
    EVP_MD_CTX_free(context);
    return signed_part + "." + oidc::base64url_encode({reinterpret_cast<const char*>(signature.data()), length});
}

}  // namespace corvane::testing
