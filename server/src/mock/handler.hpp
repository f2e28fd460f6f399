#pragma once

#include "http/types.hpp"
#include "mock/responder.hpp"

namespace corvane::mock {

// Answers requests under the mock prefix from the directory and passes every other request
// to inner. Mock answers come first so that the API's origin rules never apply to them.
http::Handler with_mocks(const MockDirectory& directory, http::Handler inner);

}  // namespace corvane::mock
