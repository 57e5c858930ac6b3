#include "oversized_cases.h"

#include <allegro.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "data/data_limits.h"

namespace {

using Bytes = std::vector<unsigned char>;

constexpr std::uint32_t PACKFILE_PLAIN = 0x736C682E;   // "slh."
constexpr std::uint32_t PACKFILE_PACKED = 0x736C6821;  // "slh!"

std::uint32_t beLong(const Bytes& b, std::size_t at) {
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8) | b[at + 3];
}

void putLong(Bytes& b, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<unsigned char>(v >> s));
}

void putWord(Bytes& b, unsigned v) {
    b.push_back(static_cast<unsigned char>(v >> 8));
    b.push_back(static_cast<unsigned char>(v));
}

// One top-level object of a plain file: its properties as stored, its type and data.
struct Stored {
    Bytes properties;
    std::uint32_t type;
    Bytes data;
};

std::vector<Stored> topLevel(const Bytes& file) {
    std::vector<Stored> objects;
    std::size_t at = 12;
    const std::uint32_t count = beLong(file, 8);
    Bytes properties;
    while (objects.size() < count) {
        const std::uint32_t type = beLong(file, at);
        if (type == static_cast<std::uint32_t>(DAT_PROPERTY)) {
            const std::size_t end = at + 12 + beLong(file, at + 8);
            properties.insert(properties.end(), file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(end));
            at = end;
            continue;
        }
        const std::size_t size = beLong(file, at + 8);
        const auto data = file.begin() + static_cast<long>(at + 12);
        objects.push_back({properties, type, Bytes(data, data + static_cast<long>(size))});
        properties.clear();
        at += 12 + size;
    }
    return objects;
}

Bytes plainFile(const std::vector<Stored>& objects) {
    Bytes b;
    putLong(b, PACKFILE_PLAIN);
    putLong(b, DAT_MAGIC);
    putLong(b, static_cast<std::uint32_t>(objects.size()));
    for (const Stored& o : objects) {
        b.insert(b.end(), o.properties.begin(), o.properties.end());
        putLong(b, o.type);
        putLong(b, static_cast<std::uint32_t>(o.data.size()));
        putLong(b, static_cast<std::uint32_t>(o.data.size()));
        b.insert(b.end(), o.data.begin(), o.data.end());
    }
    return b;
}

Bytes bitmap8(unsigned w, unsigned h) {
    Bytes b;
    putWord(b, 8);
    putWord(b, w);
    putWord(b, h);
    b.resize(b.size() + std::size_t(w) * h, 0);  // all mask colour
    return b;
}

Bytes sample8(std::uint32_t frames) {
    Bytes b;
    putWord(b, 8);
    putWord(b, 22050);
    putLong(b, frames);
    b.resize(b.size() + frames, 0x80);  // silence
    return b;
}

Bytes replaced(const Bytes& file, std::size_t index, Bytes data) {
    std::vector<Stored> objects = topLevel(file);
    objects[index].data = std::move(data);
    return plainFile(objects);
}

// The library's packing of a stream whose bytes after some point are all zeros, made
// directly: each byte before is kept as it is, and the run of zeros becomes one zero
// kept as it is and then copies of up to 18 bytes from the place just behind the one
// being written, each of which repeats that zero.
class ZeroPacker {
public:
    void literal(unsigned char c) { item(true, c, 0); }
    void zeros(std::size_t n) {
        if (n == 0) return;
        literal(0);
        --n;
        while (n > 0) {
            const std::size_t length = n < 18 ? n : 18;
            if (length < 3) {
                literal(0);
                --n;
                continue;
            }
            const std::size_t from = (r_ + 4095) % 4096;
            item(false, static_cast<unsigned char>(from & 0xFF),
                 static_cast<unsigned char>(((from >> 4) & 0xF0) | (length - 3)));
            r_ = (r_ + length) % 4096;
            n -= length;
        }
    }
    Bytes finish() {
        flush();
        return std::move(out_);
    }

private:
    void item(bool plain, unsigned char a, unsigned char b) {
        if (count_ == 8) flush();
        if (plain) {
            flags_ |= static_cast<unsigned char>(1u << count_);
            group_.push_back(a);
            r_ = (r_ + 1) % 4096;
        } else {
            group_.push_back(a);
            group_.push_back(b);
        }
        ++count_;
    }
    void flush() {
        if (count_ == 0) return;
        out_.push_back(flags_);
        out_.insert(out_.end(), group_.begin(), group_.end());
        group_.clear();
        flags_ = 0;
        count_ = 0;
    }
    Bytes out_, group_;
    unsigned char flags_ = 0;
    int count_ = 0;
    std::size_t r_ = 4096 - 18;
};

// A file packed as a whole: its mark, then the plain stream's bytes packed, where the
// stream is head followed by zeros zeros.
Bytes packedFile(const Bytes& head, std::size_t zeros) {
    ZeroPacker packer;
    for (unsigned char c : head) packer.literal(c);
    packer.zeros(zeros);
    Bytes b;
    putLong(b, PACKFILE_PACKED);
    const Bytes stream = packer.finish();
    b.insert(b.end(), stream.begin(), stream.end());
    return b;
}

}  // namespace

std::vector<OversizedCase> oversizedCases(const Bytes& game) {
    std::vector<OversizedCase> cases;
    const std::vector<Stored> objects = topLevel(game);
    if (objects.size() < 13) {
        std::fprintf(stderr, "oversized cases: the game's file has %zu objects\n", objects.size());
        std::exit(2);
    }
    cases.push_back({"ship 1 a sprite wider than the rotated drawing takes", replaced(game, 10, bitmap8(6000, 1)),
                     "it is 6000 x 1 pixels; a bitmap may be at most", false});
    cases.push_back({"the rock a bitmap taller than any", replaced(game, 9, bitmap8(16, 2048)),
                     "it is 16 x 2048 pixels", false});
    cases.push_back({"the impact a sound longer than any",
                     replaced(game, 4, sample8(static_cast<std::uint32_t>(DATA_SAMPLE_MAX_FRAMES) + 1)),
                     "a sample may hold at most", false});
    Bytes larger = game;
    larger.resize(DATA_FILE_MAX_BYTES + 1, 0);
    cases.push_back({"a file larger than any", larger, "a data file may hold at most", false});
    cases.push_back({"a packed file that unpacks to more than any", packedFile(Bytes(), DATA_UNPACKED_MAX_BYTES + 1),
                     "unpacks to more than", false});

    // The bitmap that makes the library's loader free memory twice, 65,535 x 8,193 at
    // 8 bits, every pixel there, in a file packed as a whole: the palette first, then
    // the bitmap's object with its header; its pixels are the zeros that follow.
    Bytes head;
    putLong(head, DAT_MAGIC);
    putLong(head, 2);
    head.insert(head.end(), objects[0].properties.begin(), objects[0].properties.end());
    putLong(head, objects[0].type);
    putLong(head, static_cast<std::uint32_t>(objects[0].data.size()));
    putLong(head, static_cast<std::uint32_t>(objects[0].data.size()));
    head.insert(head.end(), objects[0].data.begin(), objects[0].data.end());
    const std::size_t pixels = std::size_t(65535) * 8193;
    putLong(head, DAT_BITMAP);
    putLong(head, static_cast<std::uint32_t>(pixels + 6));
    putLong(head, static_cast<std::uint32_t>(pixels + 6));
    putWord(head, 8);
    putWord(head, 65535);
    putWord(head, 8193);
    cases.push_back({"a packed file holding the 65535 x 8193 bitmap", packedFile(head, pixels),
                     "a data file may hold at most", true});
    return cases;
}
