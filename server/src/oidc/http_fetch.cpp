/*
 * Performs blocking HTTP requests through libcurl. curl_fetch returns two callables that carry the
 * timeout: GET passes the URL straight to perform, while POST first joins its fields into a form
 * body with form_encode. Each request gets its own curl handle, so calls share no connection
 * state. A failed transfer leaves status at 0 and puts the reason in error.
 */
#include "oidc/http_fetch.hpp"

#include <curl/curl.h>

#include <cctype>
#include <memory>

namespace corvane::oidc {

namespace {

std::size_t append_body(char* data, std::size_t size, std::size_t count, void* target) {
    constexpr std::size_t limit = 1024U * 1024U;  // provider documents are small
    auto& body = *static_cast<std::string*>(target);
    // Returning fewer bytes than offered makes libcurl abort the transfer, so an answer over 1 MiB
    // ends as an error in perform instead of growing without bound.
    if (body.size() + size * count > limit) return 0;
    body.append(data, size * count);
    return size * count;
}

FetchResult perform(const std::string& url, const std::string* form_body, std::chrono::seconds timeout) {
    FetchResult result;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl{curl_easy_init(), &curl_easy_cleanup};
    if (!curl) {
        result.error = "curl_easy_init failed";
        return result;
    }
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for timeouts, which would be unsafe with several threads.
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, static_cast<long>(timeout.count()));
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &append_body);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &result.body);
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers{
        curl_slist_append(nullptr, "Accept: application/json"), &curl_slist_free_all};
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
    if (form_body) {
        // Switches the request to POST. libcurl keeps this pointer without copying the text, so
        // the body must outlive curl_easy_perform.
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, form_body->c_str());
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(form_body->size()));
    }
    if (const auto code = curl_easy_perform(curl.get()); code != CURLE_OK) {
        result.error = curl_easy_strerror(code);
        return result;
    }
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &result.status);
    return result;
}

}  // namespace

std::string form_encode(std::string_view value) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : value) {
        // isalnum is undefined for negative char values, so bytes above 0x7F are made unsigned
        // first.
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded.push_back(c);
        } else {
            encoded.push_back('%');
            // High four bits first: a space (0x20) becomes %20.
            encoded.push_back(hex[u >> 4]);
            encoded.push_back(hex[u & 0x0FU]);
        }
    }
    return encoded;
}

HttpFetch curl_fetch(std::chrono::seconds timeout) {
    // A function-local static, so global setup runs once even when threads arrive together.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
    return {
        .get = [timeout](const std::string& url) { return perform(url, nullptr, timeout); },
        .post_form =
            [timeout](const std::string& url, const FormFields& form) {
                std::string body;
                for (const auto& [name, value] : form) {
                    if (!body.empty()) body.push_back('&');
                    body.append(form_encode(name)).append("=").append(form_encode(value));
                }
                return perform(url, &body, timeout);
            },
    };
}

}  // namespace corvane::oidc
