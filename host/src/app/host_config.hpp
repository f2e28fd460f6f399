#pragma once

#include <string_view>

namespace corvane::host {

struct WindowSize {
    int width;
    int height;
};

// What the desktop program is, fixed at build time; it has no settings file.
struct HostConfig {
    std::string_view product_name = "Corvane";
    std::string_view version = "0.1.0";
    std::string_view description = "Corvane desktop app";
    std::string_view application_id = "app.corvane.desktop";
    std::string_view window_label = "main";
    std::string_view window_title = "Corvane";
    WindowSize initial_size{1280, 800};
    WindowSize minimum_size{800, 600};
};

const HostConfig& host_config();

}  // namespace corvane::host
