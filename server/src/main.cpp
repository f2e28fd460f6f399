#include <spdlog/spdlog.h>

#include <exception>
#include <iostream>

#include "api/health.hpp"
#include "config/settings.hpp"
#include "http/listener.hpp"
#include "http/static_files.hpp"

int main(int argc, char** argv) {
    const auto parsed = corvane::parse_settings(argc, argv);
    if (!parsed.settings) return parsed.exit_code;
    const auto& settings = *parsed.settings;
    try {
        corvane::http::Router router;
        corvane::api::add_health_routes(router);
        if (!settings.web_root.empty()) router.set_fallback(corvane::http::static_files(settings.web_root));

        corvane::http::Listener listener({.host = settings.listen_host,
                                          .port = settings.listen_port,
                                          .threads = settings.threads,
                                          .body_limit = settings.body_limit},
                                         router);
        // Tests and scripts read this line to learn the port when port 0 was asked for.
        std::cout << "corvane-server listening on http://" << settings.listen_host << ":" << listener.port() << "/"
                  << std::endl;
        listener.run();
        spdlog::info("event=shutdown");
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "corvane-server: " << error.what() << "\n";
        return 1;
    }
}
