/*
 * Checks how a suggested name becomes a full path in a given folder: directory parts and a leading
 * dot are dropped, an empty result becomes "download", and a taken name gets a counter. The tests
 * use a real folder because the counter depends on files that exist.
 */
#include "app/downloads.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using corvane::host::download_destination;

namespace {

struct Folder {
    // The process id keeps parallel test processes apart; a second Folder in the same process
    // would share this path.
    fs::path path = fs::temp_directory_path() / ("corvane-downloads-" + std::to_string(::getpid()));
    Folder() { fs::create_directories(path); }
    ~Folder() { fs::remove_all(path); }
};

}  // namespace

// The name comes from the page or a server: it never leads out of the download folder.
TEST(Downloads, TheDestinationStaysInTheFolderUnderAPlainName) {
    Folder folder;
    const auto in = [&](const char* name) { return (folder.path / name).string(); };
    struct Case {
        const char* suggested;
        std::string expected;
    };
    for (const auto& [suggested, expected] : std::vector<Case>{
             {"corvane-extension.zip", in("corvane-extension.zip")},
             {"../../etc/passwd", in("passwd")},
             {"..\\..\\evil.msi", in("evil.msi")},
             {".bashrc", in("bashrc")},
             {"", in("download")},
             {"dir/", in("download")},
         }) {
        EXPECT_EQ(download_destination(folder.path.string(), suggested), expected) << suggested;
    }
}

TEST(Downloads, AnExistingFileIsNeverOverwritten) {
    Folder folder;
    // The temporary stream closes with its statement, so both names are taken before the call.
    std::ofstream(folder.path / "corvane-extension.zip") << "first";
    std::ofstream(folder.path / "corvane-extension (1).zip") << "second";
    EXPECT_EQ(download_destination(folder.path.string(), "corvane-extension.zip"),
              (folder.path / "corvane-extension (2).zip").string());
}
