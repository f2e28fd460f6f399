/*
 * Checks two promises about what the server stores: an answered save survives a hard kill, and
 * secrets do not appear in clear in the database or the log. The first test keeps saving from a
 * second thread, kills the server, starts a new one on the same storage and compares save numbers.
 * The second walks through sign-up and sign-in to collect real secrets, then searches the raw
 * stored data and the log for them.
 */
#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "store/postgres/postgres_connection.hpp"
#include "store/sqlite/sqlite_connection.hpp"
#include "support/fixture.hpp"

namespace corvane::testing {
namespace {

namespace json = boost::json;

class Durability : public ServerTest {};

// Every save that was answered 2xx before a kill -9 is there after the restart.
TEST_P(Durability, KillDuringAStreamOfSavesLosesNoAnsweredSave) {
    const auto account = sign_up(port(), *sink, "crash@example.test");
    const auto token = "Bearer " + account.access_token;
    // Written by the saver thread and polled by the test thread, hence atomic.
    std::atomic<int> last_answered{0};
    std::atomic<bool> stop{false};
    std::thread saver([&] {
        for (int i = 1; !stop; ++i) {
            const json::value workspace = {{"name", "save " + std::to_string(i)},
                                           {"collections",
                                            {{{"id", "c"},
                                              {"name", std::string(2000, 'x')},
                                              {"folders", json::array{}},
                                              {"requests", json::array{}}}}}};
            try {
                // The number moves up only after a 200, so it never names a save that the server
                // had not yet answered.
                if (post(port(), "/save_user_set", {{"payload", {{"workspace", workspace}}}}, token).status == 200) {
                    last_answered = i;
                }
            } catch (const std::exception&) {
                // An exception leaving the thread function would end the whole test program, so
                // the lost connection is caught here.
                return;  // the server is gone
            }
        }
    });
    while (last_answered < 25) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    server->kill_hard();
    stop = true;
    // The thread uses server through port(), so it must have ended before server is replaced
    // below.
    saver.join();

    if (GetParam() == Backend::sqlite) {
        // Opened while no server is running, and closed at the end of this block before the next
        // one starts.
        store::SqliteConnection database(storage->data_dir() + "/corvane.sqlite3");
        EXPECT_EQ(database.run("PRAGMA integrity_check").rows.at(0).text(0), "ok");
    }
    server = std::make_unique<ServerProcess>(*storage, std::vector<std::string>{"--smtp-url", sink->url()});
    const auto workspace = get(port(), "/get_user_set", token).data().at("workspace");
    const std::string name(workspace.at("name").as_string());
    ASSERT_TRUE(name.starts_with("save ")) << name;
    // The stored number may be higher than the last answered one: if save 31 was written but the
    // kill cut off its answer, 31 is read back while last_answered is 30.
    EXPECT_GE(std::stoi(name.substr(5)), last_answered.load());
}

std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Everything the database holds, as text.
std::string database_contents(const TestStorage& storage) {
    std::string all;
    if (storage.backend() == Backend::sqlite) {
        for (const auto& entry : std::filesystem::directory_iterator(storage.data_dir())) {
            // The prefix also matches the -wal and -shm files, so data not yet moved into the main
            // database file is searched as well.
            if (entry.path().filename().string().starts_with("corvane.sqlite3")) all += file_bytes(entry.path());
        }
        return all;
    }
    store::PostgresConnection database(storage.database_url());
    for (const auto* table : {"accounts", "tokens", "signup_challenges", "workspaces", "workspace_seats"}) {
        // Turning each row into JSON text covers every column without naming them, but a new table
        // has to be added to the list by hand.
        for (const auto& row : database.run(std::string("SELECT row_to_json(t)::text FROM ") + table + " t").rows) {
            all += row.text(0);
        }
    }
    return all;
}

TEST_P(Durability, NoPasswordTokenOrCodeIsKeptInClear) {
    const std::string password = "unmistakable-passphrase";
    const auto started = post(port(), "/email_signup_start",
                              {{"name", "Sam"}, {"email", "secret@example.test"}, {"password", password}});
    const auto code = sink->code_for("secret@example.test");
    const auto cookie =
        post(port(), "/email_signup_confirm", {{"challenge_id", started.text("challenge_id")}, {"pin", code}})
            .text("login_cookie_token");
    const auto exchanged = post(port(), "/login_by_cookie_token", json::object{}, cookie).text("token");
    const auto signed_in = post(port(), "/signin", {{"login_name", "secret@example.test"}, {"password", password}});
    ASSERT_EQ(signed_in.status, 200);
    EXPECT_EQ(get(port(), "/get_user_set", exchanged).status, 200);

    // The two ways of signing in give separate tokens, so both sets are searched for.
    const std::vector<std::string> secrets{
        password, code, cookie, exchanged, signed_in.text("token"), signed_in.text("login_cookie_token")};
    const auto stored = database_contents(*storage);
    server->terminate();  // the log is complete once the server has written out its buffer
    const auto log = server->log();
    // With nothing read from the database, every search below would pass without proving anything.
    ASSERT_FALSE(stored.empty());
    for (const auto& secret : secrets) {
        // Six digits turn up by chance in a database's bytes (hex digests, page data), so the
        // code is looked for in the log only; its challenge keeps a digest.
        if (secret != code) {
            EXPECT_EQ(stored.find(secret), std::string::npos) << "database holds " << secret;
        }
        EXPECT_EQ(log.find(secret), std::string::npos) << "log holds " << secret;
    }
}

CORVANE_ON_BOTH_DATABASES(Durability);

}  // namespace
}  // namespace corvane::testing
