#pragma once

#include <functional>

namespace corvane::host {

// Queues `work` on the default main context, where GTK and WebKit live; callable from any thread.
void run_on_ui_thread(std::function<void()> work);

}  // namespace corvane::host
