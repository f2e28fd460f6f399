/*
 * Runs SQL on one SQLite database handle and copies the answers into Result rows. run looks up or
 * prepares the statement, binds the parameters and steps it to the end; run_script hands a whole
 * script to SQLite uncached. Prepared statements live as long as the connection, so each run must
 * clear what the last one left. The handle is opened without SQLite's own mutex, so one thread at
 * a time may use it.
 */
#include "store/sqlite/sqlite_connection.hpp"

#include <sqlite3.h>

namespace corvane::store {

namespace {

// Statements are written with $1, $2, …; SQLite's ?NNN form binds the same way by number.
std::string to_sqlite_placeholders(std::string_view sql) {
    std::string out(sql);
    for (auto& c : out) {
        // SQLite would take $1 as a name and number it by first appearance; ?1 fixes the position.
        // Every $ is replaced, so SQL for run may use it only in placeholders.
        if (c == '$') c = '?';
    }
    return out;
}

}  // namespace

SqliteConnection::SqliteConnection(const std::string& path) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        // A failed open can still leave a handle, and the destructor does not run when a
        // constructor throws.
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError("cannot open SQLite database: " + message);
    }
    // Without extended codes a constraint failure is just SQLITE_CONSTRAINT, and fail could not
    // recognise a unique violation.
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 10000);
    // SQLite enforces foreign keys per connection, and the schema's ON DELETE rules depend on it.
    run_script("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");
}

SqliteConnection::~SqliteConnection() {
    // sqlite3_close refuses to close a handle that still has unfinalized statements.
    for (auto& [_, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
}

void SqliteConnection::fail(int code) {
    const std::string message = sqlite3_errmsg(db_);
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY) throw UniqueViolation(message);
    throw DatabaseError("SQLite: " + message);
}

sqlite3_stmt* SqliteConnection::prepared(std::string_view sql) {
    if (const auto found = statements_.find(sql); found != statements_.end()) return found->second;
    const auto text = to_sqlite_placeholders(sql);
    sqlite3_stmt* statement = nullptr;
    const int code = sqlite3_prepare_v3(db_, text.c_str(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT,
                                        &statement, nullptr);
    if (code != SQLITE_OK) fail(code);
    statements_.emplace(std::string(sql), statement);
    return statement;
}

Result SqliteConnection::run(std::string_view sql, const Params& params) {
    auto* statement = prepared(sql);
    sqlite3_reset(statement);
    // A reset keeps the old bindings, so they are cleared separately.
    sqlite3_clear_bindings(statement);
    for (std::size_t i = 0; i < params.size(); ++i) {
        const int index = static_cast<int>(i + 1);
        int code = SQLITE_OK;
        if (const auto* text = std::get_if<std::string>(&params[i])) {
            // SQLITE_STATIC makes no copy, so params must stay unchanged until stepping ends.
            code = sqlite3_bind_text64(statement, index, text->data(), text->size(), SQLITE_STATIC, SQLITE_UTF8);
        } else if (const auto* number = std::get_if<std::int64_t>(&params[i])) {
            code = sqlite3_bind_int64(statement, index, *number);
        } else {
            code = sqlite3_bind_null(statement, index);
        }
        if (code != SQLITE_OK) fail(code);
    }
    Result result;
    for (;;) {
        const int code = sqlite3_step(statement);
        if (code == SQLITE_DONE) break;
        if (code != SQLITE_ROW) {
            // Ends the failed statement so that it keeps no lock; the reset reports the same error
            // again, so fail still finds its message.
            sqlite3_reset(statement);
            fail(code);
        }
        Row row;
        const int count = sqlite3_column_count(statement);
        row.columns.reserve(static_cast<std::size_t>(count));
        for (int column = 0; column < count; ++column) {
            if (sqlite3_column_type(statement, column) == SQLITE_NULL) {
                row.columns.emplace_back(std::nullopt);
                continue;
            }
            // The text call comes first because it may convert a number, and the byte count must
            // describe the converted text.
            const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            row.columns.emplace_back(
                std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))));
        }
        result.rows.push_back(std::move(row));
    }
    result.affected = sqlite3_changes64(db_);
    sqlite3_reset(statement);
    return result;
}

void SqliteConnection::run_script(std::string_view sql) {
    const std::string text(sql);
    char* error = nullptr;
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        // Copied first, because the message is SQLite's memory and is freed before the throw.
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError("SQLite: " + message);
    }
}

}  // namespace corvane::store
