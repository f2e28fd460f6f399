#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "support/api.hpp"
#include "support/server_process.hpp"

namespace corvane::testing {

// A real server with an SMTP sink, on the database the test parameter names. Tests on
// PostgreSQL are skipped when no test cluster is configured.
class ServerTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        if (GetParam() == Backend::postgres && !postgres_available()) {
            GTEST_SKIP() << "CORVANE_TEST_DATABASE_URL is not set (scripts/test sets it)";
        }
        sink = std::make_unique<SmtpSink>();
        storage = std::make_unique<TestStorage>(GetParam());
        auto args = server_args();
        args.insert(args.end(), {"--smtp-url", sink->url()});
        server = std::make_unique<ServerProcess>(*storage, args);
    }

    void TearDown() override {
        server.reset();
        storage.reset();
        sink.reset();
    }

    // Extra flags for the server of every test of a suite.
    [[nodiscard]] virtual std::vector<std::string> server_args() const { return {}; }

    [[nodiscard]] unsigned short port() const { return server->port(); }

    std::unique_ptr<SmtpSink> sink;
    std::unique_ptr<TestStorage> storage;
    std::unique_ptr<ServerProcess> server;
};

inline std::string backend_name(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::sqlite ? "SQLite" : "PostgreSQL";
}

}  // namespace corvane::testing

#define CORVANE_ON_BOTH_DATABASES(Suite)                                                               \
    INSTANTIATE_TEST_SUITE_P(                                                                          \
        Databases, Suite,                                                                              \
        ::testing::Values(::corvane::testing::Backend::sqlite, ::corvane::testing::Backend::postgres), \
        ::corvane::testing::backend_name)
