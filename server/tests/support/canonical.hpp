#pragma once

#include <boost/json.hpp>

namespace corvane::testing {

// A workspace document in a form where two documents that the clients treat alike compare
// equal: `user` and `dashboard` dropped, each collection's folders listed flat (the clients
// keep one folder group per collection however folders nest), and every sibling list sorted
// by id, since the wire form carries no `order`.
boost::json::value canonical(const boost::json::value& document);

}  // namespace corvane::testing
