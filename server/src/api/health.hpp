#pragma once

#include "http/router.hpp"

namespace corvane::api {

// GET /v7/health: liveness and the server's version; needs no Application-Id.
void add_health_routes(http::Router& router);

}  // namespace corvane::api
