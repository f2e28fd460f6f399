#pragma once

#include <boost/json/object.hpp>
#include <string>
#include <string_view>

namespace corvane::mock {

// The collection variable that holds a mock's base URL, named after the mock: runs of
// characters other than ASCII letters, digits and "_" become one "_", outer "_" go, and
// "_url" is appended ("My API!" → "My_API_url"); "mock_url" when nothing is left.
std::string base_url_variable(std::string_view mock_name);

// A collection (wire form) with one request per endpoint of the mock, whose URLs start with
// the base-URL variable.
boost::json::object collection_from_mock(std::string_view collection_name, const boost::json::object& mock);

}  // namespace corvane::mock
