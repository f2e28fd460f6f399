// libFuzzer target: any bytes given to the Postman converter either convert or are refused
// with a message; nothing crashes, leaks or reads out of bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "auth/secrets.hpp"
#include "imports/postman.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    corvane::auth::init_crypto();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto outcome = corvane::imports::convert_postman({reinterpret_cast<const char*>(data), size});
    // Success adds something; a refusal adds nothing.
    const bool added = !outcome.added.collections.empty() || !outcome.added.environments.empty();
    if (outcome.ok() != added) __builtin_trap();
    return 0;
}
