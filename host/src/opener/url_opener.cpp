/*
 * Asks GIO to open a URL in the default application; done travels as heap-allocated callback data
 * and receives true or the error text.
 */
#include "opener/url_opener.hpp"

#include <gio/gio.h>

#include <memory>

namespace corvane::host {

void open_url(const std::string& url, std::function<void(Result<bool>)> done) {
    g_app_info_launch_default_for_uri_async(
        url.c_str(), nullptr, nullptr,
        [](GObject*, GAsyncResult* result, gpointer data) {
            // Takes ownership back, so both return paths free the closure.
            std::unique_ptr<std::function<void(Result<bool>)>> done(
                static_cast<std::function<void(Result<bool>)>*>(data));
            GError* error = nullptr;
            if (g_app_info_launch_default_for_uri_finish(result, &error)) return (*done)(true);
            // Copied before g_error_free releases the text.
            std::string message = error->message;
            g_error_free(error);
            (*done)(Failure{message});
        },
        new std::function<void(Result<bool>)>(std::move(done)));
}

}  // namespace corvane::host
