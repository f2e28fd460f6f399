#include "app/web_view_memory.hpp"

namespace corvane::host {
namespace {

// WebKit's memory pressure handler releases caches, unused code and collectable JavaScript
// objects once a process passes a fraction of this limit (it defaults to the machine's memory).
// Kill stays off: a page holding a large response must never be ended for it.
constexpr unsigned memory_limit_mb = 256;
constexpr double conservative_fraction = 0.3;  // ~77 MB: release what is cheap to rebuild
constexpr double strict_fraction = 0.6;        // ~154 MB: release everything that can be
constexpr double poll_seconds = 5;

WebKitMemoryPressureSettings* memory_pressure_settings() {
    WebKitMemoryPressureSettings* settings = webkit_memory_pressure_settings_new();
    webkit_memory_pressure_settings_set_memory_limit(settings, memory_limit_mb);
    webkit_memory_pressure_settings_set_conservative_threshold(settings, conservative_fraction);
    webkit_memory_pressure_settings_set_strict_threshold(settings, strict_fraction);
    webkit_memory_pressure_settings_set_poll_interval(settings, poll_seconds);
    return settings;
}

}  // namespace

WebKitWebContext* new_web_context_for_one_page(WebKitWebsiteDataManager* data_manager) {
    WebKitMemoryPressureSettings* pressure = memory_pressure_settings();
    // The network process takes its settings from here when it starts, the web processes from the context.
    webkit_website_data_manager_set_memory_pressure_settings(pressure);
    auto* context = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data_manager,
                                                    "memory-pressure-settings", pressure, nullptr));
    webkit_memory_pressure_settings_free(pressure);
    // No memory or disk cache of loaded resources, no back-forward cache: every file comes from
    // the embedded table, and there is nowhere to go back to.
    webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    return context;
}

void settings_for_one_page(WebKitSettings* settings) {
    // Software drawing: correct here, and some 80 MB lighter than the GPU path.
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    webkit_settings_set_enable_page_cache(settings, FALSE);
}

}  // namespace corvane::host
