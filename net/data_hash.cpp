/*
 * Folds bytes into a running 64-bit value, so a file read in 64 KiB blocks hashes the same as in
 * one piece.
 */
#include "net/data_hash.h"

#include <fstream>

namespace net {

std::uint64_t fnv1a64(const void* data, std::size_t size, std::uint64_t hash) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= p[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

bool hashFile(const std::string& path, std::uint64_t& hash) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::uint64_t h = fnv1a64(nullptr, 0);
    char buffer[65536];
    while (in) {
        in.read(buffer, sizeof buffer);
        h = fnv1a64(buffer, static_cast<std::size_t>(in.gcount()), h);
    }
    // The end of the file also sets fail, so bad() is what tells a read error.
    if (in.bad()) return false;
    hash = h;
    return true;
}

}  // namespace net
