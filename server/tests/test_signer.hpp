#pragma once

#include <boost/json/object.hpp>
#include <memory>
#include <string>

namespace corvane::testing {

// An RSA key pair that signs ID tokens the way an OpenID provider does, for tests.
class TestSigner {
public:
    explicit TestSigner(std::string kid, int bits = 2048);
    ~TestSigner();
    TestSigner(const TestSigner&) = delete;
    TestSigner& operator=(const TestSigner&) = delete;

    // {"keys": [this public key]}
    [[nodiscard]] std::string jwks() const;
    [[nodiscard]] std::string sign(const boost::json::object& claims, const std::string& alg = "RS256",
                                   const boost::json::object& extra_header = {}) const;

private:
    std::string kid_;
    struct Key;
    std::unique_ptr<Key> key_;
};

}  // namespace corvane::testing
