#include "data/datafile_objects.h"

#include <allegro.h>

#include <cstdint>
#include <string>

#include "data/data_limits.h"

namespace {

constexpr int FONT_OLD_CHARACTERS = 224;  // what the loader reads for an old-style font
constexpr int MIDI_TRACK_COUNT = 32;
constexpr unsigned RLE_END_OF_LINE_16 = 0xF81F;      // the library's 16-bit mask colour
constexpr unsigned RLE_END_OF_LINE_15 = 0x7C1F;      // ... and its 15-bit one
constexpr std::uint32_t RLE_END_OF_LINE_32 = 0xFF00FF;

std::string str(long long v) { return std::to_string(v); }

// ---------------------------------------------------------------------------------------
// One object's data in memory, read the way its loader reads it.

class ObjectData {
public:
    ObjectData(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}

    std::size_t left() const { return size_ - pos_; }

    bool skip(std::uint64_t n) {
        if (n > left()) return false;
        pos_ += static_cast<std::size_t>(n);
        return true;
    }
    bool byte(int& v) {
        if (left() < 1) return false;
        v = data_[pos_++];
        return true;
    }
    // pack_mgetw: big-endian, 0 ... 65535
    bool mword(int& v) {
        if (left() < 2) return false;
        v = (data_[pos_] << 8) | data_[pos_ + 1];
        pos_ += 2;
        return true;
    }
    // pack_igetw: little-endian, the order pixel words are stored in
    bool iword(int& v) {
        if (left() < 2) return false;
        v = data_[pos_] | (data_[pos_ + 1] << 8);
        pos_ += 2;
        return true;
    }
    // pack_mgetl, as the loader keeps it in an int
    bool mlong(std::int32_t& v) {
        if (left() < 4) return false;
        v = static_cast<std::int32_t>((std::uint32_t(data_[pos_]) << 24) | (std::uint32_t(data_[pos_ + 1]) << 16) |
                                      (std::uint32_t(data_[pos_ + 2]) << 8) | data_[pos_ + 3]);
        pos_ += 4;
        return true;
    }
    bool ilong(std::int32_t& v) {
        if (left() < 4) return false;
        v = static_cast<std::int32_t>((std::uint32_t(data_[pos_ + 3]) << 24) | (std::uint32_t(data_[pos_ + 2]) << 16) |
                                      (std::uint32_t(data_[pos_ + 1]) << 8) | data_[pos_]);
        pos_ += 4;
        return true;
    }

private:
    const unsigned char* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

int asShort(int word) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(word)); }

// Bytes per stored pixel for the bitmap depths the loader knows; 0 for any other. The
// loader stores 32-bit pixels as three bytes too; -32 keeps the alpha byte.
int storedPixelBytes(int bits) {
    switch (bits) {
        case 8: return 1;
        case 15:
        case 16: return 2;
        case 24:
        case 32: return 3;
        case -32: return 4;
        default: return 0;
    }
}

std::string depthProblem(int bits) {
    return "colour depth " + str(bits) + " is none the library reads (8, 15, 16, 24, 32 or -32)";
}

// Pictures beyond the limit are refused before their pixels are looked at.
std::string sizeProblem(int w, int h, const char* what) {
    if (w <= DATA_BITMAP_MAX_SIDE && h <= DATA_BITMAP_MAX_SIDE) return std::string();
    return std::string("it is ") + str(w) + " x " + str(h) + " pixels; " + what + " may be at most " +
           str(DATA_BITMAP_MAX_SIDE) + " x " + str(DATA_BITMAP_MAX_SIDE);
}

std::string leftOver(const ObjectData& in) { return str(static_cast<long long>(in.left())) + " bytes are left over at its end"; }

// BMP, CMP and XCMP: depth, width, height, then every pixel.
std::string checkBitmap(ObjectData in) {
    int word, w, h;
    if (!in.mword(word)) return "it ends before its colour depth";
    const int bits = asShort(word);
    const int pixelBytes = storedPixelBytes(bits);
    if (pixelBytes == 0) return depthProblem(bits);
    if (!in.mword(w) || !in.mword(h)) return "it ends before its size";
    if (w == 0 || h == 0) return "it is " + str(w) + " x " + str(h) + " pixels: an image without pixels";
    const std::string tooLarge = sizeProblem(w, h, "a bitmap");
    if (!tooLarge.empty()) return tooLarge;
    const std::uint64_t need = std::uint64_t(w) * std::uint64_t(h) * std::uint64_t(pixelBytes);
    if (in.left() != need) {
        return "a " + str(w) + " x " + str(h) + " image at depth " + str(bits) + " takes " + str(static_cast<long long>(need)) +
               " bytes of pixels, it holds " + str(static_cast<long long>(in.left()));
    }
    return std::string();
}

