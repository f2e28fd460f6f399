#pragma once

#include <atomic>
#include <cstddef>
#include <stdexcept>

#include "exec/blocking_pool.hpp"

namespace corvane::exec {

// Every thread and queue place of a BoundedPool is taken.
struct PoolFull : std::runtime_error {
    PoolFull() : std::runtime_error("every worker is busy and the queue is full") {}
};

// Threads for work that is heavy and can be asked for by anyone (password hashing), with a
// bound on work running and waiting: beyond it, work is refused at once (PoolFull) instead
// of queueing without end, so a flood of it neither waits for ever nor delays other work.
class BoundedPool {
public:
    BoundedPool(unsigned threads, std::size_t queue_places) : threads_(threads), capacity_(threads + queue_places) {}

    template <class Work>
    boost::asio::awaitable<std::invoke_result_t<Work>> run(Work work) {
        const Place place(*this);
        co_return co_await threads_.run(std::move(work));
    }

    void join() { threads_.join(); }

private:
    // Held while a piece of work runs or waits; throws when there is none free.
    class Place {
    public:
        explicit Place(BoundedPool& pool) : taken_(pool.taken_) {
            if (taken_.fetch_add(1) >= pool.capacity_) {
                taken_.fetch_sub(1);
                throw PoolFull();
            }
        }
        ~Place() { taken_.fetch_sub(1); }
        Place(const Place&) = delete;
        Place& operator=(const Place&) = delete;

    private:
        std::atomic<std::size_t>& taken_;
    };

    BlockingPool threads_;
    std::size_t capacity_;
    std::atomic<std::size_t> taken_{0};
};

}  // namespace corvane::exec
