/*
 * Runs HTTP transfers on one worker thread with libcurl's multi interface. Public operations only
 * queue closures under mutex_ and wake the worker, which runs them between rounds of
 * curl_multi_perform, so transfers_, bodies_ and each Transfer need no lock of their own. A
 * request passes through create, send and then read_body, repeated until an end flag or a failure
 * arrives. Body bytes that come before a read wait in the transfer's buffer, and curl is paused
 * while that buffer is full. Dropping a Transfer from the map also ends its curl handle.
 */
#include "fetch/native_fetch.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <deque>

namespace corvane::host {

// One request from create to its last read. curl holds raw pointers into it (error, config.data,
// request_headers and the object itself), so it must stay at one address while easy exists;
// transfers_ keeps it behind a unique_ptr, so a rehash doesn't move it.
struct NativeFetch::Transfer {
    std::uint64_t handle = 0;
    // Stays 0 until the head is delivered; erase takes 0 to mean that bodies_ has no entry.
    std::uint64_t rid = 0;
    NativeFetch* owner = nullptr;
    ClientConfig config;
    bool cancelled = false;  // before the send
    bool sent = false;

    CURL* easy = nullptr;
    curl_slist* request_headers = nullptr;
    char error[CURL_ERROR_SIZE] = {};
    HeadCallback on_head;

    // The header block being received; redirects and interim responses each start a new one.
    long status = 0;
    std::string status_text;
    std::vector<Header> headers;
    bool has_location = false;
    long redirects = 0;
    bool head_delivered = false;

    std::deque<std::string> buffered;
    // Sum of the sizes in buffered, without flag bytes; compared with high_watermark to decide on
    // pausing.
    std::size_t buffered_bytes = 0;
    bool paused = false;
    bool finished = false;
    // Set only when curl reports an error. If the head is already out, the page first reads what
    // is buffered and then gets this.
    std::optional<std::string> failure;
    ChunkCallback on_chunk;

    ~Transfer() {
        if (easy) {
            // A handle has to leave the multi handle before it is cleaned up, so owner->multi_
            // must still be alive here. The header list goes last because curl only borrows it.
            curl_multi_remove_handle(static_cast<CURLM*>(owner->multi_), easy);
            curl_easy_cleanup(easy);
        }
        curl_slist_free_all(request_headers);
    }
};

namespace {

bool iequals(std::string_view a, std::string_view b) {
    // The four-iterator form makes different lengths unequal. Taking unsigned char matters because
    // tolower is undefined for negative values.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// Returns a view into the input, so the input must outlive it. Trimming also removes the CR LF of
// a header line, which is how a blank line becomes empty.
std::string_view trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

bool has_header(const std::vector<Header>& headers, std::string_view name) {
    return std::any_of(headers.begin(), headers.end(), [&](const Header& h) { return iequals(h.first, name); });
}

// These statuses never carry a body, whatever bytes a server sends after them.
bool bodiless(long status) {
    return status == 101 || status == 103 || status == 204 || status == 205 || status == 304;
}

std::string failure_text(const NativeFetch::Transfer& t, CURLcode code) {
    // curl's error buffer holds the more specific text but may be left empty, and then the generic
    // text for the code is used.
    return t.error[0] ? std::string(t.error) : std::string(curl_easy_strerror(code));
}

}  // namespace

// Both callbacks run on the worker inside curl calls. They must return size * count, since curl
// aborts the transfer on a different number, apart from the special pause value.
struct NativeFetch::Callbacks {
    // Header lines arrive one at a time and a blank line closes a block. Interim (1xx) blocks and
    // the blocks of redirects that curl is about to follow are not the response the page asked for.
    static size_t header_line(char* data, size_t size, size_t count, void* user) {
        auto& t = *static_cast<Transfer*>(user);
        const std::string_view line(data, size * count);
        if (line.starts_with("HTTP/")) {
            auto space = line.find(' ');
            auto rest = trim(space == std::string_view::npos ? std::string_view() : line.substr(space));
            // "HTTP/1.1 404 Not Found" leaves rest as "404 Not Found", giving status 404 and text
            // "Not Found". "HTTP/2 200" leaves the text empty, and deliver_head fills it in. With
            // no space in the line rest is empty, the status is 0, and the std::min below keeps
            // substr in range.
            t.status = std::strtol(std::string(rest.substr(0, 3)).c_str(), nullptr, 10);
            t.status_text = std::string(trim(rest.substr(std::min<std::size_t>(3, rest.size()))));
            t.headers.clear();
            // Without this, a Location from one block would make the next block look like a
            // redirect.
            t.has_location = false;
        } else if (trim(line).empty()) {
            // 101 counts as a final head, unlike the other 1xx statuses.
            const bool interim = t.status >= 100 && t.status < 200 && t.status != 101;
            // A 3xx without Location is an ordinary response. The count stops at max_redirects, so
            // after 50 skipped redirects the 51st is handed out as the response.
            const bool redirect = t.status >= 300 && t.status < 400 && t.has_location && t.redirects < max_redirects;
            if (redirect) ++t.redirects;
            // The head_delivered check keeps a later blank line, such as the one after trailers,
            // from issuing a second body handle.
            if (!interim && !redirect && !t.head_delivered) t.owner->deliver_head(t);
        } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
            std::string name(trim(line.substr(0, colon)));
            if (iequals(name, "location")) t.has_location = true;
            t.headers.emplace_back(std::move(name), std::string(trim(line.substr(colon + 1))));
        }
        return size * count;
    }

