#pragma once

#include <string>
#include <vector>

#include "support/server_process.hpp"

namespace corvane::testing {

// The OpenID Connect provider of tools/test-peers (oauth2-mock-server) on a free loopback
// port. Its ID tokens name `email` as a verified address; a forging provider breaks their
// signatures.
class OidcPeer {
public:
    explicit OidcPeer(const std::string& email, bool forge = false);
    ~OidcPeer();
    OidcPeer(const OidcPeer&) = delete;
    OidcPeer& operator=(const OidcPeer&) = delete;

    [[nodiscard]] const std::string& issuer() const { return issuer_; }
    [[nodiscard]] std::string discovery_url() const { return issuer_ + "/.well-known/openid-configuration"; }
    // What a browser does with the authorisation page: follows it and returns the address the
    // provider redirects to.
    [[nodiscard]] std::string authorize(const std::string& authorization_url) const;

private:
    TempDir dir_;
    int pid_ = -1;
    std::string issuer_;
};

// The value of a query parameter of a URL ("" when absent).
std::string query_parameter(const std::string& url, const std::string& name);

}  // namespace corvane::testing
