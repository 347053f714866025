// One-way digests and random bytes for the secrets the program keeps (the
// start-up password's stored form), and the hexadecimal they are written in.
// Byte strings are std::string of raw bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qv::crypto {

// `count` bytes from the system's cryptographic random source. Throws
// std::runtime_error when the source cannot give them (never answers weak bytes).
std::string randomBytes(std::size_t count);

// The 32-byte SHA-256 digest of `data`.
std::string sha256(std::string_view data);

// Bytes as upper-case hexadecimal, two digits a byte.
std::string toHex(std::string_view bytes);
// Hexadecimal (either case) back to bytes; nothing for an odd length or a
// character that is not a hexadecimal digit.
std::optional<std::string> fromHex(std::string_view hex);

// Whether a and b are equal, taking the same time whatever bytes differ (only
// the lengths are compared in the open).
bool equalConstantTime(std::string_view a, std::string_view b);

}  // namespace qv::crypto
