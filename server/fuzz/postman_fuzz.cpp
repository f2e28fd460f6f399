// libFuzzer target: any bytes given to the Postman converter either convert or are refused
// with a message; nothing crashes, leaks or reads out of bounds, and what a conversion adds to a
// workspace stores and reads back with the store's own reader (the parse-store-reparse round trip).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "auth/secrets.hpp"
#include "imports/postman.hpp"
#include "imports/wire.hpp"
#include "workspace/document.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    corvane::auth::init_crypto();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto outcome = corvane::imports::convert_postman({reinterpret_cast<const char*>(data), size});
    // Success adds something; a refusal adds nothing.
    const bool added = !outcome.added.collections.empty() || !outcome.added.environments.empty();
    if (outcome.ok() != added) __builtin_trap();

    corvane::workspace::StoredWorkspace workspace;
    for (const auto& collection : outcome.added.collections)
        corvane::imports::wire::append(workspace.document, "collections", collection);
    for (const auto& environment : outcome.added.environments)
        corvane::imports::wire::append(workspace.document, "environments", environment);
    // storable_text throws when the server could not read the text back, which ends the run.
    const auto document = corvane::workspace::storable_text(workspace.document);
    const auto detached = corvane::workspace::storable_text(workspace.detached_requests);
    if (corvane::workspace::parse_stored(document, detached).repaired) __builtin_trap();
    return 0;
}
