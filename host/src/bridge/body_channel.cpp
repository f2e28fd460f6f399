/*
 * Answers the web process's requests for body chunks over a socket pair, driven by GLib watches. A
 * request goes from receive to asked, which authorizes and counts it, and pump starts a read of
 * the transfer. The result returns to the UI thread, where deliver queues it as a frame and flush
 * writes it out. A failed write ends in shut, even in the middle of a send, so code that goes on
 * after a send must check fd first.
 */
#include "bridge/body_channel.hpp"

#include <glib-unix.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <unordered_map>

#include "bridge/body_frames.hpp"
#include "bridge/ui_thread.hpp"

namespace corvane::host {
namespace frames = body_frames;

// Pending reads hold weak pointers to this object. The watches hold a plain one, which stays valid
// because the destructor removes them through shut.
struct BodyChannel::Connection : std::enable_shared_from_this<Connection> {
    struct Body {
        unsigned wanted = 0;  // reads asked for and not yet asked of the transfer
        bool reading = false;
        bool ended = false;  // the web process has the end of the body, or its failure
    };
    struct Frame {
        unsigned char header[frames::header_size];
        std::string payload;
        std::size_t sent = 0;  // of header and payload together
    };

    NativeFetch& fetch;
    const Authorize& authorize;
    int fd;
    guint in_watch = 0;
    guint out_watch = 0;
    unsigned char request[frames::read_request_size];
    std::size_t request_got = 0;
    std::unordered_map<std::uint64_t, Body> bodies;
    std::deque<Frame> out;

    Connection(NativeFetch& fetch, const Authorize& authorize, int fd) : fetch(fetch), authorize(authorize), fd(fd) {}
    ~Connection() { shut(); }

    void start() {
        in_watch = g_unix_fd_add(
            fd, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR),
            [](gint, GIOCondition, gpointer data) -> gboolean {
                auto* self = static_cast<Connection*>(data);
                if (self->receive()) return G_SOURCE_CONTINUE;
                // Cleared first because G_SOURCE_REMOVE already ends this source, so shut must not
                // remove it as well.
                self->in_watch = 0;
                self->shut();
                return G_SOURCE_REMOVE;
            },
            this);
    }

    // The web process went away or the page changed: nobody reads the rest of these bodies.
    void shut() {
        // Can run twice: the second call finds zero watch ids, fd at -1 and no bodies. The
        // destructor relies on this after an earlier failure.
        if (in_watch) g_source_remove(in_watch);
        if (out_watch) g_source_remove(out_watch);
        in_watch = out_watch = 0;
        if (fd >= 0) ::close(fd);
        fd = -1;
        for (const auto& [rid, body] : bodies) {
            if (!body.ended) fetch.cancel_body(rid);
        }
        bodies.clear();
        out.clear();
    }

    bool receive() {
        for (;;) {
            // The stream may split a request: after 3 of its 8 bytes, the next call asks for the
            // other 5 and stores them behind the first.
            const ssize_t got = recv(fd, request + request_got, sizeof request - request_got, 0);
            // An empty socket is the normal way out of the loop; true keeps the watch for later
            // requests.
            if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
            if (got == 0) return false;
            request_got += static_cast<std::size_t>(got);
            if (request_got < sizeof request) continue;
            request_got = 0;
            asked(frames::decode_read_request(request));
            if (fd < 0) return false;
        }
    }

    void asked(std::uint64_t rid) {
        // Asked anew for each request, so a permission withdrawn halfway through a body stops the
        // next read. A refusal adds no entry to bodies.
        if (auto refusal = authorize()) return send(rid, frames::kind_failure, *refusal);
        ++bodies[rid].wanted;
        pump(rid);
    }

    // One read of a transfer at a time; the page may ask for the next chunks ahead.
    void pump(std::uint64_t rid) {
        auto& body = bodies.at(rid);
        // Of three requests in a row, the first starts a read and the other two bring wanted to 2;
        // each delivery then starts one more. This keeps the chunks in order.
        if (body.reading || body.wanted == 0) return;
        body.reading = true;
        --body.wanted;
        // The connection may be gone when the read finishes; the weak pointer then lets the chunk
        // drop.
        fetch.read_body(rid, [weak = weak_from_this(), rid](Result<std::string> chunk) {
            run_on_ui_thread([weak, rid, chunk = std::move(chunk)]() mutable {
                if (auto self = weak.lock()) self->deliver(rid, std::move(chunk));
            });
        });
    }

