#pragma once
// The library's packed data (LZSS: a 4096-byte window, matches of 3 to 18 bytes, a
// flag byte before each eight items), unpacked from memory. Unlike the library's own
// decoder this one starts from a window of zeros throughout, so a damaged stream that
// copies from places not yet written unpacks to the same bytes every time; a sound
// stream never copies from those places and unpacks as the library unpacks it.

#include <cstddef>
#include <vector>

/// Unpacks the stream that starts at in[pos] (size bytes in all), appending to out
/// until want bytes have been added or the stream ends. pos moves past the bytes read,
/// exactly as far as the library's reader would have read them. Returns the number of
/// bytes added.
std::size_t lzssUnpack(const unsigned char* in, std::size_t size, std::size_t& pos, std::size_t want,
                       std::vector<unsigned char>& out);
