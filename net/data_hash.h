#pragma once
// The 64-bit hash of the data file that the handshake compares: two games with
// different pictures, sounds or numbers must not play one match.

#include <cstddef>
#include <cstdint>
#include <string>

namespace net {

/// FNV-1a, 64 bits, of size bytes, continuing from hash.
std::uint64_t fnv1a64(const void* data, std::size_t size, std::uint64_t hash = 14695981039346656037ull);

/// The hash of the whole file at path; false when it cannot be read.
bool hashFile(const std::string& path, std::uint64_t& hash);

}  // namespace net
