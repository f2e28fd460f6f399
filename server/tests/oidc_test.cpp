/*
 * These tests exercise OpenID Connect sign-in from its small parts up to the whole flow: base64url
 * text, ID token checks, stored sign-in states, redirect rules and then the broker that joins
 * them. Tokens come from one shared signer over a common set of claims, so a test changes a single
 * thing and expects one particular refusal. The broker tests talk to an in-process provider
 * instead of the network. There, a sign-in has to be started before it is finished, because
 * starting it yields both the state to hand back and the nonce that the provider must put in its
 * token.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <limits>
#include <map>

#include "oidc/base64url.hpp"
#include "oidc/broker.hpp"
#include "oidc/id_token.hpp"
#include "oidc/redirect_policy.hpp"
#include "oidc/state_store.hpp"
#include "store/database.hpp"
#include "support/server_process.hpp"
#include "test_signer.hpp"

namespace corvane::oidc {
namespace {

namespace json = boost::json;
using testing::TestSigner;

std::int64_t now_seconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The issuer, audience and nonce agree with the expectations set in the token test, so the
// unchanged claims pass. The address has capitals on purpose: the broker test expects it back in
// lower case. A negative argument gives an expired token, as claims(-3600) puts "exp" an hour in
// the past.
json::object claims(std::int64_t expires_in = 600) {
    return {{"iss", "https://issuer.test"},
            {"aud", "client-1"},
            {"sub", "42"},
            {"email", "Ann@Example.com"},
            {"email_verified", true},
            {"nonce", "n1"},
            {"iat", now_seconds()},
            {"exp", now_seconds() + expires_in}};
}

// Built on first use and then shared, so tokens signed in one place verify against the jwks()
// published in another. A fresh signer per call would break that match.
const TestSigner& signer() {
    static const TestSigner instance("key-1");
    return instance;
}

TEST(Base64Url, RoundTripsAndRefusesForeignCharactersAndOtherSpellings) {
    // Lengths 0 to 4 cover every remainder modulo 3, and so every form of last group. The final
    // string needs its explicit length because it holds a zero byte, at which a plain literal
    // would end.
    for (const std::string& bytes : {std::string{}, std::string{"f"}, std::string{"fo"}, std::string{"foo"},
                                     std::string{"foob"}, std::string("\xff\x00\xfe", 3)})
        EXPECT_EQ(base64url_decode(base64url_encode(bytes)), bytes);
    // The bits 11111011 11111111 split into 62, 63 and, filled up with two zeros, 60. These are
    // "-", "_" and "8", so both characters that differ from ordinary base64 appear.
    EXPECT_EQ(base64url_encode("\xfb\xff"), "-_8");
    EXPECT_FALSE(base64url_decode("ab+c"));
    // One character carries six bits, too few for a byte.
    EXPECT_FALSE(base64url_decode("a"));
    // One spelling per byte string: unused bits must be zero and padding is not part of it.
    EXPECT_EQ(base64url_decode("QQ"), "A");
    // "QQ" is 010000 010000: the byte 01000001 and four spare zero bits. "QR" ends in 0001
    // instead, and "QUJ" leaves 01 over where "QUI" leaves 00. A lenient decoder would read them
    // as "A" and "AB".
    for (const auto* other_spelling : {"QR", "QUJ", "QQ==", "QUI=", "Q Q"})
        EXPECT_FALSE(base64url_decode(other_spelling)) << other_spelling;
    // The PKCE example of RFC 7636 appendix B.
    EXPECT_EQ(pkce_challenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
              "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST(IdToken, AcceptsAValidTokenAndRefusesEachBrokenClaim) {
    const auto keys = KeySet::parse(signer().jwks());
    IdTokenExpectations expected;
    expected.issuers = {"https://issuer.test"};
    expected.audience = "client-1";
    expected.nonce = "n1";
    const auto good = verify_id_token(signer().sign(claims()), keys, expected);
    ASSERT_TRUE(good.ok()) << good.error;
    EXPECT_EQ(good.claims.at("sub").as_string(), "42");

    // Takes fresh valid claims and replaces or adds one, so that a refusal can be put down to that
    // claim alone.
    auto with = [](std::string_view key, json::value value) {
        auto changed = claims();
        changed[key] = std::move(value);
        return changed;
    };
    // Has the same name as the shared signer but is a separate instance. The expected error is
    // therefore a bad signature, not an unknown key.
    const TestSigner stranger("key-1");
    // One character of the signature changed, the token still well formed.
    auto tampered = [](std::string token) {
        // A place shortly before the end is inside the signature but is not its last character.
        // That one may hold unused bits, and changing them could make the token malformed instead
        // of wrongly signed.
        auto& c = token[token.size() - 10];
        c = c == 'A' ? 'B' : 'A';
        return token;
    };
    struct Case {
        std::string token;
        const char* error;
    };
    // The two-entry audience is refused here although it contains this client, since no "azp" says
    // whom the token was issued to. The times of 1e300 and -1e300 are whole numbers, but lie far
    // outside the 64-bit range.
    const Case cases[] = {
        {signer().sign(with("iss", "https://evil.test")), "ID token issuer is not accepted"},
        {signer().sign(with("aud", "other-client")), "ID token audience is not this client"},
        {signer().sign(with("aud", json::array{"client-1", "other"})), "ID token audience is not this client"},
        {signer().sign(claims(-3600)), "ID token has expired"},
        {signer().sign(with("nbf", now_seconds() + 3600)), "ID token is not valid yet"},
        {signer().sign(with("nonce", "replayed")), "ID token nonce does not match"},
        {stranger.sign(claims()), "ID token signature is not valid"},
        {signer().sign(claims(), "HS256"), "ID token algorithm is not RS256"},
        {tampered(signer().sign(claims())), "ID token signature is not valid"},
        {signer().sign(claims()) + "x", "ID token is malformed"},
        {"not.a-token", "ID token is malformed"},
        {signer().sign(claims(), "RS256", {{"crit", json::array{"exp"}}, {"exp", 1}}),
         "ID token has critical header extensions"},
        {signer().sign(with("azp", "other-client")), "ID token authorized party is not this client"},
        {signer().sign(with("exp", 1e300)), "ID token times are not whole seconds"},
        {signer().sign(with("nbf", -1e300)), "ID token times are not whole seconds"},
        {signer().sign(with("iat", "soon")), "ID token times are not whole seconds"},
    };
    // Comparing the message, not just the failure, catches a token that is refused for some other
    // reason than the one its row is about.
    for (const auto& test : cases)
        EXPECT_EQ(verify_id_token(test.token, keys, expected).error, test.error) << test.error;
    // The same two audiences as in the refused row pass once "azp" names this client.
    auto azp = with("aud", json::array{"client-1", "other"});
    azp["azp"] = "client-1";
    EXPECT_TRUE(verify_id_token(signer().sign(azp), keys, expected).ok());
    // The largest time that fits is read, not wrapped round.
    EXPECT_TRUE(
        verify_id_token(signer().sign(with("exp", std::numeric_limits<std::int64_t>::max())), keys, expected).ok());
}

// A key that cannot be used is left out of the set and parsing still returns normally, so the
// result is an empty set. The shared signer's key shows that the set is not empty for every input.
TEST(IdToken, RefusesShortKeys) {
    const TestSigner weak("weak", 1024);
    EXPECT_TRUE(KeySet::parse(weak.jwks()).empty());
    EXPECT_FALSE(KeySet::parse(signer().jwks()).empty());
    EXPECT_TRUE(KeySet::parse("{\"keys\": [{\"kty\": \"EC\"}]}").empty());
}

// A scratch SQLite database for the sign-in states.
struct ScratchDatabase {
    // Must stay above the database: members are built in this order and the database path comes
    // from data_dir(). Destruction runs the other way, so the database goes before its storage.
    testing::TestStorage storage{testing::Backend::sqlite};
    store::Database database{"", storage.data_dir() + "/states.sqlite3", 1};
};

TEST(StateStore, StatesAreSharedSingleUseSealedAndExpire) {
    ScratchDatabase scratch;
    StateStore store(scratch.database, std::chrono::seconds(600), 3);
    // A second store on the same database plays another server process. Both hold states for 600
    // seconds and at most three at a time.
    StateStore other_process(scratch.database, std::chrono::seconds(600), 3);
    // Times are passed in explicitly, so expiry is tested by adding seconds to this value instead
    // of waiting.
    const auto start = StateStore::Clock::now();
    const auto state =
        store.add({"http://127.0.0.1:53682", true, "invite-secret", "verifier-secret", "n"}, start).value();
    EXPECT_GE(state.size(), 40U);
    // Joining both columns lets one search cover the whole record. The state itself is among the
    // texts that must not be found, so the key column may not hold it as handed out.
    const auto row = scratch.database.with(
        [](store::Connection& db) { return db.run("SELECT state_key || sealed FROM signin_states"); });
    ASSERT_EQ(row.rows.size(), 1U);
    for (const auto& secret : {state, std::string{"invite-secret"}, std::string{"verifier-secret"}})
        EXPECT_EQ(row.rows.front().text(0).find(secret), std::string::npos) << secret;

    const auto taken = other_process.take(state, start);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->redirect_uri, "http://127.0.0.1:53682");
    EXPECT_TRUE(taken->is_desktop);
    EXPECT_EQ(taken->invite_id, "invite-secret");
    EXPECT_EQ(taken->code_verifier, "verifier-secret");
    // The other store has already taken this state, so it is gone for this one too.
    EXPECT_FALSE(store.take(state, start));
    EXPECT_FALSE(store.take("forged", start));
    // With a lifetime of 600 seconds, a take at 601 is too late. The refused state must also stop
    // using a place, or the three additions that follow would not fit the limit of three.
    const auto old = store.add({}, start).value();
    EXPECT_FALSE(store.take(old, start + std::chrono::seconds(601)));
    // When full, new states are refused: a flood pushes out no pending sign-in.
    const auto first = store.add({}, start).value();
    for (int i = 1; i <= 2; ++i) EXPECT_TRUE(store.add({}, start + std::chrono::milliseconds(i)));
    for (int i = 3; i <= 10; ++i) EXPECT_FALSE(store.add({}, start + std::chrono::milliseconds(i)));
    // The oldest state has survived the eight refused additions.
    EXPECT_TRUE(store.take(first, start));
    EXPECT_TRUE(store.add({}, start));  // a used state makes room
}

TEST(RedirectPolicy, WebCallbackOnKnownOriginsAndDesktopLoopbackPorts) {
    // The first origin is given with a trailing slash and still has to match a callback that has
    // just one slash before its path.
    const RedirectPolicy policy({"https://app.test/", "http://localhost:5173"});
    struct Case {
        const char* uri;
        bool desktop;
        bool allowed;
    };
    const Case cases[] = {
        {"https://app.test/auth/google/callback", false, true},
        {"http://localhost:5173/auth/google/callback", false, true},
        {"https://evil.test/auth/google/callback", false, false},
        {"https://app.test/auth/google/callback?x=1", false, false},
        {"https://app.test/auth/google/callback", true, false},
        {"http://127.0.0.1:53682", true, true},
        {"http://127.0.0.1:53684", true, true},
        {"http://127.0.0.1:53685", true, false},
        {"http://127.0.0.1:53682/", true, false},
        {"http://localhost:53682", true, false},
        {"http://127.0.0.1:53682", false, false},
    };
    for (const auto& test : cases) EXPECT_EQ(policy.allows(test.uri, test.desktop), test.allowed) << test.uri;
}

// A provider that answers as a real one would, recording what it was sent.
struct FakeProvider {
    std::map<std::string, std::string> last_form;
    // When set, this token is returned as it stands, without the current nonce being filled in.
    std::string id_token_override;
    int jwks_fetches = 0;

    // Both functions capture this object's address, so it must neither move nor be destroyed while
    // the returned value is in use.
    HttpFetch fetch() {
        return {.get = [this](const std::string& url) -> FetchResult {
                    if (url == "https://issuer.test/.well-known/openid-configuration")
                        return {
                            200,
                            R"({"issuer": "https://issuer.test", "authorization_endpoint": "https://issuer.test/auth",
                                         "token_endpoint": "https://issuer.test/token", "jwks_uri": "https://issuer.test/jwks"})",
                            ""};
                    if (url == "https://issuer.test/jwks") {
                        ++jwks_fetches;
                        return {200, signer().jwks(), ""};
                    }
                    return {404, "", ""};
                },
                .post_form = [this](const std::string&, const FormFields& form) -> FetchResult {
                    last_form.clear();
                    for (const auto& [name, value] : form) last_form[name] = value;
                    // A missing code is read as an empty string and refused in the same way as a
                    // wrong one.
                    if (last_form["code"] != "good-code") return {400, R"({"error": "invalid_grant"})", ""};
                    auto token = id_token_override;
                    if (token.empty()) {
                        auto signed_claims = claims();
                        signed_claims["nonce"] = nonce;
                        token = signer().sign(signed_claims);
                    }
                    return {200, json::serialize(json::object{{"id_token", token}, {"access_token", "a"}}), ""};
                }};
    }
    std::string nonce;
};

// Finds "&name=" and returns the text up to the next "&", without percent-decoding. In
// "?a=1&state=xy" the match is at 4, so the value starts at 4 + 5 + 2 = 11. With no further "&"
// the length becomes huge and substr stops at the end, giving "xy". The first parameter follows
// "?" and is not found.
std::string query_value(const std::string& url, const std::string& name) {
    const auto start = url.find("&" + name + "=");
    if (start == std::string::npos) return {};
    const auto value_start = start + name.size() + 2;
    return url.substr(value_start, url.find('&', value_start) - value_start);
}

// The broker uses the provider and the database, so both are declared before it and outlive it.
// Each test gets a new fixture, hence a broker with no keys fetched and no states stored.
struct BrokerFixture : ::testing::Test {
    FakeProvider provider;
    ScratchDatabase scratch;
    Broker broker{settings(), RedirectPolicy({"https://app.test"}), provider.fetch(), scratch.database};

    static ProviderSettings settings() {
        ProviderSettings settings;
        settings.discovery_url = "https://issuer.test/.well-known/openid-configuration";
        settings.client_id = "client-1";
        settings.client_secret = "s3cret";
        return settings;
    }
    const std::string web = "https://app.test/auth/google/callback";

    // Starts a sign-in and returns its state. It also copies the nonce from the URL to the
    // provider, as a real one would remember it. A later call overwrites that nonce, so finish one
    // sign-in before starting the next.
    std::string start_state(const std::string& redirect, bool desktop, const std::string& invite = "") {
        const auto started = broker.start(redirect, desktop, invite);
        EXPECT_FALSE(started.failure);
        EXPECT_TRUE(started.url.starts_with("https://issuer.test/auth?response_type=code&client_id=client-1"));
        EXPECT_EQ(query_value(started.url, "code_challenge_method"), "S256");
        provider.nonce = query_value(started.url, "nonce");
        return query_value(started.url, "state");
    }
};

TEST_F(BrokerFixture, CompletesASignInWithPkceAndKeepsTheInvitation) {
    const auto state = start_state("http://127.0.0.1:53683", true, "invite-9");
    const auto finished = broker.finish(state, "good-code", "http://127.0.0.1:53683", true);
    ASSERT_FALSE(finished.failure) << finished.failure->message;
    EXPECT_EQ(finished.identity.email, "ann@example.com");
    EXPECT_EQ(finished.identity.subject, "42");
    EXPECT_EQ(finished.identity.invite_id, "invite-9");
    EXPECT_EQ(provider.last_form["client_secret"], "s3cret");
    EXPECT_EQ(provider.last_form["redirect_uri"], "http://127.0.0.1:53683");
    // 32 bytes take 43 characters in unpadded base64url, which is also the shortest verifier PKCE
    // permits.
    EXPECT_EQ(provider.last_form["code_verifier"].size(), 43U);
}

TEST_F(BrokerFixture, RefusesForgedReplayedAndMismatchedStates) {
    EXPECT_EQ(broker.start("https://evil.test/auth/google/callback", false, "").failure->message,
              "redirect_uri is not allowed");
    EXPECT_EQ(broker.finish("forged", "good-code", web, false).failure->http_status, 400);

    const auto state = start_state(web, false);
    ASSERT_FALSE(broker.finish(state, "good-code", web, false).failure);
    EXPECT_EQ(broker.finish(state, "good-code", web, false).failure->message,
              "The sign-in state is invalid or expired");

    const auto bound = start_state(web, false);
    EXPECT_TRUE(broker.finish(bound, "good-code", web, true).failure);  // other desktop flag: refused and used up
    EXPECT_TRUE(broker.finish(bound, "good-code", web, false).failure);
}

TEST_F(BrokerFixture, RefusesBadCodesBadSignaturesAndUnverifiedAddresses) {
    // The provider answers 400 to the bad code, but the caller gets 502, since the failure lies in
    // the exchange behind the broker.
    EXPECT_EQ(broker.finish(start_state(web, false), "bad-code", web, false).failure->http_status, 502);

    const TestSigner stranger("key-1");
    // This token also carries the stale nonce "n1". The signature error expected below shows that
    // the signature is judged before the nonce.
    provider.id_token_override = stranger.sign(claims());
    const auto forged = broker.finish(start_state(web, false), "good-code", web, false);
    ASSERT_TRUE(forged.failure);
    EXPECT_EQ(forged.failure->message, "ID token signature is not valid");

    auto unverified = claims();
    unverified["email_verified"] = false;
    const auto state = start_state(web, false);
    // An override skips the provider's own nonce step, so the value is copied by hand, and only
    // after start_state() has set it. Otherwise the nonce would fail before the address is looked
    // at.
    unverified["nonce"] = provider.nonce;
    provider.id_token_override = signer().sign(unverified);
    EXPECT_EQ(broker.finish(state, "good-code", web, false).failure->message,
              "The Google account has no verified e-mail address");
    // The keys are fetched once for all the sign-ins above and then kept. Even the bad signature
    // causes no second fetch.
    EXPECT_EQ(provider.jwks_fetches, 1);
}

}  // namespace
}  // namespace corvane::oidc
