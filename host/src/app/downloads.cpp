/*
 * Gives every download started in a web context a free file name in the user's download folder.
 * handle_downloads connects to the context and, through it, to each new download. When WebKit asks
 * where to save, decide_destination finds the folder, has the suggested name cleaned and numbered,
 * and sets the path.
 */
#include "app/downloads.hpp"

#include <glib.h>

#include <filesystem>

namespace corvane::host {

namespace fs = std::filesystem;

std::string download_destination(const std::string& folder, std::string_view suggested) {
    // The name comes from the page or the server: a path in it must not lead out of the folder.
    const auto last_separator = suggested.find_last_of("/\\");
    // "../../a.txt" becomes "a.txt". A name that ends in a separator, or is only dots, becomes
    // empty and turns into "download".
    std::string name(suggested.substr(last_separator == std::string_view::npos ? 0 : last_separator + 1));
    while (!name.empty() && (name.front() == '.' || name.front() == ' ')) name.erase(0, 1);
    if (name.empty()) name = "download";
    const fs::path base(name);
    // Only the last extension is split off: "a.tar.gz" becomes "a.tar (1).gz".
    const auto stem = base.stem().string();
    const auto extension = base.extension().string();
    fs::path candidate = fs::path(folder) / name;
    std::error_code error;
    // With an error code, a failed look-up counts as "not there" and ends the loop instead of
    // throwing.
    for (int n = 1; fs::exists(candidate, error); ++n)
        candidate = fs::path(folder) / (stem + " (" + std::to_string(n) + ")" + extension);
    return candidate.string();
}

std::string user_download_folder() {
    const char* downloads = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
    return downloads ? downloads : g_get_home_dir();
}

namespace {

gboolean decide_destination(WebKitDownload* download, const gchar* suggested, gpointer) {
    const auto folder = user_download_folder();
    std::error_code error;
    fs::create_directories(folder, error);
    const auto destination = download_destination(folder, suggested ? suggested : "");
    // If a file of that name appears after the check above, the download fails rather than
    // replacing it.
    webkit_download_set_allow_overwrite(download, FALSE);
    webkit_download_set_destination(download, destination.c_str());
    // TRUE tells WebKit that the destination is settled.
    return TRUE;
}

void log_failure(WebKitDownload*, GError* error, gpointer) {
    g_warning("download failed: %s", error ? error->message : "unknown error");
}

}  // namespace

void handle_downloads(WebKitWebContext* context) {
    g_signal_connect(context, "download-started",
                     G_CALLBACK(+[](WebKitWebContext*, WebKitDownload* download, gpointer) {
                         g_signal_connect(download, "decide-destination", G_CALLBACK(decide_destination), nullptr);
                         g_signal_connect(download, "failed", G_CALLBACK(log_failure), nullptr);
                     }),
                     nullptr);
}

}  // namespace corvane::host
