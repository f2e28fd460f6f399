/*
 * Hands out one shared constant HostConfig, built on first call.
 */
#include "app/host_config.hpp"

namespace corvane::host {

const HostConfig& host_config() {
    static const HostConfig config;
    return config;
}

}  // namespace corvane::host
