#include <curl/curl.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>

#include <exception>
#include <filesystem>
#include <iostream>

#include "api/account_api.hpp"
#include "api/endpoint.hpp"
#include "api/google_api.hpp"
#include "api/health.hpp"
#include "api/import_api.hpp"
#include "api/invite_api.hpp"
#include "api/mock_api.hpp"
#include "api/workspace_api.hpp"
#include "auth/password_queue.hpp"
#include "auth/passwords.hpp"
#include "auth/secrets.hpp"
#include "auth/sessions.hpp"
#include "auth/signup.hpp"
#include "config/settings.hpp"
#include "exec/blocking_pool.hpp"
#include "exec/periodic.hpp"
#include "http/cors.hpp"
#include "http/listener.hpp"
#include "http/static_files.hpp"
#include "mail/mailer.hpp"
#include "mock/handler.hpp"
#include "mock/service.hpp"
#include "oidc/broker.hpp"
#include "store/database.hpp"
#include "util/buffered_log.hpp"
#include "workspace/invites.hpp"
#include "workspace/service.hpp"

namespace {

constexpr const char* database_file = "corvane.sqlite3";

std::unique_ptr<corvane::mail::Mailer> make_mailer(const corvane::Settings& settings) {
    if (!settings.smtp_url.empty()) {
        return corvane::mail::smtp_mailer(
            settings.smtp_url, settings.mail_from,
            corvane::mail::encryption_for(settings.smtp_url, settings.mode == corvane::Mode::production));
    }
    spdlog::warn("event=dev_outbox_enabled note=\"no --smtp-url: sign-up codes are written to this log\"");
    return corvane::mail::log_outbox();
}

corvane::oidc::ProviderSettings google_provider(const corvane::Settings& settings) {
    auto provider = corvane::oidc::google_provider();
    if (!settings.google_discovery_url.empty()) {
        provider = {};
        provider.discovery_url = settings.google_discovery_url;
    }
    provider.client_id = settings.google_client_id;
    provider.client_secret = settings.google_client_secret;
    return provider;
}

// Where the web app runs, and so where its Google sign-in may return to.
std::vector<std::string> web_app_origins(const corvane::Settings& settings) {
    auto origins = settings.effective_allowed_origins();
    origins.push_back(settings.effective_public_url());
    return origins;
}

corvane::http::TrustedProxies trusted_proxies(const corvane::Settings& settings) {
    std::vector<corvane::http::AddressRange> ranges;
    // The settings checked every entry already.
    for (const auto& text : settings.trusted_proxies) ranges.push_back(*corvane::http::AddressRange::parse(text));
    return corvane::http::TrustedProxies(std::move(ranges));
}

// The data directory holds password hashes and documents, for this account's eyes only: new
// files come out 0600 and directories 0700 (the umask), and a directory or database files left
// open to others by an older version are closed to them.
void keep_data_private(const std::filesystem::path& data_dir) {
    namespace fs = std::filesystem;
    ::umask(S_IRWXG | S_IRWXO);
    fs::create_directories(data_dir);
    const auto others = fs::perms::group_all | fs::perms::others_all;
    std::error_code ignored;
    fs::permissions(data_dir, others, fs::perm_options::remove, ignored);
    for (const auto* suffix : {"", "-wal", "-shm"}) {
        fs::permissions(data_dir / (std::string(database_file) + suffix), others, fs::perm_options::remove, ignored);
    }
}

int serve(const corvane::Settings& requested) {
    using namespace corvane;
    http::Listener listener({.host = requested.listen_host,
                             .port = requested.listen_port,
                             .threads = requested.threads,
                             .body_limit = requested.body_limit,
                             .idle_timeout = std::chrono::seconds(requested.idle_timeout),
                             .max_connections = requested.max_connections,
                             .trusted_proxies = trusted_proxies(requested)});
    // Port 0 asks for any free port; every address derived from the settings uses the bound one.
    auto settings = requested;
    settings.listen_port = listener.port();
    keep_data_private(settings.data_dir);
    store::Database database(settings.database_url, (settings.data_dir / database_file).string(), settings.workers);
    exec::BlockingPool pool(settings.workers);
    const auth::PasswordHasher hasher(settings.password_hash_memory_mib * 1024 * 1024);
    const auto hash_workers = settings.effective_hash_workers();
    // Each place holds Argon2's memory only once it runs; a few per thread keep a burst of
    // sign-ins waiting a few hashes at most, and refuse the rest at once.
    auth::PasswordQueue passwords(hasher, hash_workers, 4U * hash_workers);
    auth::Sessions sessions(database, pool, passwords,
                            {.access_lifetime = std::chrono::seconds(settings.access_token_lifetime),
                             .login_cookie_lifetime = std::chrono::seconds(settings.login_cookie_lifetime),
                             .failed_signin_limit = settings.signin_failure_limit,
                             .signin_limit = settings.signin_limit});
    const auto mailer = make_mailer(settings);
    auth::Signup signup(database, pool, sessions, passwords, *mailer,
                        {.workspace_seats = settings.workspace_seats, .starts_per_address = settings.signup_limit});
    workspace::Documents documents(database);

    http::Router router;
    api::add_health_routes(router);
    api::Endpoints endpoints(router, pool, sessions, settings.application_ids);
    api::add_account_endpoints(endpoints, sessions, signup, database, settings.recorder);
    api::add_workspace_endpoints(endpoints, documents);

    workspace::Invitations invitations(database, std::chrono::seconds(settings.invite_lifetime));
    api::add_invite_endpoints(endpoints, invitations);
    oidc::Broker google(google_provider(settings), oidc::RedirectPolicy(web_app_origins(settings)), oidc::curl_fetch(),
                        database);
    api::add_google_endpoints(
        endpoints, {google, sessions, database, invitations, settings.workspace_seats, settings.google_login_limit});
    api::add_import_endpoints(endpoints, documents, settings.import_limit);
    mock::MockDirectory mock_directory;
    mock::MockServers mocks(database, mock_directory, settings.effective_public_url());
    mocks.refresh();
    // Other server processes on the same database change mock servers too; their edits reach
    // this responder within a refresh interval.
    const exec::Periodic mock_refresh(std::chrono::seconds(2), [&mocks] { mocks.refresh(); });
    api::add_mock_endpoints(endpoints, mocks, documents);
    if (!settings.web_root.empty()) router.set_fallback(http::static_files(settings.web_root));

    // Tests and scripts read this line to learn the port when port 0 was asked for.
    std::cout << "corvane-server listening on http://" << settings.listen_host << ":" << listener.port() << "/"
              << std::endl;
    spdlog::info("event=start database={} mode={} max_connections={}", database.is_postgres() ? "postgresql" : "sqlite",
                 settings.mode == Mode::production ? "production" : "development", listener.max_connections());
    listener.run(
        mock::with_mocks(mock_directory, http::with_cors(settings.effective_allowed_origins(), router.as_handler())),
        [&mock_directory](const http::Request& request) {
            return mock::prepared_mock_answer(mock_directory, request);
        });
    pool.join();
    spdlog::info("event=shutdown");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = corvane::parse_settings(argc, argv);
    if (!parsed.settings) return parsed.exit_code;
    corvane::util::use_buffered_stdout_log();
    int status = 1;
    try {
        corvane::auth::init_crypto();
        curl_global_init(CURL_GLOBAL_DEFAULT);
        status = serve(*parsed.settings);
        curl_global_cleanup();
    } catch (const std::exception& error) {
        std::cerr << "corvane-server: " << error.what() << "\n";
    }
    spdlog::shutdown();
    return status;
}
