#pragma once

#include <functional>
#include <string>

#include "common/result.hpp"

namespace corvane::host {

// Hands an address to the desktop's default handler (browser, mail or phone program) without
// waiting for it; `done` runs on the UI thread.
void open_url(const std::string& url, std::function<void(Result<bool>)> done);

}  // namespace corvane::host
