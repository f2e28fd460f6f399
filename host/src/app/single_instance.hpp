#pragma once

#include <functional>
#include <memory>
#include <string>

typedef struct _GSocketService GSocketService;

namespace corvane::host {

// One program per data directory: two web views on one directory lose each other's storage
// writes. The first start holds a lock and listens; a later start asks it to come to the front.
class SingleInstance {
public:
    enum class Outcome { first, handed_over };

    SingleInstance() = default;
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // `on_activate` runs on the UI thread each time a later start knocks.
    Outcome acquire(const std::string& data_dir, std::function<void()> on_activate);

private:
    int lock_fd_ = -1;
    GSocketService* service_ = nullptr;
    std::function<void()> on_activate_;
};

}  // namespace corvane::host
