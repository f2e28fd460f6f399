#pragma once

#include <cstddef>
#include <cstdint>

#include "fetch/native_fetch.hpp"

// The frames of the body channel between the program and its web-process extension, on a
// socket pair the program hands to the web process alone.
//   extension -> program: the body handle (8 bytes, little-endian), asking for its next chunk;
//   program -> extension: header (body handle, 8 bytes; payload size, 4 bytes; kind, 1 byte),
//   then the payload: a chunk in the format of fetch_read_body (data, then the flag byte), or
//   for a failure its message. Answers for one body come in the order of its requests.
namespace corvane::host::body_frames {

// The name of the WebKit user message by which the extension asks for its socket.
inline constexpr const char* channel_message = "corvane-body-channel";

inline constexpr std::size_t read_request_size = 8;
inline constexpr std::size_t header_size = 13;
inline constexpr std::uint8_t kind_chunk = 0;
inline constexpr std::uint8_t kind_failure = 1;
// A chunk and its flag; a bigger size means the stream is out of step.
inline constexpr std::size_t max_payload = NativeFetch::max_chunk + 1;
// Room for a few chunks in the socket, so a chunk crosses in a few large reads (the system may
// allow less).
inline constexpr int socket_buffer_size = 4 << 20;

struct Header {
    std::uint64_t rid;
    std::uint32_t size;
    std::uint8_t kind;
};

inline void put_le(unsigned char* out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[i] = static_cast<unsigned char>(value >> (8 * i));
}

inline std::uint64_t get_le(const unsigned char* in, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint64_t>(in[i]) << (8 * i);
    return value;
}

inline void encode_read_request(std::uint64_t rid, unsigned char* out) {
    put_le(out, rid, 8);
}
inline std::uint64_t decode_read_request(const unsigned char* in) {
    return get_le(in, 8);
}

inline void encode_header(const Header& header, unsigned char* out) {
    put_le(out, header.rid, 8);
    put_le(out + 8, header.size, 4);
    out[12] = header.kind;
}

inline Header decode_header(const unsigned char* in) {
    return {get_le(in, 8), static_cast<std::uint32_t>(get_le(in + 8, 4)), in[12]};
}

}  // namespace corvane::host::body_frames
