/*
 * Runs SQL on one PostgreSQL session through libpq and copies the answers into Result rows. Both
 * run and run_script first make sure the session is up; run then finds or prepares a named
 * statement and binds text values, while run_script sends its text unprepared. Their libpq results
 * pass through one check that owns them and turns failures into exceptions. The prepared names are
 * valid only for the current session.
 */
#include "store/postgres/postgres_connection.hpp"

#include <libpq-fe.h>

#include <memory>

namespace corvane::store {

namespace {

using ResultHandle = std::unique_ptr<PGresult, decltype(&PQclear)>;

// A null result carries no SQLSTATE, so its message comes from the connection instead. 23505 is
// PostgreSQL's unique_violation, the one failure callers can tell apart by type.
[[noreturn]] void throw_for(const PGresult* result, pg_conn* connection) {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    std::string message = result ? PQresultErrorMessage(result) : PQerrorMessage(connection);
    if (state != nullptr && std::string_view(state) == "23505") throw UniqueViolation(message);
    throw DatabaseError("PostgreSQL: " + message);
}

ResultHandle checked(PGresult* raw, pg_conn* connection) {
    ResultHandle result(raw, &PQclear);
    const auto status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) throw_for(result.get(), connection);
    return result;
}

}  // namespace

PostgresConnection::PostgresConnection(const std::string& url) : connection_(PQconnectdb(url.c_str())) {
    if (PQstatus(connection_) != CONNECTION_OK) {
        // Copied before PQfinish frees it. The destructor does not run when a constructor throws,
        // so the handle is released here.
        const std::string message = PQerrorMessage(connection_);
        PQfinish(connection_);
        connection_ = nullptr;
        throw DatabaseError("cannot connect to PostgreSQL: " + message);
    }
    run_script("SET client_min_messages = warning");
}

PostgresConnection::~PostgresConnection() {
    PQfinish(connection_);
}

void PostgresConnection::ensure_open() {
    if (PQstatus(connection_) == CONNECTION_OK) return;
    PQreset(connection_);
    // Prepared statements end with their server session, so the old names would be unknown to the
    // new one.
    statements_.clear();
    if (PQstatus(connection_) != CONNECTION_OK) throw DatabaseError("PostgreSQL connection lost");
}

const std::string& PostgresConnection::statement_name(std::string_view sql) {
    if (const auto found = statements_.find(sql); found != statements_.end()) return found->second;
    // Entries are only added or all cleared, so the size yields a fresh name: with two statements
    // cached, the next is s3.
    auto name = "s" + std::to_string(statements_.size() + 1);
    const std::string text(sql);
    checked(PQprepare(connection_, name.c_str(), text.c_str(), 0, nullptr), connection_);
    return statements_.emplace(text, std::move(name)).first->second;
}

Result PostgresConnection::run(std::string_view sql, const Params& params) {
    ensure_open();
    const auto& name = statement_name(sql);
    // Sized up front so the strings never move while values points into them. An entry left null
    // is sent as SQL NULL.
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size(), nullptr);
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (const auto* text = std::get_if<std::string>(&params[i])) {
            values[i] = text->c_str();
        } else if (const auto* number = std::get_if<std::int64_t>(&params[i])) {
            texts[i] = std::to_string(*number);
            values[i] = texts[i].c_str();
        }
    }
    auto result = checked(
        PQexecPrepared(connection_, name.c_str(), static_cast<int>(params.size()), values.data(), nullptr, nullptr, 0),
        connection_);
    Result out;
    const int rows = PQntuples(result.get());
    const int columns = PQnfields(result.get());
    out.rows.reserve(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        Row row;
        row.columns.reserve(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            if (PQgetisnull(result.get(), r, c)) {
                row.columns.emplace_back(std::nullopt);
            } else {
                row.columns.emplace_back(std::string(PQgetvalue(result.get(), r, c),
                                                     static_cast<std::size_t>(PQgetlength(result.get(), r, c))));
            }
        }
        out.rows.push_back(std::move(row));
    }
    const char* affected = PQcmdTuples(result.get());
    // The count is an empty string for commands such as BEGIN, which std::stoll would reject.
    out.affected = (affected != nullptr && *affected != '\0') ? std::stoll(affected) : 0;
    return out;
}

void PostgresConnection::run_script(std::string_view sql) {
    ensure_open();
    const std::string text(sql);
    checked(PQexec(connection_, text.c_str()), connection_);
}

}  // namespace corvane::store
