#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/result.hpp"

namespace corvane::host {

using Header = std::pair<std::string, std::string>;

// What the page's `fetch` call describes; `data` holds the already serialised body bytes.
struct ClientConfig {
    std::string method;
    std::string url;
    std::vector<Header> headers;
    std::optional<std::string> data;
};

struct ResponseHead {
    long status = 0;
    std::string status_text;
    std::string url;  // after redirects
    std::vector<Header> headers;
    std::uint64_t rid = 0;  // the body handle
};

inline constexpr std::string_view request_cancelled = "Request cancelled";

// The last byte of every body chunk: 0 = the other bytes are data, 1 = end of body (no data).
inline constexpr char chunk_has_data = 0;
inline constexpr char chunk_end_of_body = 1;

// HTTP for the page without cross-origin rules, on libcurl. One worker thread drives every
// transfer, so the caller's thread never waits on the network; the callbacks run on that worker.
class NativeFetch {
public:
    using HeadCallback = std::function<void(Result<ResponseHead>)>;
    using ChunkCallback = std::function<void(Result<std::string>)>;

    NativeFetch();
    ~NativeFetch();
    NativeFetch(const NativeFetch&) = delete;
    NativeFetch& operator=(const NativeFetch&) = delete;

    std::uint64_t create(ClientConfig config);              // -> request handle; nothing goes out yet
    void send(std::uint64_t handle, HeadCallback done);     // completes when the response head is in
    void read_body(std::uint64_t rid, ChunkCallback done);  // the next chunk, flag byte last
    void cancel(std::uint64_t handle);                      // a pending send fails with request_cancelled
    void cancel_body(std::uint64_t rid);                    // a pending read fails with request_cancelled
    void cancel_all();                                      // the page went away

    // Largest chunk handed out, and how much is buffered before the transfer is paused. Chunks of
    // about a megabyte reach the page as fast as larger ones (4 MiB measured no faster).
    static constexpr std::size_t max_chunk = 1u << 20;
    static constexpr std::size_t high_watermark = 16u << 20;
    static constexpr long max_redirects = 50;

    struct Transfer;

private:
    struct Callbacks;  // libcurl's C callbacks
    void post(std::function<void()> command);
    void run();
    void start(Transfer& transfer);
    void finish(Transfer& transfer, int code);
    void deliver_head(Transfer& transfer);
    void deliver_chunk(Transfer& transfer);
    void abort(std::uint64_t handle);
    void erase(std::uint64_t handle);
    std::uint64_t next_id();

    void* multi_;
    std::mutex mutex_;
    std::vector<std::function<void()>> commands_;
    bool stopping_ = false;
    std::uint64_t next_id_ = 1;  // shared by request and body handles; guarded by mutex_

    // Owned by the worker thread.
    std::unordered_map<std::uint64_t, std::unique_ptr<Transfer>> transfers_;
    std::unordered_map<std::uint64_t, std::uint64_t> bodies_;  // body handle -> request handle
    std::thread worker_;
};

std::string_view reason_phrase(long status);

}  // namespace corvane::host
