#pragma once

#include <stdexcept>
#include <string>

#include "http/types.hpp"

namespace corvane {

// A request the server will not carry out, with the status and message the caller gets.
// Services throw it; the API layer turns it into the envelope.
struct Refusal : std::runtime_error {
    Refusal(http::Status status, const std::string& message) : std::runtime_error(message), status(status) {}
    http::Status status;
};

}  // namespace corvane
