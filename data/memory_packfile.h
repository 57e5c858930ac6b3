#pragma once
// Bytes in memory as a packfile of the library's, for its object loaders to read.

#include <cstddef>

struct PACKFILE;

/// A packfile that reads the size bytes at data, front to back, and writes nothing;
/// data must outlive it. Close it with pack_fclose. nullptr when out of memory.
PACKFILE* openMemoryPackfile(const unsigned char* data, std::size_t size);
