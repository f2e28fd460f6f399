/*
 * Builds UUID text from 16 pseudo-random bytes, setting the version and variant bits before the
 * bytes are written as hex.
 */
#include "util/uuid.hpp"

#include <array>
#include <cstdint>
#include <random>

namespace corvane::util {

std::string new_uuid() {
    // Each thread has its own engine, seeded once on its first call, so calls need no lock.
    thread_local std::mt19937_64 engine{[] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64{seed};
    }()};
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 8) {
        auto word = engine();
        for (std::size_t j = 0; j < 8; ++j, word >>= 8) bytes[i + j] = static_cast<std::uint8_t>(word);
    }
    // Byte 6 keeps its low four bits under version 4, so 0xAB becomes 0x4B; byte 8 keeps its low
    // six under the variant bits 10, so 0xFF becomes 0xBF.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0FU) | 0x40U);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3FU) | 0x80U);
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        text.push_back(hex[bytes[i] >> 4]);
        text.push_back(hex[bytes[i] & 0x0FU]);
    }
    return text;
}

}  // namespace corvane::util
