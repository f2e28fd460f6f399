#pragma once

#include "api/endpoint.hpp"
#include "mock/service.hpp"
#include "workspace/service.hpp"

namespace corvane::api {

// The mock-server calls and the prompt for the AI wizard.
void add_mock_endpoints(Endpoints& endpoints, mock::MockServers& mocks, workspace::Documents& documents);

}  // namespace corvane::api
