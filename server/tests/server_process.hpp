#pragma once

#include <boost/beast/http.hpp>
#include <string>
#include <vector>

namespace corvane::testing {

// Runs the real corvane-server binary on a free port with a temporary data directory.
class ServerProcess {
public:
    explicit ServerProcess(std::vector<std::string> extra_args = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    [[nodiscard]] unsigned short port() const { return port_; }
    [[nodiscard]] const std::string& data_dir() const { return data_dir_; }
    // Sends SIGTERM and returns the exit status.
    int terminate();

private:
    int pid_ = -1;
    unsigned short port_ = 0;
    std::string data_dir_;
};

using Response = boost::beast::http::response<boost::beast::http::string_body>;

// One request on a fresh connection.
Response send_request(unsigned short port, boost::beast::http::verb verb, const std::string& target,
                      const std::string& body = {},
                      const std::vector<std::pair<std::string, std::string>>& headers = {});

}  // namespace corvane::testing
