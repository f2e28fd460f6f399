#pragma once

#include <map>
#include <string>

#include "store/connection.hpp"

struct pg_conn;

namespace corvane::store {

// One libpq connection; statements are prepared by name on first use. A connection that
// broke (server restart) is reset before the next statement.
class PostgresConnection final : public Connection {
public:
    explicit PostgresConnection(const std::string& url);
    ~PostgresConnection() override;

    Result run(std::string_view sql, const Params& params = {}) override;
    void run_script(std::string_view sql) override;

protected:
    void begin() override { run("BEGIN"); }

private:
    const std::string& statement_name(std::string_view sql);
    void ensure_open();

    pg_conn* connection_ = nullptr;
    std::map<std::string, std::string, std::less<>> statements_;  // SQL → prepared name
};

}  // namespace corvane::store