    static size_t body_bytes(char* data, size_t size, size_t count, void* user) {
        auto& t = *static_cast<Transfer*>(user);
        // Body bytes mean that the current block is the response after all, so its head must go
        // out before any data.
        if (!t.head_delivered) t.owner->deliver_head(t);
        // Claims the bytes as consumed, so curl finishes normally while the page sees an empty
        // body.
        if (bodiless(t.status)) return size * count;
        // Past the mark the page is not keeping up: curl keeps these bytes and offers them again
        // once a read has drained the buffer.
        if (t.buffered_bytes >= high_watermark) {
            // The test comes before the append, so the buffer can exceed 16 MiB by one piece.
            t.paused = true;
            return CURL_WRITEFUNC_PAUSE;
        }
        t.buffered.emplace_back(data, size * count);
        t.buffered_bytes += size * count;
        // A read that is waiting implies the buffer was empty until now, so it gets this piece at
        // once.
        if (t.on_chunk) t.owner->deliver_chunk(t);
        return size * count;
    }
};

NativeFetch::NativeFetch() {
    // curl's global setup must run once per process and before the first handle, however many
    // NativeFetch objects exist.
    static std::once_flag curl_ready;
    std::call_once(curl_ready, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    // Started last, because run reads multi_ immediately.
    worker_ = std::thread([this] { run(); });
}

// The order is fixed: the worker must be gone before transfers_ is touched from this thread, and
// the transfers must go before the multi handle they detach from. Callbacks still pending are
// destroyed without being called.
NativeFetch::~NativeFetch() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    worker_.join();
    transfers_.clear();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

std::uint64_t NativeFetch::next_id() {
    // Taken from the caller's thread in create and from the worker in deliver_head. The mutex
    // isn't recursive, so don't call this while holding it.
    std::lock_guard lock(mutex_);
    return next_id_++;
}

// Commands run in the order they were queued, so a send posted after its create finds the
// transfer.
void NativeFetch::post(std::function<void()> command) {
    {
        std::lock_guard lock(mutex_);
        commands_.push_back(std::move(command));
    }
    // A wakeup sent while the worker isn't polling makes its next poll return at once, so a
    // command queued in between doesn't wait for the timeout.
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void NativeFetch::run() {
    auto* multi = static_cast<CURLM*>(multi_);
    for (;;) {
        std::vector<std::function<void()>> commands;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            // Swapped out so that the commands run without the lock; a callback they invoke may
            // call post again, which would deadlock otherwise.
            commands.swap(commands_);
        }
        for (auto& command : commands) command();
        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            // The result is passed by value because finish removes the handle, which invalidates
            // message. The transfer may be gone when finish returns.
            finish(*transfer, message->data.result);
        }
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
}

std::uint64_t NativeFetch::create(ClientConfig config) {
    const auto handle = next_id();
    post([this, handle, config = std::move(config)]() mutable {
        auto transfer = std::make_unique<Transfer>();
        transfer->handle = handle;
        transfer->owner = this;
        transfer->config = std::move(config);
        transfers_.emplace(handle, std::move(transfer));
    });
    // The caller gets the handle before the worker has stored the transfer; the queue order makes
    // that harmless.
    return handle;
}

void NativeFetch::send(std::uint64_t handle, HeadCallback done) {
    post([this, handle, done = std::move(done)]() mutable {
        auto it = transfers_.find(handle);
        if (it == transfers_.end()) return done(Failure{"Unknown request handle"});
        auto& transfer = *it->second;
        // A cancel that came before the send left the transfer in place as a marker, so the page
        // gets the cancellation text here and not "Unknown request handle".
        if (transfer.cancelled) {
            erase(handle);
            return done(Failure{std::string(request_cancelled)});
        }
        if (transfer.sent) return done(Failure{"Request already sent"});
        transfer.sent = true;
        transfer.on_head = std::move(done);
        start(transfer);
    });
}

void NativeFetch::start(Transfer& t) {
    CURL* easy = curl_easy_init();
    t.easy = easy;
    const auto& config = t.config;
    curl_easy_setopt(easy, CURLOPT_URL, config.url.c_str());
    // Set for the first URL and for redirects alike, so a server can't redirect the transfer to
    // another scheme such as file.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, max_redirects);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    // Otherwise header_line would see a proxy's reply to CONNECT and could deliver its 200 as the
    // response head.
    curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    // Keeps libcurl from using signals, which don't suit a transfer on a worker thread.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 512L * 1024);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.error);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Callbacks::header_line);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Callbacks::body_bytes);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);

    // POST keeps curl's browser-like switch to GET on 301/302/303; other methods go as given.
    if (config.method == "HEAD") {
        // Sending HEAD as a custom method would leave curl waiting for a body that never comes.
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (config.method != "GET" && config.method != "POST") {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, config.method.c_str());
    }
    if (config.data || config.method == "POST") {
        const std::string& data = config.data ? *config.data : config.method;  // any stable pointer for 0 bytes
        // The explicit size lets a body contain zero bytes, which would otherwise end it early.
        // curl doesn't copy the data, so t.config must stay unchanged while easy exists.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(config.data ? data.size() : 0));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, data.data());
    }

    for (const auto& [name, value] : config.headers) {
        // "Name;" is how curl is told to send a header with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        t.request_headers = curl_slist_append(t.request_headers, line.c_str());
    }
    // curl would add a form content type and "Expect: 100-continue" on its own; the page's headers are the request.
    if (!has_header(config.headers, "Content-Type"))
        t.request_headers = curl_slist_append(t.request_headers, "Content-Type:");
    if (!has_header(config.headers, "Expect")) t.request_headers = curl_slist_append(t.request_headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.request_headers);

    // Only registers the transfer; the curl_multi_perform that follows the commands in run starts
    // the traffic.
    curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
}

void NativeFetch::deliver_head(Transfer& t) {
    t.head_delivered = true;
    t.rid = next_id();
    // Registered before the callback runs, so a read_body for this rid will find the transfer.
    bodies_.emplace(t.rid, t.handle);
    ResponseHead head;
    head.status = t.status;
    head.status_text = t.status_text.empty() ? std::string(reason_phrase(t.status)) : t.status_text;
    char* url = nullptr;
    curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &url);
    head.url = url ? url : t.config.url;
    head.headers = std::move(t.headers);
    head.rid = t.rid;
    if (auto done = std::exchange(t.on_head, nullptr)) done(std::move(head));
}

void NativeFetch::finish(Transfer& t, int code) {
    // Also reached for transfers whose head the page already has; a failure is then kept for the
    // reads.
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
    t.finished = true;
    if (code != CURLE_OK) t.failure = failure_text(t, static_cast<CURLcode>(code));
    if (!t.head_delivered) {
        if (t.failure) {
            auto done = std::exchange(t.on_head, nullptr);
            // Copied because erase destroys t along with its failure text.
            const auto message = *t.failure;
            erase(t.handle);
            if (done) done(Failure{message});
            return;
        }
        // Must come before the cleanup below, since deliver_head asks t.easy for the final URL.
        deliver_head(t);
    }
    curl_easy_cleanup(std::exchange(t.easy, nullptr));
    // Nothing may use t after this, as deliver_chunk erases the transfer when the buffer is empty.
    if (t.on_chunk) deliver_chunk(t);
}

// Hands the pending read everything buffered (up to max_chunk), or the end, or the failure.
void NativeFetch::deliver_chunk(Transfer& t) {
    // Call this only with a read pending and either buffered bytes or a finished transfer; an
    // empty buffer is taken as the end of the body.
    auto done = std::exchange(t.on_chunk, nullptr);
    if (t.buffered.empty()) {
        const auto failure = t.failure;
        erase(t.handle);  // the page has seen the whole body
        if (failure) return done(Failure{*failure});
        return done(std::string(1, chunk_end_of_body));
    }
    std::string chunk;
    if (t.buffered.size() == 1 && t.buffered.front().size() <= max_chunk) {
        chunk = std::move(t.buffered.front());
        t.buffered.pop_front();
    } else {
        // The extra byte leaves room for the flag.
        chunk.reserve(std::min(t.buffered_bytes, max_chunk) + 1);
        // Whole pieces are joined while they fit: of 500, 400 and 300 KiB the first two go out as
        // 900 KiB, and the third waits because 1200 would pass 1024.
        while (!t.buffered.empty() && chunk.size() + t.buffered.front().size() <= max_chunk) {
            chunk += t.buffered.front();
            t.buffered.pop_front();
        }
        if (chunk.empty()) {  // one piece larger than a chunk
            // A 3 MiB piece goes out over three reads, its remainder staying at the front to keep
            // the order.
            chunk.assign(t.buffered.front(), 0, max_chunk);
            t.buffered.front().erase(0, max_chunk);
        }
    }
    // Subtracted before the flag byte is added, or the count would drift by one with each chunk.
    t.buffered_bytes -= chunk.size();
    chunk.push_back(chunk_has_data);
    const bool resume = t.paused && t.easy;
    // Cleared before curl resumes, because curl_easy_pause may call body_bytes before it returns
    // and that may pause the transfer again.
    t.paused = false;
    done(std::move(chunk));
    if (resume) curl_easy_pause(t.easy, CURLPAUSE_CONT);
}

void NativeFetch::read_body(std::uint64_t rid, ChunkCallback done) {
    post([this, rid, done = std::move(done)]() mutable {
        auto body = bodies_.find(rid);
        if (body == bodies_.end()) return done(Failure{"Unknown body handle"});
        // The lookup can't miss, because erase removes the entries of both maps together.
        auto& t = *transfers_.at(body->second);
        if (t.on_chunk) return done(Failure{"A body read is already pending"});
        t.on_chunk = std::move(done);
        // Otherwise the read stays pending until body_bytes or finish completes it.
        if (!t.buffered.empty() || t.finished) deliver_chunk(t);
    });
}

void NativeFetch::abort(std::uint64_t handle) {
    auto it = transfers_.find(handle);
    if (it == transfers_.end()) return;
    auto& t = *it->second;
    if (!t.sent) {
        t.cancelled = true;  // the send that follows fails
        return;
    }
    // Both callbacks are taken out first because erase destroys the transfer that holds them.
    auto on_head = std::exchange(t.on_head, nullptr);
    auto on_chunk = std::exchange(t.on_chunk, nullptr);
    erase(handle);
    if (on_head) on_head(Failure{std::string(request_cancelled)});
    if (on_chunk) on_chunk(Failure{std::string(request_cancelled)});
}

// Drops the transfer without calling its callbacks; callers that owe an answer must take the
// callback out beforehand. An unknown handle is ignored.
void NativeFetch::erase(std::uint64_t handle) {
    auto it = transfers_.find(handle);
    if (it == transfers_.end()) return;
    if (it->second->rid) bodies_.erase(it->second->rid);
    transfers_.erase(it);
}

void NativeFetch::cancel(std::uint64_t handle) {
    post([this, handle] { abort(handle); });
}

void NativeFetch::cancel_body(std::uint64_t rid) {
    post([this, rid] {
        // An unknown rid is ignored, for example when the body has already been read to its end.
        if (auto body = bodies_.find(rid); body != bodies_.end()) abort(body->second);
    });
}

void NativeFetch::cancel_all() {
    post([this] {
        // The handles are copied first because abort erases from the map being walked.
        std::vector<std::uint64_t> handles;
        for (const auto& [handle, transfer] : transfers_) handles.push_back(handle);
        for (auto handle : handles) {
            transfers_.at(handle)->sent = true;  // nothing of the old page may be sent later
            abort(handle);
        }
    });
}

std::string_view reason_phrase(long status) {
    // The size must match the list: with too few entries the rest would be zero-filled pairs, so
    // status 0 would be found.
    static constexpr std::array<std::pair<long, std::string_view>, 41> phrases{{
        {100, "Continue"},
        {101, "Switching Protocols"},
        {103, "Early Hints"},
        {200, "OK"},
        {201, "Created"},
        {202, "Accepted"},
        {203, "Non-Authoritative Information"},
        {204, "No Content"},
        {205, "Reset Content"},
        {206, "Partial Content"},
        {300, "Multiple Choices"},
        {301, "Moved Permanently"},
        {302, "Found"},
        {303, "See Other"},
        {304, "Not Modified"},
        {307, "Temporary Redirect"},
        {308, "Permanent Redirect"},
        {400, "Bad Request"},
        {401, "Unauthorized"},
        {402, "Payment Required"},
        {403, "Forbidden"},
        {404, "Not Found"},
        {405, "Method Not Allowed"},
        {406, "Not Acceptable"},
        {408, "Request Timeout"},
        {409, "Conflict"},
        {410, "Gone"},
        {411, "Length Required"},
        {412, "Precondition Failed"},
        {413, "Content Too Large"},
        {415, "Unsupported Media Type"},
        {416, "Range Not Satisfiable"},
        {422, "Unprocessable Content"},
        {426, "Upgrade Required"},
        {429, "Too Many Requests"},
        {500, "Internal Server Error"},
        {501, "Not Implemented"},
        {502, "Bad Gateway"},
        {503, "Service Unavailable"},
        {504, "Gateway Timeout"},
        {505, "HTTP Version Not Supported"},
    }};
    auto it = std::find_if(phrases.begin(), phrases.end(), [&](const auto& p) { return p.first == status; });
    // An unlisted status such as 299 gives an empty view. The views point to string literals, so
    // they stay valid.
    return it == phrases.end() ? std::string_view() : it->second;
}

}  // namespace corvane::host
