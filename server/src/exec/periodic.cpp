/*
 * Sleeps first and works second on a single thread, so the first round comes one full interval
 * after construction and rounds never overlap.
 */
#include "exec/periodic.hpp"

#include <spdlog/spdlog.h>

#include <exception>

namespace corvane::exec {

Periodic::Periodic(std::chrono::milliseconds interval, std::function<void()> work)
    : thread_([this, interval, work = std::move(work)](const std::stop_token& stop) {
          for (;;) {
              {
                  std::unique_lock lock(mutex_);
                  // The predicate stays false, so a spurious wakeup goes back to waiting.
                  if (wake_.wait_for(lock, stop, interval, [] { return false; }) || stop.stop_requested()) return;
              }
              try {
                  work();
              } catch (const std::exception& error) {
                  spdlog::warn("event=periodic_work_failed what=\"{}\"", error.what());
              }
          }
      }) {}

}  // namespace corvane::exec
