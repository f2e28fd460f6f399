#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace corvane::exec {

// Runs work every interval on a thread of its own until destroyed. A round that throws is
// logged and the next one tries again, so a database that is briefly away stops nothing.
class Periodic {
public:
    Periodic(std::chrono::milliseconds interval, std::function<void()> work);
    Periodic(const Periodic&) = delete;
    Periodic& operator=(const Periodic&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::jthread thread_;  // last: joined before the members it uses go away
};

}  // namespace corvane::exec
