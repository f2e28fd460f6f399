#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "oidc/http_fetch.hpp"
#include "oidc/id_token.hpp"
#include "oidc/redirect_policy.hpp"
#include "oidc/state_store.hpp"

namespace corvane::oidc {

// The OpenID provider and this server's registration with it. Endpoints left empty are read
// from the discovery document when discovery_url is set.
struct ProviderSettings {
    std::string discovery_url;
    std::string issuer;
    std::vector<std::string> extra_issuers;  // other spellings the provider uses for itself
    std::string authorization_endpoint;
    std::string token_endpoint;
    std::string jwks_uri;
    std::string client_id;
    std::string client_secret;
    std::string scope = "openid email profile";
};

// Google's published endpoints.
ProviderSettings google_provider();

// The person a completed sign-in vouches for.
struct VerifiedIdentity {
    std::string subject;
    std::string email;  // lower-cased
    std::string name;
    std::string invite_id;  // the invitation pending when the sign-in started
};

struct BrokerFailure {
    int http_status = 400;
    std::string message;
};

struct StartOutcome {
    std::string url;  // the provider's authorisation page
    std::optional<BrokerFailure> failure;
};

struct FinishOutcome {
    VerifiedIdentity identity;
    std::optional<BrokerFailure> failure;
};

// Authorisation-code sign-in with PKCE, a nonce and a single-use state bound to the redirect
// URI, the desktop flag and the pending invitation. Both calls block (database, provider).
class Broker {
public:
    Broker(ProviderSettings settings, RedirectPolicy redirects, HttpFetch fetch, store::Database& database,
           std::chrono::seconds state_lifetime = std::chrono::minutes(10));

    StartOutcome start(const std::string& redirect_uri, bool is_desktop, const std::string& invite_id);
    FinishOutcome finish(const std::string& state, const std::string& code, const std::string& redirect_uri,
                         bool is_desktop);

private:
    std::optional<BrokerFailure> load_discovery();
    // The provider's keys, fetched again when a token names a key we do not know.
    std::optional<BrokerFailure> keys_for(const std::string& kid, KeySet& keys);

    ProviderSettings settings_;
    RedirectPolicy redirects_;
    HttpFetch fetch_;
    StateStore states_;
    std::mutex mutex_;  // guards the discovered settings and the key cache
    bool discovered_ = false;
    KeySet keys_;
    std::chrono::steady_clock::time_point keys_fetched_{};
};

}  // namespace corvane::oidc
