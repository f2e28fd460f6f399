#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace corvane::oidc {

struct FetchResult {
    long status = 0;  // 0: no answer
    std::string body;
    std::string error;
};

using FormFields = std::vector<std::pair<std::string, std::string>>;

// Blocking outgoing HTTP calls to the identity provider; run them off the I/O threads.
struct HttpFetch {
    std::function<FetchResult(const std::string& url)> get;
    std::function<FetchResult(const std::string& url, const FormFields& form)> post_form;
};

// libcurl: HTTPS verified against the system's certificate store, bounded time, no redirects.
HttpFetch curl_fetch(std::chrono::seconds timeout = std::chrono::seconds(15));

// application/x-www-form-urlencoded encoding of one value.
std::string form_encode(std::string_view value);

}  // namespace corvane::oidc
