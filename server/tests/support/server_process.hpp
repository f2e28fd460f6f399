#pragma once

#include <boost/beast/http.hpp>
#include <memory>
#include <string>
#include <vector>

namespace corvane::testing {

enum class Backend { sqlite, postgres };

// The test's PostgreSQL cluster (CORVANE_TEST_DATABASE_URL, set by scripts/test), if any.
bool postgres_available();

// Where one server keeps its data: a temporary directory and, for PostgreSQL, a database
// of its own on the test cluster. Outlives server processes, so a restarted server finds
// what the previous one wrote. Removed with the object.
class TestStorage {
public:
    explicit TestStorage(Backend backend);
    ~TestStorage();
    TestStorage(const TestStorage&) = delete;
    TestStorage& operator=(const TestStorage&) = delete;

    [[nodiscard]] std::vector<std::string> server_args() const;
    [[nodiscard]] const std::string& data_dir() const { return data_dir_; }
    [[nodiscard]] const std::string& database_url() const { return database_url_; }
    [[nodiscard]] Backend backend() const { return backend_; }

private:
    Backend backend_;
    std::string data_dir_;
    std::string database_name_;
    std::string database_url_;
};

// Runs the real corvane-server binary on a free port; its output goes to a log file.
class ServerProcess {
public:
    explicit ServerProcess(std::vector<std::string> extra_args = {}, Backend backend = Backend::sqlite);
    ServerProcess(const TestStorage& storage, std::vector<std::string> extra_args);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    [[nodiscard]] unsigned short port() const { return port_; }
    [[nodiscard]] const std::string& data_dir() const { return storage_->data_dir(); }
    [[nodiscard]] const TestStorage& storage() const { return *storage_; }
    // Everything the server printed so far.
    [[nodiscard]] std::string log() const;
    // Sends SIGTERM and returns the exit status.
    int terminate();
    // SIGKILL: no chance to clean up.
    void kill_hard();

private:
    void start(std::vector<std::string> extra_args);

    std::unique_ptr<TestStorage> owned_storage_;
    const TestStorage* storage_ = nullptr;
    int pid_ = -1;
    unsigned short port_ = 0;
    std::string log_path_;
};

using Response = boost::beast::http::response<boost::beast::http::string_body>;

// One request on a fresh connection.
Response send_request(unsigned short port, boost::beast::http::verb verb, const std::string& target,
                      const std::string& body = {},
                      const std::vector<std::pair<std::string, std::string>>& headers = {});

// A temporary directory, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    [[nodiscard]] const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace corvane::testing
