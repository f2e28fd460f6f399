/*
 * Moves the closure to the heap and runs it once from an idle source; the destroy notifier frees
 * it, even when the source is removed before running.
 */
#include "bridge/ui_thread.hpp"

#include <glib.h>

namespace corvane::host {

void run_on_ui_thread(std::function<void()> work) {
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        new std::function<void()>(std::move(work)),
        [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace corvane::host
