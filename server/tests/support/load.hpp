#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/api.hpp"

// Many clients on one server at once, each on its own kept-alive connection, as the web app
// calls it: sign-in, reading the workspace, saving it whole or committing operations, and hits
// on a mock endpoint. Afterwards, the check that everything the server acknowledged is there.
namespace corvane::testing {

struct LoadAccount {
    std::string email;
    std::string password;
    std::string login_cookie_token;
    std::string access_token;
};

// Signs up accounts named prefix-0@…, prefix-1@…, a few at a time. The server must allow that
// many sign-ups from one address (--signup-limit).
std::vector<LoadAccount> sign_up_accounts(unsigned short port, const SmtpSink& sink, int count,
                                          const std::string& prefix);

// The guid of a new mock server of the account with one GET endpoint, `path`, answering `body`.
std::string create_mock(unsigned short port, const LoadAccount& owner, const std::string& path,
                        const std::string& body);

enum class LoadCall { signin, cookie_signin, get, save, commit, mock };
const char* load_call_name(LoadCall call);

// How one kind of call went.
struct CallFigures {
    std::vector<double> ms;  // every answered call's time
    int server_errors = 0;   // 5xx answers
    int refusals = 0;        // other answers that are not 2xx
};

struct LoadOptions {
    std::chrono::steady_clock::duration duration{};
    std::string mock_target;  // the path every client hits, /m/<guid>/…; empty: none
    // Each client signs in with its password once, at a time of its own within the run, so
    // the sign-ins (Argon2 each) spread over it as they would.
    bool password_signins = true;
};

// Even clients save their whole workspace (snapshot mode); odd ones commit operations that
// each create a request (change-queue mode). A client stops at the first call that gets no
// answer at all (the server went away).
class Load {
public:
    Load(unsigned short port, std::vector<LoadAccount> accounts, LoadOptions options);
    ~Load();
    Load(const Load&) = delete;
    Load& operator=(const Load&) = delete;

    // Waits until every client has ended: the time is up, stop() was called or its server went away.
    void wait();
    void stop() { stopping_ = true; }

    [[nodiscard]] std::map<LoadCall, CallFigures> figures() const;
    // Calls answered so far, by every client.
    [[nodiscard]] long answered() const { return answered_; }
    // Answers cut short: some of an answer arrived and then the connection ended.
    [[nodiscard]] int broken_answers() const { return broken_; }
    // After wait(): every acknowledged save and operation that the server on `port` (perhaps
    // restarted) does not return, described; empty when nothing is lost.
    [[nodiscard]] std::vector<std::string> lost_writes(unsigned short port) const;

private:
    struct Client;
    void run_client(Client& client);

    unsigned short port_;
    LoadOptions options_;
    std::atomic<bool> stopping_{false};
    std::atomic<long> answered_{0};
    std::atomic<int> broken_{0};
    std::vector<std::unique_ptr<Client>> clients_;
    std::vector<std::thread> threads_;
};

}  // namespace corvane::testing
