/*
 * Sends the default logger's lines through a fully buffered stdout, so they gather in memory until
 * a warning, the one-second timer or a full buffer pushes them out.
 */
#include "util/buffered_log.hpp"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <memory>
#include <mutex>

namespace corvane::util {

namespace {

class BufferedStdoutSink final : public spdlog::sinks::base_sink<std::mutex> {
protected:
    void sink_it_(const spdlog::details::log_msg& message) override {
        spdlog::memory_buf_t line;
        formatter_->format(message, line);
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    void flush_() override { std::fflush(stdout); }
};

}  // namespace

void use_buffered_stdout_log() {
    static char buffer[1 << 16];
    // setvbuf has to come before any other use of stdout, and the buffer is static because stdout
    // goes on using it after this function returns.
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    auto logger = std::make_shared<spdlog::logger>("corvane", std::make_shared<BufferedStdoutSink>());
    logger->flush_on(spdlog::level::warn);
    spdlog::set_default_logger(std::move(logger));
    spdlog::flush_every(std::chrono::seconds(1));
}

}  // namespace corvane::util
