#pragma once

#include <map>
#include <string>
#include <string_view>

#include "http/types.hpp"

namespace corvane::http {

// Routes API paths exactly by path and method; everything outside the API prefix goes to
// the fallback (the web app), so client-side routes reach index.html.
class Router {
public:
    static constexpr std::string_view api_prefix = "/v7";

    void add(Verb verb, std::string path, Handler handler);
    void set_fallback(Handler handler) { fallback_ = std::move(handler); }

    [[nodiscard]] boost::asio::awaitable<Response> dispatch(const Request& request, const Context& context) const;

    // The router as one handler.
    [[nodiscard]] Handler as_handler() const;

private:
    std::map<std::string, std::map<Verb, Handler>, std::less<>> routes_;
    Handler fallback_;
};

// The request target without its query string.
std::string_view path_of(std::string_view target);

}  // namespace corvane::http
