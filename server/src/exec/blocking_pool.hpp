#pragma once

#include <boost/asio/awaitable.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <type_traits>
#include <utility>

namespace corvane::exec {

// Threads for work that blocks (database calls, password hashing, SMTP), so the I/O threads
// never wait on it. An exception thrown by the work reaches the awaiting coroutine.
class BlockingPool {
public:
    explicit BlockingPool(unsigned threads) : pool_(threads) {}
    BlockingPool(const BlockingPool&) = delete;
    BlockingPool& operator=(const BlockingPool&) = delete;
    ~BlockingPool() { pool_.join(); }

    template <class Work>
    boost::asio::awaitable<std::invoke_result_t<Work>> run(Work work) {
        using Result = std::invoke_result_t<Work>;
        co_return co_await boost::asio::co_spawn(
            pool_, [work = std::move(work)]() mutable -> boost::asio::awaitable<Result> { co_return work(); },
            boost::asio::use_awaitable);
    }

    // Lets queued work finish and stops the threads.
    void join() { pool_.join(); }

private:
    boost::asio::thread_pool pool_;
};

}  // namespace corvane::exec
