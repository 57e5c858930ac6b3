#include "data/memory_packfile.h"

#include <allegro.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

struct Source {
    const unsigned char* data;
    std::size_t size;
    std::size_t pos;
};

Source& sourceOf(void* userdata) { return *static_cast<Source*>(userdata); }

int closeSource(void* userdata) {
    delete static_cast<Source*>(userdata);
    return 0;
}

int getByte(void* userdata) {
    Source& s = sourceOf(userdata);
    return s.pos < s.size ? s.data[s.pos++] : EOF;
}

// Only the byte just read can be put back: it is still there.
int ungetByte(int c, void* userdata) {
    Source& s = sourceOf(userdata);
    if (s.pos == 0 || s.data[s.pos - 1] != static_cast<unsigned char>(c)) return EOF;
    --s.pos;
    return static_cast<unsigned char>(c);
}

long readBytes(void* to, long n, void* userdata) {
    Source& s = sourceOf(userdata);
    const std::size_t count = std::min(static_cast<std::size_t>(n < 0 ? 0 : n), s.size - s.pos);
    if (count > 0) std::memcpy(to, s.data + s.pos, count);
    s.pos += count;
    return static_cast<long>(count);
}

int putByte(int, void*) { return EOF; }

long writeBytes(const void*, long, void*) { return 0; }

// Forward only, as the library's own; past the end it stops at the end.
int skipBytes(void* userdata, int offset) {
    Source& s = sourceOf(userdata);
    if (offset < 0) return -1;
    s.pos += std::min(static_cast<std::size_t>(offset), s.size - s.pos);
    return 0;
}

// As the library's own: at the end as soon as the last byte has been read.
int atEnd(void* userdata) {
    const Source& s = sourceOf(userdata);
    return s.pos >= s.size;
}

int failed(void*) { return 0; }

const PACKFILE_VTABLE MEMORY_VTABLE = {closeSource, getByte, ungetByte, readBytes, putByte,
                                       writeBytes,  skipBytes, atEnd,   failed};

}  // namespace

PACKFILE* openMemoryPackfile(const unsigned char* data, std::size_t size) {
    Source* source = new (std::nothrow) Source{data, size, 0};
    if (!source) return nullptr;
    PACKFILE* file = pack_fopen_vtable(&MEMORY_VTABLE, source);
    if (!file) delete source;
    return file;
}