// The loader copies the lines of an RLE sprite into a buffer of the stored size without
// looking, and draws them once to convert the depth: every line must end inside the
// data, no line may cover more than the sprite's width, and what the loader writes
// must fit the size.
std::string checkRleLines8(ObjectData lines, int w, int h) {
    for (int y = 0; y < h; ++y) {
        long long span = 0;
        for (;;) {
            int c;
            if (!lines.byte(c)) return "line " + str(y) + " of " + str(h) + " does not end inside its data";
            const int count = static_cast<std::int8_t>(c);
            if (count == 0) break;
            if (count > 0 && !lines.skip(count)) return "a run of line " + str(y) + " is cut short";
            span += count > 0 ? count : -count;
            if (span > w) return "line " + str(y) + " is wider than the sprite's " + str(w) + " pixels";
        }
    }
    if (lines.left() != 0) return leftOver(lines);
    return std::string();
}

std::string checkRleLines(ObjectData& in, int bits, bool alpha, int w, int h, std::int32_t size) {
    const bool wide = bits == 24 || bits == 32;  // counts are 32-bit, pixels 3 or 4 bytes
    const int pixelBytes = wide ? (alpha ? 4 : 3) : 2;
    const int unitBytes = wide ? 4 : 2;           // what the loader writes per count or pixel
    std::uint64_t written = 0;
    for (int y = 0; y < h; ++y) {
        long long span = 0;
        for (;;) {
            long long count;
            if (wide) {
                std::int32_t c;
                if (!in.ilong(c)) return "line " + str(y) + " of " + str(h) + " does not end inside its data";
                if (static_cast<std::uint32_t>(c) == RLE_END_OF_LINE_32) break;
                count = c;
            } else {
                int c;
                if (!in.iword(c)) return "line " + str(y) + " of " + str(h) + " does not end inside its data";
                if (static_cast<unsigned>(c) == RLE_END_OF_LINE_16) break;
                count = asShort(c);
                // The drawer would take a run this long for the end of a 15-bit line.
                if (bits == 15 && count == RLE_END_OF_LINE_15) return "a run of line " + str(y) + " looks like the end of a line";
            }
            ++written;
            if (count >= 0) {
                if (!in.skip(std::uint64_t(count) * pixelBytes)) return "a run of line " + str(y) + " is cut short";
                written += std::uint64_t(count);
                span += count;
            } else {
                span -= count;
            }
            if (span > w) return "line " + str(y) + " is wider than the sprite's " + str(w) + " pixels";
        }
        ++written;  // the end-of-line marker
    }
    if (in.left() != 0) return leftOver(in);
    if (written * unitBytes != std::uint64_t(size)) {
        return "its lines unpack to " + str(static_cast<long long>(written * unitBytes)) + " bytes, it declares " + str(size);
    }
    return std::string();
}

std::string checkRleSprite(ObjectData in) {
    int word, w, h;
    std::int32_t size;
    if (!in.mword(word)) return "it ends before its colour depth";
    const int bits = asShort(word);
    if (storedPixelBytes(bits) == 0) return depthProblem(bits);
    if (!in.mword(w) || !in.mword(h) || !in.mlong(size)) return "it ends before its size";
    if (w == 0 || h == 0) return "it is " + str(w) + " x " + str(h) + " pixels: a sprite without pixels";
    const std::string tooLarge = sizeProblem(w, h, "a sprite");
    if (!tooLarge.empty()) return tooLarge;
    if (size < 0) return "it declares a negative data size (" + str(size) + ")";
    if (bits == 8) {
        if (in.left() != std::size_t(size)) {
            return "it declares " + str(size) + " bytes of lines and holds " + str(static_cast<long long>(in.left()));
        }
        return checkRleLines8(in, w, h);
    }
    return checkRleLines(in, bits < 0 ? -bits : bits, bits < 0, w, h, size);
}

std::string checkSample(ObjectData in) {
    int word, frequency;
    if (!in.mword(word)) return "it ends before its sample depth";
    const int bits = asShort(word);  // negative for stereo
    const int depth = bits < 0 ? -bits : bits;
    if (depth != 8 && depth != 16) return "sample depth " + str(bits) + " is none the library reads (8 or 16, negative for stereo)";
    std::int32_t rawLength;
    if (!in.mword(frequency) || !in.mlong(rawLength)) return "it ends before its length";
    const std::uint32_t length = static_cast<std::uint32_t>(rawLength);  // the loader keeps it unsigned
    if (length == 0) return "it is a sample without sound";
    if (length > std::uint32_t(DATA_SAMPLE_MAX_FRAMES)) {
        return "it holds " + str(length) + " frames; a sample may hold at most " + str(DATA_SAMPLE_MAX_FRAMES);
    }
    const std::uint64_t need = std::uint64_t(length) * (bits < 0 ? 2 : 1) * (depth / 8);
    if (in.left() != need) {
        return str(length) + " frames take " + str(static_cast<long long>(need)) + " bytes, it holds " +
               str(static_cast<long long>(in.left()));
    }
    return std::string();
}

