#include "mock/handler.hpp"

namespace corvane::mock {

http::Handler with_mocks(const MockDirectory& directory, http::Handler inner) {
    return [&directory, inner = std::move(inner)](
               const http::Request& request, const http::Context& context) -> boost::asio::awaitable<http::Response> {
        if (auto answer = answer_mock(directory, request)) co_return std::move(*answer);
        co_return co_await inner(request, context);
    };
}

}  // namespace corvane::mock
