#include "app/desktop_app.hpp"

#include <glib/gstdio.h>
#include <gtk/gtk.h>
#include <pthread.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>

#include "app/single_instance.hpp"

namespace corvane::host {
namespace {

struct Configuration {
    const HostConfig& config;
    EmbeddedAssetTable assets;
    MainWindowCapability capability;
};

// The configuration (the host's fixed facts, the asset table and the allow-list) is built once,
// on a thread with an 8 MiB stack. Its parts are small today: the asset table only points into
// the embedded blob, it copies nothing.
std::unique_ptr<Configuration> build_configuration() {
    struct Job {
        std::unique_ptr<Configuration> result;
        std::string error;
    } job;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 8u << 20);
    pthread_t thread;
    const int started = pthread_create(
        &thread, &attributes,
        [](void* data) -> void* {
            auto& job = *static_cast<Job*>(data);
            try {
                job.result.reset(new Configuration{host_config(),
                                                   EmbeddedAssetTable(embedded_asset_entries(), corvane_asset_blob),
                                                   MainWindowCapability{}});
                if (!job.result->assets.find("/index.html")) throw std::runtime_error("index.html is not embedded");
            } catch (const std::exception& error) {
                job.error = error.what();
                job.result.reset();
            }
            return nullptr;
        },
        &job);
    pthread_attr_destroy(&attributes);
    if (started != 0) throw std::runtime_error("could not start the configuration thread");
    pthread_join(thread, nullptr);
    if (!job.result) throw std::runtime_error(job.error);
    return std::move(job.result);
}

DataDirectories data_directories(const HostConfig& config) {
    const std::string name = std::string(config.product_name == "Corvane" ? "corvane" : config.product_name);
    DataDirectories directories{std::string(g_get_user_data_dir()) + "/" + name,
                                std::string(g_get_user_cache_dir()) + "/" + name};
    if (g_mkdir_with_parents(directories.data.c_str(), 0700) != 0) {
        throw std::runtime_error("cannot create the data directory " + directories.data);
    }
    g_mkdir_with_parents(directories.cache.c_str(), 0700);
    return directories;
}

[[noreturn]] void fatal(const std::string& message) {
    std::fprintf(stderr, "corvane: %s\n", message.c_str());
    std::exit(1);
}

}  // namespace

int run_desktop(int argc, char** argv, const PageProbe* probe) {
    // 1. The application, with default settings.
    g_set_prgname("corvane");
    gtk_init(&argc, &argv);

    // 2. Native HTTP, the loopback sign-in listener; the URL opener has no state of its own and
    //    its link handler travels in the bridge script.
    auto fetch = std::make_unique<NativeFetch>();
    LoopbackListeners listeners;

    // 3. Configuration, embedded files and allow-list.
    std::unique_ptr<Configuration> configuration;
    try {
        configuration = build_configuration();
    } catch (const std::exception& error) {
        fatal(std::string("could not create the configuration: ") + error.what());
    }
    g_set_application_name(std::string(configuration->config.product_name).c_str());

    // 4. Run: the window, its page, the main loop.
    std::unique_ptr<MainWindow> window;
    SingleInstance instance;
    try {
        const auto directories = data_directories(configuration->config);
        if (instance.acquire(directories.data, [&window] {
                if (window) window->present();
            }) == SingleInstance::Outcome::handed_over) {
            return 0;
        }
        window = std::make_unique<MainWindow>(configuration->config, configuration->assets, configuration->capability,
                                              *fetch, listeners, directories, probe);
    } catch (const std::exception& error) {
        fatal(std::string("the application failed to run: ") + error.what());
    }
    gtk_main();

    // The page's body channel closes, so nothing reads from the transfers any more; transfers
    // stop next; what they queued for the UI thread then runs while everything it touches still exists.
    if (window) window->bridge().reset();
    fetch.reset();
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    return 0;
}

}  // namespace corvane::host
