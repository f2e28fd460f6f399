#pragma once

#include <atomic>
#include <boost/json/array.hpp>
#include <cstdint>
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
    // The status line and header section of this answer to a kept-alive HTTP/1.1 request, as
    // they go on the wire, so the common hit is written without building a response.
    std::string head;
};

struct TransparentHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

// One endpoint as the responder answers it: the method and path it is found by and its compiled
// answer. Made once per stored endpoint and shared by every table that holds it, so republishing
// a mock server after one edit compiles only that endpoint.
struct RoutedAnswer {
    std::string key;  // "METHOD path", as MatchTable::find compares it
    bool builtin = false;
    CompiledResponse response;
};

// The answer of one stored endpoint, or nothing when it is not answered (switched off, not an
// object, no text path or method).
std::shared_ptr<const RoutedAnswer> route_of(const boost::json::value& item);

// The enabled endpoints of one mock server keyed by method and path. Immutable once built,
// so requests read it without locks while a newer table is being built.
class MatchTable {
public:
    explicit MatchTable(const boost::json::array& items);
    // In stored order; endpoints not answered are left out by the caller.
    explicit MatchTable(std::vector<std::shared_ptr<const RoutedAnswer>> answers);

    [[nodiscard]] const CompiledResponse* find(std::string_view method, std::string_view path) const;

private:
    std::vector<std::shared_ptr<const RoutedAnswer>> answers_;
    // "METHOD path" → response; the first enabled endpoint of a method and path wins.
    std::unordered_map<std::string_view, const CompiledResponse*, TransparentHash, std::equal_to<>> entries_;
};

// Every mock server's table by guid, with the stored version it was built from. Writers publish
// a new directory atomically; readers take a snapshot and never touch the database. A table older
// than the one published is ignored, so writers that finish out of order, or a refresh that read
// the database before a local write, never bring back stale endpoints.
class MockDirectory {
public:
    MockDirectory();

    void publish(const std::string& guid, std::int64_t version, const boost::json::array& items);
    void publish(const std::string& guid, std::int64_t version, std::shared_ptr<const MatchTable> table);
    void remove(const std::string& guid);
    [[nodiscard]] std::shared_ptr<const MatchTable> find(std::string_view guid) const;
    // The published version of every mock server.
    [[nodiscard]] std::unordered_map<std::string, std::int64_t> versions() const;

private:
    struct Published {
        std::shared_ptr<const MatchTable> table;
        std::int64_t version = 0;
    };
    using Tables = std::unordered_map<std::string, Published, TransparentHash, std::equal_to<>>;

    void store(std::shared_ptr<const Tables> next);
    // The tables as published, from a copy each thread keeps until a newer one is published:
    // loading the atomic shared pointer takes a lock that every hit would contend for.
    [[nodiscard]] std::shared_ptr<const Tables> current() const;

    std::atomic<std::shared_ptr<const Tables>> tables_;
    // Unique in the process, so a thread's copy is never taken for another directory's.
    std::atomic<std::uint64_t> generation_;
    std::mutex writers_;
};

// The prefix under which mock servers answer; no web-app route uses it.
inline constexpr std::string_view mock_prefix = "/m/";

// The base URL of a mock server on a server reachable at public_url.
std::string mock_url(std::string_view public_url, std::string_view guid);

// The answer to a request under the mock prefix, or nothing when the target is outside it.
// Mock answers are open to every origin so the web build can call them.
std::optional<http::Response> answer_mock(const MockDirectory& directory, const http::Request& request);

// The bytes of a configured endpoint's answer to a kept-alive HTTP/1.1 request, for the
// listener to write as they are; nothing for every other request (answer_mock answers those).
std::optional<http::PreparedAnswer> prepared_mock_answer(const MockDirectory& directory, const http::Request& request);

}  // namespace corvane::mock
