#pragma once

#include "api/endpoint.hpp"
#include "workspace/service.hpp"

namespace corvane::api {

// /get_user_set, /save_user_set and /commit_user_set.
void add_workspace_endpoints(Endpoints& endpoints, workspace::Documents& documents);

}  // namespace corvane::api
