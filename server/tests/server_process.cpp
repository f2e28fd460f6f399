/*
 * Runs the server binary as a child process and sends it single HTTP requests. The constructor
 * creates a data directory, forks and reads the child's output through a pipe until the port
 * appears, so a constructed object has a listening server. The destructor stops the child before
 * it deletes the directory.
 */
#include "server_process.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace corvane::testing {

namespace beast_http = boost::beast::http;

ServerProcess::ServerProcess(std::vector<std::string> extra_args) {
    char pattern[] = "/tmp/corvane-test-XXXXXX";
    data_dir_ = ::mkdtemp(pattern);
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        // Port 0 lets the system choose a free port, which the parent learns from the printed
        // line.
        std::vector<std::string> args{CORVANE_SERVER_BINARY, "--listen", "127.0.0.1:0", "--data-dir", data_dir_,
                                      "--threads",           "2"};
        args.insert(args.end(), extra_args.begin(), extra_args.end());
        std::vector<char*> argv;
        // These pointers refer into args, which must not change between here and execv.
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        // Reached only when execv fails; _Exit skips the exit handlers and stream buffers
        // inherited from the parent.
        std::_Exit(127);
    }
    ::close(out[1]);
    FILE* stream = ::fdopen(out[0], "r");
    char line[512];
    // If the child exits early, end of file ends this loop, which needs the parent's own write end
    // closed first.
    while (std::fgets(line, sizeof line, stream) != nullptr) {
        const std::string text = line;
        const auto at = text.find("listening on http://");
        if (at == std::string::npos) continue;
        // The last colon precedes the port, and stoi stops at the newline.
        const auto colon = text.rfind(':');
        port_ = static_cast<unsigned short>(std::stoi(text.substr(colon + 1)));
        break;
    }
    // Keep draining stdout in the background would need a thread; the server prints one line.
    if (port_ == 0) throw std::runtime_error("corvane-server did not start");
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) terminate();
    std::error_code ignored;
    std::filesystem::remove_all(data_dir_, ignored);
}

int ServerProcess::terminate() {
    // A repeated call, such as the destructor's after an explicit one, must not signal a process
    // id that may have been reused.
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    // This is waitpid's raw status, to be read with WIFEXITED and WEXITSTATUS.
    return status;
}

Response send_request(unsigned short port, beast_http::verb verb, const std::string& target, const std::string& body,
                      const std::vector<std::pair<std::string, std::string>>& headers) {
    boost::asio::io_context context;
    boost::beast::tcp_stream stream(context);
    stream.connect(boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port));
    beast_http::request<beast_http::string_body> request{verb, target, 11};
    request.set(beast_http::field::host, "127.0.0.1");
    for (const auto& [name, value] : headers) request.set(name, value);
    request.body() = body;
    // Derives Content-Length from the body, so the body must be set before it.
    request.prepare_payload();
    beast_http::write(stream, request);
    boost::beast::flat_buffer buffer;
    Response response;
    beast_http::read(stream, buffer, response);
    return response;
}

}  // namespace corvane::testing
