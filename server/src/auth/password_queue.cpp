#include "auth/password_queue.hpp"

#include "auth/secrets.hpp"
#include "refusal.hpp"

namespace corvane::auth {

PasswordQueue::PasswordQueue(const PasswordHasher& hasher, unsigned threads, std::size_t queue_places)
    : hasher_(hasher), stand_in_hash_(hasher.hash(new_token())), pool_(threads, queue_places) {}

template <class Work>
boost::asio::awaitable<std::invoke_result_t<Work>> PasswordQueue::run(Work work) {
    try {
        co_return co_await pool_.run(std::move(work));
    } catch (const exec::PoolFull&) {
        // The server's state, not this client's doing: 503, not 429.
        throw Refusal(http::Status::service_unavailable, "The server is busy checking passwords; try again shortly");
    }
}

boost::asio::awaitable<PasswordQueue::Verdict> PasswordQueue::check(std::string hash, std::string password) {
    // The work refers to this frame's copies, which outlive it; closures that own strings are
    // mishandled by GCC 12's coroutines.
    co_return co_await run([&] {
        Verdict verdict{hasher_.verify(hash, password), std::nullopt};
        if (verdict.matches && hasher_.needs_rehash(hash)) verdict.rehashed = hasher_.hash(password);
        return verdict;
    });
}

boost::asio::awaitable<std::string> PasswordQueue::hash(std::string password) {
    co_return co_await run([&] { return hasher_.hash(password); });
}

}  // namespace corvane::auth
