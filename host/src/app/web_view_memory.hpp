#pragma once

#include <webkit2/webkit2.h>

namespace corvane::host {

// The web view shows one page of the program's own, served from memory, and never browses: the
// web context and settings below keep WebKit's caches and idle memory to what that page needs.
// Returns a new reference.
WebKitWebContext* new_web_context_for_one_page(WebKitWebsiteDataManager* data_manager);
void settings_for_one_page(WebKitSettings* settings);

}  // namespace corvane::host
