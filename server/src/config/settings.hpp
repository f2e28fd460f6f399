#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

enum class Mode { development, production };

// What the recorder extension enforces for every account; "/profile" hands it over.
struct RecorderPolicy {
    std::vector<std::string> allowed_hosts{"*"};  // host rules the recorder may record
    long long max_records = 0;                    // 0: no limit
    long long max_session_minutes = 0;            // 0: no limit
    int complient_mode = 0;                       // 1: the popup's developer panels
};

// Everything the server can be told at start; each flag has a CORVANE_* environment twin.
struct Settings {
    std::string listen_host = "127.0.0.1";
    unsigned short listen_port = 8080;
    std::filesystem::path data_dir = "data";
    std::string database_url;        // empty: SQLite in data_dir
    std::filesystem::path web_root;  // empty: the API only
    std::string public_url;          // empty: http://<listen address>
    Mode mode = Mode::development;
    std::string smtp_url;
    std::string mail_from = "Corvane <no-reply@corvane.local>";
    std::vector<std::string> allowed_origins;  // empty: the public URL and the desktop program
    std::vector<std::string> application_ids;
    std::size_t body_limit = 32U * 1024U * 1024U;
    long long idle_timeout = 30;                     // seconds a read or write may pause
    std::size_t max_connections = 0;                 // 0: below the file-descriptor limit
    std::vector<std::string> trusted_proxies;        // CIDR ranges whose forwarding headers are believed
    unsigned threads = 0;                            // 0: one per core
    unsigned workers = 4;                            // threads for blocking work and database connections
    long long access_token_lifetime = 3600;          // seconds
    long long login_cookie_lifetime = 30LL * 86400;  // seconds
    long long workspace_seats = 5;
    std::size_t signin_failure_limit = 10;      // per login name and per address, 15 minutes
    std::size_t signup_limit = 20;              // sign-up starts per address and hour
    std::size_t signin_limit = 100;             // successful password sign-ins per account and hour
    std::size_t google_login_limit = 30;        // Google sign-in starts per address in 10 minutes
    std::size_t password_hash_memory_mib = 64;  // Argon2id memory cost
    unsigned hash_workers = 0;                  // 0: one per core
    long long invite_lifetime = 7LL * 86400;    // seconds
    std::size_t import_limit = 20U * 1024U * 1024U;
    // Google sign-in: an OpenID provider, Google's own endpoints unless a discovery URL is given.
    std::string google_client_id;
    std::string google_client_secret;
    std::string google_discovery_url;
    RecorderPolicy recorder;

    [[nodiscard]] std::string effective_public_url() const;
    [[nodiscard]] std::vector<std::string> effective_allowed_origins() const;
    [[nodiscard]] unsigned effective_hash_workers() const;
};

struct ParseOutcome {
    std::optional<Settings> settings;  // empty: exit with exit_code (help, or an error already printed)
    int exit_code = 0;
};

// Parses flags and CORVANE_* variables; prints help or errors itself.
ParseOutcome parse_settings(int argc, const char* const* argv);

}  // namespace corvane
