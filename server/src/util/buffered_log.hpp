#pragma once

namespace corvane::util {

// Routes the default logger to standard output without a flush per line: at tens of thousands of
// requests a second, one write call per access-log line costs a tenth of the server's time.
// Warnings and errors (and the development outbox, which is a warning) are flushed at once;
// everything else within a second, and at exit.
void use_buffered_stdout_log();

}  // namespace corvane::util
