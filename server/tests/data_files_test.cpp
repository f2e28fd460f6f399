#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/server_process.hpp"

namespace corvane::testing {
namespace {

namespace fs = std::filesystem;

fs::perms mode_of(const fs::path& path) {
    return fs::status(path).permissions() & fs::perms::mask;
}

// The database holds password hashes and documents: no other local user may read it, whether
// the server makes the files or finds them left open by an older version.
TEST(DataFiles, TheDataDirectoryAndDatabaseFilesAreTheServersAlone) {
    const auto open_file =
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
    const auto open_directory = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec;
    // A usual umask, as when the server is started from a shell.
    const auto previous_umask = ::umask(022);
    for (const bool left_open : {false, true}) {
        const TestStorage storage(Backend::sqlite);
        const fs::path data_dir = storage.data_dir();
        fs::permissions(data_dir, open_directory);
        if (left_open) {
            std::ofstream(data_dir / "corvane.sqlite3").close();
            fs::permissions(data_dir / "corvane.sqlite3", open_file);
        }
        const ServerProcess server(storage, {});
        EXPECT_EQ(mode_of(data_dir), fs::perms::owner_all);
        ASSERT_TRUE(fs::exists(data_dir / "corvane.sqlite3-wal")) << "the database runs in WAL mode";
        for (const auto* name : {"corvane.sqlite3", "corvane.sqlite3-wal", "corvane.sqlite3-shm"}) {
            EXPECT_EQ(mode_of(data_dir / name), fs::perms::owner_read | fs::perms::owner_write)
                << name << (left_open ? " (left open)" : "");
        }
    }
    ::umask(previous_umask);
}

}  // namespace
}  // namespace corvane::testing
