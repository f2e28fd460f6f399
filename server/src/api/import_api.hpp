#pragma once

#include <cstddef>

#include "api/endpoint.hpp"
#include "workspace/service.hpp"

namespace corvane::api {

// Postman file import and the session recorder's uploads; both add to the caller's workspace.
void add_import_endpoints(Endpoints& endpoints, workspace::Documents& documents, std::size_t import_limit);

}  // namespace corvane::api