    void deliver(std::uint64_t rid, Result<std::string> chunk) {
        auto found = bodies.find(rid);
        // After shut the object can still be alive with its bodies cleared, so a late chunk ends
        // here.
        if (found == bodies.end()) return;
        Body& body = found->second;
        body.reading = false;
        // The last byte of a chunk is its flag. Once set, ended stays set, and shut no longer
        // cancels the transfer.
        body.ended = body.ended || !chunk || chunk.value().back() == chunk_end_of_body;
        if (chunk)
            send(rid, frames::kind_chunk, std::move(chunk.value()));
        else
            send(rid, frames::kind_failure, chunk.error());
        // A failed send has cleared bodies through shut, leaving body and found dangling.
        if (fd < 0) return;
        // Reads after the end or a failure are answered by the transfer's own failure.
        pump(rid);
        // The entry stays until the reads asked for ahead have been answered too.
        if (body.ended && !body.reading && body.wanted == 0) bodies.erase(found);
    }

    void send(std::uint64_t rid, std::uint8_t kind, std::string payload) {
        Frame frame;
        frames::encode_header({rid, static_cast<std::uint32_t>(payload.size()), kind}, frame.header);
        frame.payload = std::move(payload);
        out.push_back(std::move(frame));
        // A pending watch means the socket was full, so the frame waits behind the earlier ones.
        if (!out_watch) flush();
    }

    // Writes what the socket takes; the rest waits for it to drain.
    void flush() {
        while (!out.empty() && fd >= 0) {
            Frame& frame = out.front();
            iovec parts[2];
            std::size_t count = 0;
            // With a 13-byte header, sent at 5 leaves 8 header bytes and the whole payload; sent
            // at 20 means 7 payload bytes are already out.
            if (frame.sent < frames::header_size) {
                parts[count++] = {frame.header + frame.sent, frames::header_size - frame.sent};
                parts[count++] = {frame.payload.data(), frame.payload.size()};
            } else {
                const std::size_t done = frame.sent - frames::header_size;
                parts[count++] = {frame.payload.data() + done, frame.payload.size() - done};
            }
            msghdr message{};
            message.msg_iov = parts;
            message.msg_iovlen = count;
            // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that
            // would end the program.
            const ssize_t written = sendmsg(fd, &message, MSG_NOSIGNAL);
            if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                if (!out_watch) {
                    out_watch = g_unix_fd_add(
                        fd, G_IO_OUT,
                        [](gint, GIOCondition, gpointer data) -> gboolean {
                            auto* self = static_cast<Connection*>(data);
                            // Cleared before flush, so that flush can set a new watch if the
                            // socket fills again; this one ends on return.
                            self->out_watch = 0;
                            self->flush();
                            return G_SOURCE_REMOVE;
                        },
                        this);
                }
                return;
            }
            if (written < 0 && errno == EINTR) continue;
            if (written < 0) return shut();
            frame.sent += static_cast<std::size_t>(written);
            if (frame.sent == frames::header_size + frame.payload.size()) out.pop_front();
        }
    }
};

BodyChannel::BodyChannel(NativeFetch& fetch, Authorize authorize) : fetch_(fetch), authorize_(std::move(authorize)) {}

BodyChannel::~BodyChannel() = default;

Result<int> BodyChannel::open() {
    close();
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        return Failure{std::string("Could not open the body channel: ") + std::strerror(errno)};
    }
    int size = frames::socket_buffer_size;
    setsockopt(pair[0], SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
    // The reads and writes at this end run in main loop callbacks, where a blocking call would
    // freeze the window.
    g_unix_set_fd_nonblocking(pair[0], TRUE, nullptr);
    connection_ = std::make_shared<Connection>(fetch_, authorize_, pair[0]);
    connection_->start();
    return pair[1];
}

void BodyChannel::close() {
    // Dropping the last reference runs shut, which closes this end and cancels the unfinished
    // bodies.
    connection_.reset();
}

}  // namespace corvane::host
