#pragma once

#include <boost/asio/awaitable.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "auth/sessions.hpp"
#include "exec/blocking_pool.hpp"
#include "http/router.hpp"
#include "store/records.hpp"

namespace corvane::api {

// One API call as an action sees it.
struct Call {
    const http::Request& request;
    const http::Context& context;
    boost::json::object body;               // the JSON body; empty for GET and for an empty body
    std::optional<store::Account> account;  // the caller, for signed-in endpoints

    [[nodiscard]] const store::Account& caller() const { return *account; }
    [[nodiscard]] std::string_view authorization() const;
};

// An action runs on the blocking pool and returns the envelope's `data`; it refuses by
// throwing Refusal.
using Action = std::function<boost::json::value(Call&)>;
// An action that awaits its own work (the password queue, the blocking pool) instead of
// running whole on the blocking pool; the shared checks run there before it.
using AsyncAction = std::function<boost::asio::awaitable<boost::json::value>(Call&)>;

// An action that composes its `data` as JSON text itself (a stored document sent as stored).
using TextAction = std::function<std::string(Call&)>;

enum class Access { anyone, signed_in };

// Registers /v7 endpoints with the checks every one of them shares: the Application-Id
// (403), the caller's access token for signed-in ones (401), a JSON object body (400), and
// failures turned into envelopes without internals.
class Endpoints {
public:
    Endpoints(http::Router& router, exec::BlockingPool& pool, auth::Sessions& sessions,
              std::vector<std::string> application_ids);

    void get(const std::string& path, Access access, Action action);
    void post(const std::string& path, Access access, Action action);
    void post_async(const std::string& path, Access access, AsyncAction action);
    void get_text(const std::string& path, Access access, TextAction action);
    void post_text(const std::string& path, Access access, TextAction action);

private:
    struct Route {
        Access access;
        Action action;  // one of these
        AsyncAction async_action;
        TextAction text_action;
    };
    // The envelope's data: a value, or JSON text from a text action.
    using Data = std::variant<boost::json::value, std::string>;

    void add(http::Verb verb, const std::string& path, Access access, Action action);
    void add(http::Verb verb, const std::string& path, Route route);
    boost::asio::awaitable<Data> perform(const Route& route, Call& call);

    http::Router& router_;
    exec::BlockingPool& pool_;
    auth::Sessions& sessions_;
    std::vector<std::string> application_ids_;
};

// Members of a request body; each refuses with 400 and a message naming the member.
std::string text_member(const boost::json::object& body, std::string_view name);
std::optional<std::string> optional_text_member(const boost::json::object& body, std::string_view name);
bool optional_flag_member(const boost::json::object& body, std::string_view name);  // absent or null: false
const boost::json::object& object_member(const boost::json::object& body, std::string_view name);
const boost::json::array& array_member(const boost::json::object& body, std::string_view name);

}  // namespace corvane::api
