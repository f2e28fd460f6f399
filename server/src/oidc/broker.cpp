/*
 * Signs users in through an OpenID Connect provider with the authorization code flow and PKCE.
 * start checks the redirect, stores a pending login and builds the provider's URL; finish takes
 * that login back by its state, trades the code for an ID token, verifies it and returns the
 * identity. Both call load_discovery before they use the provider's endpoints. The discovered
 * settings and the cached keys are shared between threads under one mutex, while pending logins
 * live in the database, so another process can finish a sign-in.
 */
#include "oidc/broker.hpp"

#include "util/json.hpp"
#include "util/text.hpp"

namespace corvane::oidc {

namespace json = boost::json;

namespace {

// Answers 502 because the provider's reply, not the caller's request, is what failed.
BrokerFailure provider_failure(std::string message) {
    return {502, std::move(message)};
}

// A transport error, a status outside 200 to 299, broken JSON and JSON that is not an object all
// give nothing, so callers need a single check.
std::optional<json::object> json_object(const FetchResult& result) {
    if (!result.error.empty() || result.status < 200 || result.status > 299) return std::nullopt;
    json::error_code error;
    auto value = util::parse_json(result.body, error);
    if (error || !value.is_object()) return std::nullopt;
    return std::move(value.as_object());
}

// Accepts the boolean true and the text "true", since a provider may send either. A missing claim,
// the number 1 or "True" counts as false.
bool claim_true(const json::object& claims, std::string_view key) {
    const auto* value = claims.if_contains(key);
    return value && ((value->is_bool() && value->get_bool()) || (value->is_string() && value->get_string() == "true"));
}

// Refetching keys at most this often stops tokens with made-up key ids from hammering the provider.
constexpr auto key_refresh_interval = std::chrono::seconds(60);

}  // namespace

// The client id and secret are left to the caller; start refuses with 503 while the id is empty.
// The extra issuer is there because Google's tokens may name the issuer without its scheme.
ProviderSettings google_provider() {
    ProviderSettings settings;
    settings.issuer = "https://accounts.google.com";
    settings.extra_issuers = {"accounts.google.com"};
    settings.authorization_endpoint = "https://accounts.google.com/o/oauth2/v2/auth";
    settings.token_endpoint = "https://oauth2.googleapis.com/token";
    settings.jwks_uri = "https://www.googleapis.com/oauth2/v3/certs";
    return settings;
}

Broker::Broker(ProviderSettings settings, RedirectPolicy redirects, HttpFetch fetch, store::Database& database,
               std::chrono::seconds state_lifetime)
    : settings_(std::move(settings)),
      redirects_(std::move(redirects)),
      fetch_(std::move(fetch)),
      states_(database, state_lifetime) {
    // Without a discovery URL the settings are taken as complete, and load_discovery returns at
    // once.
    discovered_ = settings_.discovery_url.empty();
}

// The lock is held during the fetch, so sign-ins arriving together wait for one request. A failure
// leaves discovered_ false and the next sign-in tries again.
std::optional<BrokerFailure> Broker::load_discovery() {
    const std::lock_guard lock(mutex_);
    if (discovered_) return std::nullopt;
    const auto document = json_object(fetch_.get(settings_.discovery_url));
    if (!document) return provider_failure("The sign-in provider's discovery document could not be read");
    auto fill = [&](std::string& target, std::string_view key) {
        // Only gaps are filled, so a configured endpoint wins over the one in the document.
        if (target.empty()) target = util::member_text(*document, key);
    };
    fill(settings_.issuer, "issuer");
    fill(settings_.authorization_endpoint, "authorization_endpoint");
    fill(settings_.token_endpoint, "token_endpoint");
    fill(settings_.jwks_uri, "jwks_uri");
    if (settings_.issuer.empty() || settings_.authorization_endpoint.empty() || settings_.token_endpoint.empty() ||
        settings_.jwks_uri.empty())
        return provider_failure("The sign-in provider's discovery document is incomplete");
    // From here on settings_ is not written again, which is why start and finish may read it
    // without the lock once load_discovery has succeeded.
    discovered_ = true;
    return std::nullopt;
}

// Hands out a copy, so the token is verified outside the lock while another thread may replace
// keys_.
std::optional<BrokerFailure> Broker::keys_for(const std::string& kid, KeySet& keys) {
    const std::lock_guard lock(mutex_);
    const auto now = std::chrono::steady_clock::now();
    const bool known = !keys_.empty() && (kid.empty() || keys_.contains(kid));
    // An empty set is fetched at once. Otherwise an unknown kid causes a fetch only when the keys
    // are at least 60 seconds old; at 59 seconds the present set is returned and verify_id_token
    // has to reject the token.
    if (!known && (keys_.empty() || now - keys_fetched_ >= key_refresh_interval)) {
        const auto result = fetch_.get(settings_.jwks_uri);
        if (result.error.empty() && result.status >= 200 && result.status <= 299) {
            auto fresh = KeySet::parse(result.body);
            // A reply without usable keys does not replace the set in hand.
            if (!fresh.empty()) {
                keys_ = std::move(fresh);
                keys_fetched_ = now;
            }
        }
        if (keys_.empty()) return provider_failure("The sign-in provider's keys could not be read");
    }
    keys = keys_;
    return std::nullopt;
}

StartOutcome Broker::start(const std::string& redirect_uri, bool is_desktop, const std::string& invite_id) {
    StartOutcome outcome;
    if (settings_.client_id.empty()) {
        outcome.failure = BrokerFailure{503, "Google sign-in is not configured on this server"};
        return outcome;
    }
    // The refusals come before states_.add, so a rejected request takes up no place among the
    // pending logins.
    if (!redirects_.allows(redirect_uri, is_desktop)) {
        outcome.failure = BrokerFailure{400, "redirect_uri is not allowed"};
        return outcome;
    }
    if (auto failure = load_discovery()) {
        outcome.failure = std::move(failure);
        return outcome;
    }
    // The initialisers follow the field order of PendingLogin. The code verifier stays in the
    // stored login; only its challenge goes into the URL.
    PendingLogin login{redirect_uri, is_desktop, invite_id, random_token(), random_token(16)};
    const auto challenge = pkce_challenge(login.code_verifier);
    const auto nonce = login.nonce;
    const auto state = states_.add(login);
    if (!state) {
        outcome.failure = BrokerFailure{503, "Too many Google sign-ins are under way; try again in a few minutes"};
        return outcome;
    }
    outcome.url = settings_.authorization_endpoint;
    // An endpoint that already has a query, such as one ending in "?a=1", is continued with '&'.
    outcome.url += settings_.authorization_endpoint.find('?') == std::string::npos ? '?' : '&';
    // state, nonce and challenge are appended without form_encode, so they must stay within
    // URL-safe characters.
    outcome.url += "response_type=code&client_id=" + form_encode(settings_.client_id) +
                   "&redirect_uri=" + form_encode(redirect_uri) + "&scope=" + form_encode(settings_.scope) +
                   "&state=" + *state + "&nonce=" + nonce + "&code_challenge=" + challenge +
                   "&code_challenge_method=S256";
    return outcome;
}

FinishOutcome Broker::finish(const std::string& state, const std::string& code, const std::string& redirect_uri,
                             bool is_desktop) {
    FinishOutcome outcome;
    auto login = states_.take(state);
    // The redirect and client kind must equal those given to start; a mismatch gets the same
    // message as an unknown state.
    if (!login || login->redirect_uri != redirect_uri || login->is_desktop != is_desktop) {
        outcome.failure = BrokerFailure{400, "The sign-in state is invalid or expired"};
        return outcome;
    }
    if (code.empty()) {
        outcome.failure = BrokerFailure{400, "code is required"};
        return outcome;
    }
    // The sign-in may have started on another server process, or before this one restarted.
    if (auto failure = load_discovery()) {
        outcome.failure = std::move(failure);
        return outcome;
    }
    FormFields form{{"grant_type", "authorization_code"},
                    {"code", code},
                    {"redirect_uri", redirect_uri},
                    {"client_id", settings_.client_id},
                    {"code_verifier", login->code_verifier}};
    // Without a secret, the code verifier alone ties this request to the sign-in that start began.
    if (!settings_.client_secret.empty()) form.emplace_back("client_secret", settings_.client_secret);
    const auto tokens = json_object(fetch_.post_form(settings_.token_endpoint, form));
    // A view into tokens, which therefore has to live until verification is done.
    const auto id_token = tokens ? util::member_text(*tokens, "id_token") : std::string_view{};
    if (id_token.empty()) {
        outcome.failure = provider_failure("The sign-in provider did not accept the code");
        return outcome;
    }
    KeySet keys;
    // The key id comes from a token not yet verified, so it only decides whether keys are fetched
    // again.
    if (auto failure = keys_for(key_id_of(id_token), keys)) {
        outcome.failure = std::move(failure);
        return outcome;
    }
    IdTokenExpectations expected;
    expected.issuers = settings_.extra_issuers;
    expected.issuers.push_back(settings_.issuer);
    expected.audience = settings_.client_id;
    // Ties the token to this login: one issued for another sign-in carries a different nonce.
    expected.nonce = login->nonce;
    const auto check = verify_id_token(id_token, keys, expected);
    if (!check.ok()) {
        outcome.failure = BrokerFailure{401, check.error};
        return outcome;
    }
    auto email = util::ascii_lower(util::member_text(check.claims, "email"));
    // An address the provider has not verified could belong to someone else's account here.
    if (email.empty() || !claim_true(check.claims, "email_verified")) {
        outcome.failure = BrokerFailure{401, "The Google account has no verified e-mail address"};
        return outcome;
    }
    outcome.identity = {std::string{util::member_text(check.claims, "sub")}, std::move(email),
                        std::string{util::member_text(check.claims, "name")}, std::move(login->invite_id)};
    return outcome;
}

}  // namespace corvane::oidc
