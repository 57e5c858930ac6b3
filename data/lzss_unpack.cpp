#include "data/lzss_unpack.h"

#include <array>

namespace {
constexpr std::size_t WINDOW = 4096;
constexpr std::size_t LONGEST = 18;   // longest match
constexpr int SHORTEST_LESS_ONE = 2;  // a match codes its length less three
}  // namespace

std::size_t lzssUnpack(const unsigned char* in, std::size_t size, std::size_t& pos, std::size_t want,
                       std::vector<unsigned char>& out) {
    std::array<unsigned char, WINDOW> window{};
    std::size_t r = WINDOW - LONGEST;  // where the library's writer starts
    unsigned flags = 0;
    std::size_t made = 0;
    while (made < want) {
        flags >>= 1;
        if ((flags & 0x100) == 0) {  // the high byte counts the eight items of a group
            if (pos >= size) break;
            flags = in[pos++] | 0xFF00u;
        }
        if (flags & 1) {  // a byte as it is
            if (pos >= size) break;
            const unsigned char c = in[pos++];
            window[r] = c;
            r = (r + 1) % WINDOW;
            out.push_back(c);
            ++made;
        } else {  // a copy from the window: 12 bits of place, 4 of length
            if (pos + 1 >= size) {
                pos = size;  // the library reads the first byte before it finds no second
                break;
            }
            const std::size_t lo = in[pos++];
            const std::size_t hi = in[pos++];
            const std::size_t from = lo | ((hi & 0xF0) << 4);
            const std::size_t length = (hi & 0x0F) + SHORTEST_LESS_ONE + 1;
            for (std::size_t k = 0; k < length && made < want; ++k) {
                const unsigned char c = window[(from + k) % WINDOW];
                window[r] = c;
                r = (r + 1) % WINDOW;
                out.push_back(c);
                ++made;
            }
        }
    }
    return made;
}
