/*
 * Gives a test a real server process on storage of its own, and a plain HTTP call to reach it.
 * TestStorage makes a temporary directory and, for PostgreSQL, a new database, and turns both into
 * command-line arguments. ServerProcess::start() forks, runs the binary with them and polls its
 * log file for the listening address, which yields the port for send_request(). The storage must
 * outlive the processes that use it: to restart a server, a test keeps one TestStorage and builds
 * a second ServerProcess on it.
 */
#include "support/server_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "auth/secrets.hpp"
#include "store/postgres/postgres_connection.hpp"

namespace corvane::testing {

namespace beast_http = boost::beast::http;

namespace {

std::string make_temp_dir() {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array; the result
    // is copied into a string before the array goes.
    char pattern[] = "/tmp/corvane-test-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (made == nullptr) throw std::runtime_error("mkdtemp failed");
    return made;
}

const char* cluster_url() {
    const char* url = std::getenv("CORVANE_TEST_DATABASE_URL");
    return (url != nullptr && *url != '\0') ? url : nullptr;
}

// The cluster URL with another database name in its path.
std::string with_database(const std::string& url, const std::string& name) {
    const auto scheme_end = url.find("://");
    const auto slash = url.find('/', scheme_end == std::string::npos ? 0 : scheme_end + 3);
    const auto query = url.find('?');
    const auto base = slash == std::string::npos ? url.substr(0, query) : url.substr(0, slash);
    return base + "/" + name + (query == std::string::npos ? "" : url.substr(query));
}

}  // namespace

bool postgres_available() {
    return cluster_url() != nullptr;
}

TempDir::TempDir() : path_(make_temp_dir()) {}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

TestStorage::TestStorage(Backend backend) : backend_(backend), data_dir_(make_temp_dir()) {
    if (backend_ != Backend::postgres) return;
    if (!postgres_available()) throw std::runtime_error("CORVANE_TEST_DATABASE_URL is not set");
    database_name_ = "corvane_test_" + auth::new_token().substr(0, 16);
    store::PostgresConnection admin(cluster_url());
    admin.run_script("CREATE DATABASE " + database_name_);
    database_url_ = with_database(cluster_url(), database_name_);
}

TestStorage::~TestStorage() {
    std::error_code ignored;
    std::filesystem::remove_all(data_dir_, ignored);
    if (database_name_.empty()) return;
    try {
        store::PostgresConnection admin(cluster_url());
        // FORCE ends sessions still open on the database, which would otherwise make the drop
        // fail.
        admin.run_script("DROP DATABASE IF EXISTS " + database_name_ + " WITH (FORCE)");
    } catch (const std::exception&) {
        // The cluster is thrown away after the run anyway.
    }
}

std::vector<std::string> TestStorage::server_args() const {
    std::vector<std::string> args{"--data-dir", data_dir_};
    if (!database_url_.empty()) {
        args.emplace_back("--database-url");
        args.push_back(database_url_);
    }
    return args;
}

// owned_storage_ is declared before storage_, so the pointer is taken from a finished object. It
// is destroyed only after the destructor body has stopped the server.
ServerProcess::ServerProcess(std::vector<std::string> extra_args, Backend backend)
    : owned_storage_(std::make_unique<TestStorage>(backend)), storage_(owned_storage_.get()) {
    start(std::move(extra_args));
}

ServerProcess::ServerProcess(const TestStorage& storage, std::vector<std::string> extra_args) : storage_(&storage) {
    start(std::move(extra_args));
}

void ServerProcess::start(std::vector<std::string> extra_args) {
    static int counter = 0;
    // The process id and the counter keep logs apart when several servers use one data directory,
    // so a restart does not truncate the earlier log.
    log_path_ =
        storage_->data_dir() + "/server-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".log";
    std::fflush(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
        const int log = ::open(log_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(log, STDOUT_FILENO);
        ::dup2(log, STDERR_FILENO);
        std::vector<std::string> args{CORVANE_SERVER_BINARY, "--listen", "127.0.0.1:0", "--threads", "2"};
        // Cheap hashes keep the suite fast, unless a test asks for a cost of its own (the
        // production cost is the default); likewise the number of workers.
        for (const auto& [flag, value] : {std::pair{"--workers", "3"}, std::pair{"--password-hash-memory", "1"}}) {
            // Only a whole argument equal to the flag replaces a default: {"--workers", "1"}
            // leaves out the 3 but still adds the hash memory.
            if (std::ranges::find(extra_args, flag) == extra_args.end()) args.insert(args.end(), {flag, value});
        }
        for (const auto& arg : storage_->server_args()) args.push_back(arg);
        args.insert(args.end(), extra_args.begin(), extra_args.end());
        std::vector<char*> argv;
        // These pointers lead into args, which must not change from here until execv.
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        std::_Exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        const auto text = log();
        const auto at = text.find("listening on http://");
        if (at != std::string::npos) {
            const auto end = text.find('/', text.find(':', at + 20));
            const auto colon = text.rfind(':', end);
            port_ = static_cast<unsigned short>(std::stoi(text.substr(colon + 1, end - colon - 1)));
            return;
        }
        int status = 0;
        // waitpid gives 0 while the server runs; its pid means it has ended and is now reaped, so
        // a failed start is reported without waiting out the 60 seconds.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            throw std::runtime_error("corvane-server exited at start:\n" + text);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    throw std::runtime_error("corvane-server did not start:\n" + log());
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) terminate();
}

std::string ServerProcess::log() const {
    std::ifstream file(log_path_);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The result is the raw waitpid status: 0 for exit code 0, while other values need WIFEXITED and
// its kin. A second call, or one after kill_hard(), returns -1 without signalling.
int ServerProcess::terminate() {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
}

void ServerProcess::kill_hard() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

Response send_request(unsigned short port, beast_http::verb verb, const std::string& target, const std::string& body,
                      const std::vector<std::pair<std::string, std::string>>& headers) {
    boost::asio::io_context context;
    boost::beast::tcp_stream stream(context);
    stream.connect(boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port));
    beast_http::request<beast_http::string_body> request{verb, target, 11};
    request.set(beast_http::field::host, "127.0.0.1");
    // set() replaces, so a caller's Host header wins over the default and a repeated name keeps
    // its last value.
    for (const auto& [name, value] : headers) request.set(name, value);
    request.body() = body;
    request.prepare_payload();
    beast_http::write(stream, request);
    boost::beast::flat_buffer buffer;
    beast_http::response_parser<beast_http::string_body> parser;
    // Raises the parser's default limit of a few megabytes to 1 GiB, so that large answers can be
    // read.
    parser.body_limit(1ULL << 30);
    beast_http::read(stream, buffer, parser);
    return parser.release();
}

}  // namespace corvane::testing
