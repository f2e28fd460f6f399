#pragma once

#include <string>
#include <string_view>

namespace corvane::host {

// The user script of bridge_script.js, compiled in at build time, bound to this run's body socket.
std::string bridge_script(std::string_view body_socket_url);

}  // namespace corvane::host
