#pragma once

#include "app/main_window.hpp"

namespace corvane::host {

// The whole program: start-up, the window, the main loop. Returns the exit status.
int run_desktop(int argc, char** argv, const PageProbe* probe = nullptr);

}  // namespace corvane::host
