#pragma once

#include <boost/json/array.hpp>
#include <string>
#include <string_view>

namespace corvane::imports {

// What a Postman file adds to a workspace document, in wire form.
struct PostmanImport {
    boost::json::array collections;
    boost::json::array environments;
};

struct PostmanOutcome {
    PostmanImport added;
    std::string error;  // non-empty: the file was refused and nothing is added

    [[nodiscard]] bool ok() const { return error.empty(); }
};

// Converts a Postman Collection (v2.0 or v2.1) or a Postman environment file. Every record
// gets a fresh id, so importing the same file twice gives two independent copies.
PostmanOutcome convert_postman(std::string_view file_text);

}  // namespace corvane::imports