std::string checkMidi(ObjectData in) {
    int divisions;
    if (!in.mword(divisions)) return "it ends before its beat divisions";
    for (int track = 0; track < MIDI_TRACK_COUNT; ++track) {
        std::int32_t length;
        if (!in.mlong(length)) return "it ends before track " + str(track);
        if (length < 0) return "track " + str(track) + " has a negative length (" + str(length) + ")";
        if (!in.skip(std::uint64_t(length))) return "track " + str(track) + " is cut short";
    }
    if (in.left() != 0) return leftOver(in);
    return std::string();
}

// A font character stored as an image: width, height, then its pixels. Empty when it
// is whole; a coloured one is a bitmap to the loader and held to a bitmap's limit.
std::string skipGlyph(ObjectData& in, int pixelBytes, bool mono, long long character) {
    int w, h;
    const std::string cutShort = "character " + str(character) + " is cut short";
    if (!in.mword(w) || !in.mword(h)) return cutShort;
    if (!mono) {
        const std::string tooLarge = sizeProblem(w, h, "a character image");
        if (!tooLarge.empty()) return "character " + str(character) + ": " + tooLarge;
    }
    const std::uint64_t bytes = mono ? std::uint64_t((w + 7) / 8) * h : std::uint64_t(w) * h * pixelBytes;
    return in.skip(bytes) ? std::string() : cutShort;
}

std::string checkFont(ObjectData in) {
    int word;
    if (!in.mword(word)) return "it ends before its height";
    const int height = asShort(word);
    if (height > 0) {  // old fixed-pitch font: 8-pixel-wide characters, one byte a row
        const std::uint64_t need = std::uint64_t(FONT_OLD_CHARACTERS) * height;
        if (in.left() != need) {
            return "an old font of height " + str(height) + " takes " + str(static_cast<long long>(need)) + " bytes, it holds " +
                   str(static_cast<long long>(in.left()));
        }
        return std::string();
    }
    if (height < 0) {  // old proportional font: 8-bit images until the data ends
        for (int c = 0; in.left() > 0; ++c) {
            if (c == FONT_OLD_CHARACTERS) return "an old font holds more than " + str(FONT_OLD_CHARACTERS) + " characters";
            const std::string why = skipGlyph(in, 1, false, c);
            if (!why.empty()) return why;
        }
        return std::string();
    }
    // The font takes the kind of its last range for all of them, and without any range
    // it has no kind at all: destroying it would then crash.
    int ranges;
    if (!in.mword(ranges)) return "it ends before its range count";
    if (ranges == 0) return "a font without characters";
    bool firstMono = false;
    for (int r = 0; r < ranges; ++r) {
        int depth;
        std::int32_t begin, end;
        if (!in.byte(depth) || !in.mlong(begin) || !in.mlong(end)) return "range " + str(r) + " is cut short";
        const bool mono = depth == 1 || depth == 255;
        if (r == 0) firstMono = mono;
        if (mono != firstMono) return "range " + str(r) + " mixes one-colour and coloured characters";
        if (depth == 0) depth = 8;  // older files say 0 for 8-bit colour
        const int pixelBytes = mono ? 0 : storedPixelBytes(depth);
        if (!mono && pixelBytes == 0) {
            return "range " + str(r) + " has colour depth " + str(depth) + ", none the library reads";
        }
        if (begin < 0 || end < begin || end == INT32_MAX) {
            return "range " + str(r) + " runs from character " + str(begin) + " to " + str(end);
        }
        const std::uint64_t characters = std::uint64_t(end) - std::uint64_t(begin) + 1;
        if (characters > in.left() / 4) return "range " + str(r) + " has more characters than its data can hold";
        for (std::uint64_t c = 0; c < characters; ++c) {
            const std::string why = skipGlyph(in, pixelBytes, mono, begin + static_cast<long long>(c));
            if (!why.empty()) return why;
        }
    }
    if (in.left() != 0) return leftOver(in);
    return std::string();
}

}  // namespace

std::string checkObjectData(int type, const unsigned char* data, std::size_t size) {
    const ObjectData in(data, size);
    switch (type) {
        case DAT_BITMAP:
        case DAT_C_SPRITE:
        case DAT_XC_SPRITE: return checkBitmap(in);
        case DAT_RLE_SPRITE: return checkRleSprite(in);
        case DAT_SAMPLE: return checkSample(in);
        case DAT_MIDI: return checkMidi(in);
        case DAT_FONT: return checkFont(in);
        default: return std::string();  // plain bytes to the loader
    }
}
