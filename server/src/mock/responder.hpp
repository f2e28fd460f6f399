#pragma once

#include <atomic>
#include <boost/json/array.hpp>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "http/types.hpp"

namespace corvane::mock {

// One configured answer, ready to copy into a response.
struct CompiledResponse {
    unsigned status = 200;
    std::string content_type;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

struct TransparentHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

// The enabled endpoints of one mock server keyed by method and path. Immutable once built,
// so requests read it without locks while a newer table is being built.
class MatchTable {
public:
    explicit MatchTable(const boost::json::array& items);

    [[nodiscard]] const CompiledResponse* find(std::string_view method, std::string_view path) const;

private:
    // "METHOD path" → response; the first enabled endpoint of a method and path wins.
    std::unordered_map<std::string, CompiledResponse, TransparentHash, std::equal_to<>> entries_;
};

// Every mock server's table by guid. Writers publish a new directory atomically; readers take a
// snapshot and never touch the database.
class MockDirectory {
public:
    MockDirectory();

    void publish(const std::string& guid, const boost::json::array& items);
    void remove(const std::string& guid);
    [[nodiscard]] std::shared_ptr<const MatchTable> find(std::string_view guid) const;

private:
    using Tables = std::unordered_map<std::string, std::shared_ptr<const MatchTable>, TransparentHash, std::equal_to<>>;
    std::atomic<std::shared_ptr<const Tables>> tables_;
    std::mutex writers_;
};

// The prefix under which mock servers answer; no web-app route uses it.
inline constexpr std::string_view mock_prefix = "/m/";

// The base URL of a mock server on a server reachable at public_url.
std::string mock_url(std::string_view public_url, std::string_view guid);

// The answer to a request under the mock prefix, or nothing when the target is outside it.
// Mock answers are open to every origin so the web build can call them.
std::optional<http::Response> answer_mock(const MockDirectory& directory, const http::Request& request);

}  // namespace corvane::mock
