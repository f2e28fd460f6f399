/*
 * Builds the server's settings from command-line options and environment variables. Most options
 * write straight into a Settings field; the listen address and the mode are read as text and
 * converted once parsing has succeeded. Checks that involve more than one option and the default
 * application id follow. The outcome holds either settings with code 0, or no settings and the
 * exit code for the process. The effective_ methods work out fallback values when called, so they
 * reflect the fields as they are at that moment.
 */
#include "config/settings.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <thread>

#include "http/client_address.hpp"

namespace corvane {

std::string Settings::effective_public_url() const {
    if (!public_url.empty()) return public_url;
    return "http://" + listen_host + ":" + std::to_string(listen_port);
}

std::vector<std::string> Settings::effective_allowed_origins() const {
    if (!allowed_origins.empty()) return allowed_origins;
    auto origin = effective_public_url();
    while (!origin.empty() && origin.back() == '/') origin.pop_back();
    std::vector<std::string> origins{origin, "corvane://app"};
    if (mode == Mode::development) {
        origins.emplace_back("http://localhost:5173");
        origins.emplace_back("http://127.0.0.1:5173");
    }
    return origins;
}

unsigned Settings::effective_hash_workers() const {
    // hardware_concurrency may return 0 when the core count is unknown; max then still gives one
    // worker.
    return hash_workers != 0 ? hash_workers : std::max(1U, std::thread::hardware_concurrency());
}

namespace {

bool split_listen(const std::string& text, Settings& settings) {
    // The last colon separates the port, which leaves the colons of an IPv6 host alone:
    // "[::1]:8080" splits into "[::1]" and "8080".
    const auto colon = text.rfind(':');
    // Refuses text without a colon, without a host (":8080") or without a port ("localhost:").
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
    try {
        const auto port = std::stoul(text.substr(colon + 1));
        // Must come before the cast: 65536 would wrap to 0, which asks for a free port.
        if (port > 65535) return false;
        settings.listen_port = static_cast<unsigned short>(port);
    } catch (const std::exception&) {
        // stoul throws when the text does not start with a number and when the number does not
        // fit; both count as a malformed address.
        return false;
    }
    // Host and port are stored only once both parts have been accepted, so a false result leaves
    // the settings as they were.
    settings.listen_host = text.substr(0, colon);
    return true;
}

void apply_defaults(Settings& settings) {
    // Applied after parsing, so the built-in id is used only if neither an option nor the
    // environment named one.
    if (settings.application_ids.empty()) settings.application_ids.emplace_back(CORVANE_LOCAL_APPLICATION_ID);
}

}  // namespace

// The options hold references to the locals below, which therefore have to live until parse
// returns. A value on the command line wins over its environment variable, and one given in
// neither place keeps the initial value. capture_default_str records that initial value for the
// help text when the option is registered, so defaults must be set before that.
ParseOutcome parse_settings(int argc, const char* const* argv) {
    Settings settings;
    CLI::App app{"corvane-server: the Corvane account, workspace and mock server"};
    std::string listen = "127.0.0.1:8080";
    std::string mode = "development";
    app.add_option("--listen", listen, "HOST:PORT to listen on (port 0 picks a free one)")
        ->envname("CORVANE_LISTEN")
        ->capture_default_str();
    app.add_option("--data-dir", settings.data_dir, "directory for the SQLite database and other data")
        ->envname("CORVANE_DATA_DIR")
        ->capture_default_str();
    app.add_option("--database-url", settings.database_url, "postgresql://... to use PostgreSQL instead of SQLite")
        ->envname("CORVANE_DATABASE_URL");
    app.add_option("--web-root", settings.web_root, "directory of the built web app served at /")
        ->envname("CORVANE_WEB_ROOT");
    app.add_option("--public-url", settings.public_url, "the server's public origin (default http://LISTEN)")
        ->envname("CORVANE_PUBLIC_URL");
    // IsMember rejects other spellings, such as "Production", so the conversion after parsing
    // needs a single comparison.
    app.add_option("--mode", mode, "development or production")
        ->envname("CORVANE_MODE")
        ->check(CLI::IsMember({"development", "production"}))
        ->capture_default_str();
    app.add_option("--smtp-url", settings.smtp_url, "SMTP server for sign-up codes, e.g. smtp://127.0.0.1:2525")
        ->envname("CORVANE_SMTP_URL");
    app.add_option("--mail-from", settings.mail_from, "sender address of e-mails")
        ->envname("CORVANE_MAIL_FROM")
        ->capture_default_str();
    // An environment variable is one string, so the comma is what lets it carry several origins.
    // The other list options work the same way.
    app.add_option("--allowed-origin", settings.allowed_origins, "CORS origin allowed to call the API (repeatable)")
        ->envname("CORVANE_ALLOWED_ORIGIN")
        ->delimiter(',');
    app.add_option("--application-id", settings.application_ids, "accepted Application-Id (repeatable)")
        ->envname("CORVANE_APPLICATION_ID")
        ->delimiter(',');
    app.add_option("--body-limit", settings.body_limit, "largest request body in bytes")
        ->envname("CORVANE_BODY_LIMIT")
        ->capture_default_str();
    // The lower bound of 1 means that the timeout cannot be switched off with 0.
    app.add_option("--idle-timeout", settings.idle_timeout,
                   "seconds a request's bytes (or the next request on a kept-alive connection) may pause "
                   "before the connection is closed, with 408 mid-request")
        ->envname("CORVANE_IDLE_TIMEOUT")
        ->check(CLI::Range(1LL, 86400LL))
        ->capture_default_str();
    app.add_option("--max-connections", settings.max_connections,
                   "open connections at most (0: derived from the file-descriptor limit)")
        ->envname("CORVANE_MAX_CONNECTIONS")
        ->capture_default_str();
    app.add_option("--trusted-proxy", settings.trusted_proxies,
                   "address or CIDR range of a proxy whose X-Forwarded-For/Forwarded names the client (repeatable)")
        ->envname("CORVANE_TRUSTED_PROXY")
        ->delimiter(',')
        ->check(CLI::Validator(
            [](const std::string& text) {
                // CLI11 takes an empty string from a validator as acceptance and other text as the
                // error message.
                return http::AddressRange::parse(text) ? std::string{} : "not an address or CIDR range: " + text;
            },
            "CIDR"));
    app.add_option("--threads", settings.threads, "I/O threads (0: one per core)")->envname("CORVANE_THREADS");
    // Zero is refused here, unlike for --threads and --hash-workers, where it selects one per
    // core.
    app.add_option("--workers", settings.workers, "threads (and database connections) for blocking work")
        ->envname("CORVANE_WORKERS")
        ->check(CLI::Range(1U, 256U))
        ->capture_default_str();
    app.add_option("--access-token-lifetime", settings.access_token_lifetime, "access token lifetime in seconds")
        ->envname("CORVANE_ACCESS_TOKEN_LIFETIME")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--login-cookie-lifetime", settings.login_cookie_lifetime, "login cookie token lifetime in seconds")
        ->envname("CORVANE_LOGIN_COOKIE_LIFETIME")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    // Given in MiB, while PasswordHasher takes bytes: 64 here corresponds to 67108864 there.
    app.add_option("--password-hash-memory", settings.password_hash_memory_mib,
                   "Argon2id memory cost in MiB (stored hashes made with another cost are redone at sign-in)")
        ->envname("CORVANE_PASSWORD_HASH_MEMORY")
        ->check(CLI::Range(1, 4096))
        ->capture_default_str();
    // Only the count is an option. The 15 minutes in the help text match the default
    // failed_signin_window in SessionSettings, so a change to one needs the other.
    app.add_option("--signin-failure-limit", settings.signin_failure_limit,
                   "failed sign-ins allowed per login name and per client address in 15 minutes")
        ->envname("CORVANE_SIGNIN_FAILURE_LIMIT")
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    // The hour is fixed in Signup's constructor; the help text has to follow if that window
    // changes.
    app.add_option("--signup-limit", settings.signup_limit, "sign-up starts allowed per client address in an hour")
        ->envname("CORVANE_SIGNUP_LIMIT")
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    app.add_option("--signin-limit", settings.signin_limit,
                   "successful password sign-ins allowed per account in an hour")
        ->envname("CORVANE_SIGNIN_LIMIT")
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    app.add_option("--google-login-limit", settings.google_login_limit,
                   "Google sign-ins allowed to start per client address in 10 minutes")
        ->envname("CORVANE_GOOGLE_LOGIN_LIMIT")
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    // Memory grows with the thread count: 8 threads at 64 MiB each can use 512 MiB at once.
    app.add_option("--hash-workers", settings.hash_workers,
                   "threads for password hashing, each with its Argon2 memory (0: one per core)")
        ->envname("CORVANE_HASH_WORKERS")
        ->check(CLI::Range(0U, 256U))
        ->capture_default_str();
    // The minimum is 1 because the owner takes seat 0 of the new workspace.
    app.add_option("--workspace-seats", settings.workspace_seats, "seats of a new workspace, the owner's included")
        ->envname("CORVANE_WORKSPACE_SEATS")
        ->check(CLI::Range(1LL, 1000LL))
        ->capture_default_str();
    app.add_option("--invite-lifetime", settings.invite_lifetime, "workspace invitation lifetime in seconds")
        ->envname("CORVANE_INVITE_LIFETIME")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--import-limit", settings.import_limit, "largest Postman file accepted, in bytes")
        ->envname("CORVANE_IMPORT_LIMIT")
        ->capture_default_str();
    app.add_option("--recorder-allowed-host", settings.recorder.allowed_hosts,
                   "host rule the recorder extension may record (repeatable; \"*\" is every host)")
        ->envname("CORVANE_RECORDER_ALLOWED_HOST")
        ->delimiter(',')
        ->capture_default_str();
    // Zero lies inside the accepted range because it means no limit, here and for the session
    // minutes below.
    app.add_option("--recorder-max-records", settings.recorder.max_records,
                   "records the recorder extension keeps per recording (0: no limit)")
        ->envname("CORVANE_RECORDER_MAX_RECORDS")
        ->check(CLI::Range(0LL, 1000000000LL))
        ->capture_default_str();
    app.add_option("--recorder-max-session-minutes", settings.recorder.max_session_minutes,
                   "minutes a recording may run (0: no limit)")
        ->envname("CORVANE_RECORDER_MAX_SESSION_MINUTES")
        ->check(CLI::Range(0LL, 1000000000LL))
        ->capture_default_str();
    app.add_option("--recorder-complient-mode", settings.recorder.complient_mode,
                   "1 shows the recorder popup's developer panels")
        ->envname("CORVANE_RECORDER_COMPLIENT_MODE")
        ->check(CLI::Range(0, 1))
        ->capture_default_str();
    app.add_option("--google-client-id", settings.google_client_id, "OAuth client id for Google sign-in")
        ->envname("CORVANE_GOOGLE_CLIENT_ID");
    // Command-line arguments can usually be seen in the system's process list, which is why the
    // help text points to the environment variable.
    app.add_option("--google-client-secret", settings.google_client_secret,
                   "OAuth client secret for Google sign-in (prefer the environment variable)")
        ->envname("CORVANE_GOOGLE_CLIENT_SECRET");
    app.add_option("--google-discovery-url", settings.google_discovery_url,
                   "OpenID discovery document of another provider (default: Google's endpoints)")
        ->envname("CORVANE_GOOGLE_DISCOVERY_URL");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // A request for help arrives here as well: CLI11 throws it as a ParseError, and exit
        // prints the help and returns 0. Missing settings with code 0 therefore mean a normal end,
        // not a start with defaults.
        return {std::nullopt, app.exit(error)};
    }
    // Done after parsing, since the text may come from the option, the environment or the default.
    if (!split_listen(listen, settings)) {
        std::cerr << "--listen must be HOST:PORT, got \"" << listen << "\"\n";
        return {std::nullopt, 2};
    }
    settings.mode = mode == "production" ? Mode::production : Mode::development;
    // Development mode may run without an SMTP server; the check needs both values and so cannot
    // be a validator on one option.
    if (settings.mode == Mode::production && settings.smtp_url.empty()) {
        std::cerr << "--smtp-url is required in production mode (sign-up codes must be mailed)\n";
        return {std::nullopt, 2};
    }
    apply_defaults(settings);
    return {settings, 0};
}

}  // namespace corvane
