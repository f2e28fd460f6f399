#pragma once

#include <webkit2/webkit2.h>

#include <string>
#include <string_view>

namespace corvane::host {

// Where a download named `suggested` goes in `folder`: only its last path part, never a hidden or
// empty name, and " (n)" before the extension when a file of that name is already there.
std::string download_destination(const std::string& folder, std::string_view suggested);

// The user's download folder (XDG), else the home folder.
std::string user_download_folder();

// Saves every download the page starts (a link with a download attribute, a file the page cannot
// show) into the user's download folder.
void handle_downloads(WebKitWebContext* context);

}  // namespace corvane::host
