#include "shell/datafile_walk.h"

#include <allegro.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t READ_PIECE = 65536;
constexpr int PALETTE_BYTES = 1024;  // 256 entries of red, green, blue and a pad byte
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

// A font character stored as an image: width, height, then its pixels.
bool skipGlyph(ObjectData& in, int pixelBytes, bool mono) {
    int w, h;
    if (!in.mword(w) || !in.mword(h)) return false;
    const std::uint64_t bytes = mono ? std::uint64_t((w + 7) / 8) * h : std::uint64_t(w) * h * pixelBytes;
    return in.skip(bytes);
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
            if (!skipGlyph(in, 1, false)) return "character " + str(c) + " is cut short";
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
            if (!skipGlyph(in, pixelBytes, mono)) return "character " + str(begin + static_cast<long long>(c)) + " is cut short";
        }
    }
    if (in.left() != 0) return leftOver(in);
    return std::string();
}

// ---------------------------------------------------------------------------------------
// The file, read through the library's packfile functions as its loaders read it.

class PackReader {
public:
    explicit PackReader(PACKFILE* file) : file_(file) {}

    PACKFILE* file() const { return file_; }

    bool read(unsigned char* to, long n) { return pack_fread(to, n, file_) == n; }
    bool mlong(std::int32_t& v) {
        unsigned char b[4];
        if (!read(b, 4)) return false;
        v = static_cast<std::int32_t>((std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3]);
        return true;
    }
    // Reads n bytes and drops them; false when the file ends first.
    bool skip(std::uint64_t n) {
        unsigned char piece[4096];
        while (n > 0) {
            const long step = static_cast<long>(n < sizeof piece ? n : sizeof piece);
            if (!read(piece, step)) return false;
            n -= std::uint64_t(step);
        }
        return true;
    }
    // Reads n bytes into out, growing it as they arrive, so a size far beyond the file
    // costs no more memory than the file has.
    bool readAll(std::vector<unsigned char>& out, std::uint64_t n) {
        out.clear();
        while (out.size() < n) {
            const std::size_t step = static_cast<std::size_t>(std::min<std::uint64_t>(n - out.size(), READ_PIECE));
            const std::size_t at = out.size();
            out.resize(at + step);
            const long got = pack_fread(out.data() + at, static_cast<long>(step), file_);
            if (got != static_cast<long>(step)) {
                out.resize(at + (got > 0 ? std::size_t(got) : 0));
                return false;
            }
        }
        return true;
    }

private:
    PACKFILE* file_;
};

class FileCloser {
public:
    explicit FileCloser(PACKFILE* file) : file_(file) {}
    ~FileCloser() { pack_fclose(file_); }
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;

private:
    PACKFILE* file_;
};

std::string typeName(std::int32_t type) {
    std::string name;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((static_cast<std::uint32_t>(type) >> shift) & 0xFF);
        name += (c >= 32 && c < 127) ? c : '?';
    }
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return "\"" + name + "\"";
}

// How a message names an object: its place in the lists and its name, when it has one.
std::string objectName(const std::string& where, std::int32_t index, const std::string& name) {
    std::string text = "object " + where + str(index);
    if (!name.empty()) {
        std::string shown;
        for (char c : name) {
            if (c == '\0' || shown.size() == 40) break;
            shown += (c >= 32 && c < 127) ? c : '?';
        }
        text += " (" + shown + ")";
    }
    return text;
}

struct Property {
    std::int32_t type = 0;
    std::vector<unsigned char> text;
};

// A property after its "prop" mark: type, size, then the text.
std::string readProperty(PackReader& in, const std::string& object, Property& property) {
    std::int32_t size;
    if (!in.mlong(property.type) || !in.mlong(size)) return object + " ends inside a property";
    if (size < 0) return object + " has a property of negative size (" + str(size) + ")";
    if (!in.readAll(property.text, std::uint64_t(size))) {
        return object + " has a property " + typeName(property.type) + " of " + str(size) + " bytes that is cut short";
    }
    return std::string();
}

std::string walkList(PackReader& in, int depth, const std::string& where, const std::string& list);

// One object's chunk, opened the way the loader opens it.
std::string walkChunk(PACKFILE* chunk, std::int32_t type, int depth, const std::string& place, const std::string& object) {
    const long size = chunk->normal.todo;  // what the loader hands its object loader
    if (size < 0) return object + " declares a negative size";
    PackReader data(chunk);
    if (type == DAT_FILE) {
        if (depth >= WALK_MAX_NESTING) return object + " nests datafiles more than " + str(WALK_MAX_NESTING) + " deep";
        const std::string why = walkList(data, depth + 1, place + "/", object);
        if (!why.empty()) return why;
    } else {
        std::vector<unsigned char> bytes;
        if (!data.readAll(bytes, std::uint64_t(size))) {
            return object + " declares " + str(size) + " bytes of data and holds " + str(static_cast<long long>(bytes.size()));
        }
        const std::string why = checkObjectData(type, bytes.data(), bytes.size());
        if (!why.empty()) return object + ", type " + typeName(type) + ": " + why;
    }
    if (pack_ferror(chunk)) return object + " could not be read";
    return std::string();
}

// An object list as load_file_object reads it: the count, then properties and objects.
std::string walkList(PackReader& in, int depth, const std::string& where, const std::string& list) {
    std::int32_t count;
    if (!in.mlong(count)) return list + " ends before its object count";
    if (count < 0) return list + " has a negative object count (" + str(count) + ")";
    std::int32_t index = 0;
    int properties = 0;
    std::string name;
    while (index < count) {
        std::int32_t type;
        if (!in.mlong(type)) return list + " ends after " + str(index) + " of its " + str(count) + " objects";
        const std::string object = objectName(where, index, name);
        if (type == DAT_PROPERTY) {
            if (++properties > WALK_MAX_PROPERTIES) return object + " has more than " + str(WALK_MAX_PROPERTIES) + " properties";
            Property property;
            const std::string why = readProperty(in, object, property);
            if (!why.empty()) return why;
            if (property.type == DAT_NAME) name.assign(property.text.begin(), property.text.end());
            continue;
        }
        // The library's table of loaders marks its free places with this type.
        if (type == DAT_END) return object + " has the type that ends a list";
        PACKFILE* chunk = pack_fopen_chunk(in.file(), FALSE);
        if (!chunk) return object + " could not be opened";
        const std::string why = walkChunk(chunk, type, depth, where + str(index), object);
        pack_fclose_chunk(chunk);
        if (!why.empty()) return why;
        ++index;
        properties = 0;
        name.clear();
    }
    return std::string();
}

// Reasons from inside the lists name the object; the file is named in front of them.
std::string inFile(const char* path, const std::string& why) {
    if (why.empty() || why.rfind(path, 0) == 0) return why;
    return std::string(path) + ": " + why;
}

// The game opens plain files; a path with '#' would send the library into an object
// of another datafile, which these walks do not follow.
std::string openProblem(const char* path) {
    if (std::strchr(path, '#')) return std::string(path) + " names an object inside a datafile";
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

std::string walkDatafile(const char* path) {
    std::string why = openProblem(path);
    if (!why.empty()) return why;
    PACKFILE* file = pack_fopen(path, F_READ_PACKED);
    if (!file) return std::string(path) + " cannot be opened";
    const FileCloser closer(file);
    PackReader in(file);
    std::int32_t magic;
    if (!in.mlong(magic) || magic != DAT_MAGIC) return std::string(path) + " is not a datafile";
    return inFile(path, walkList(in, 0, "", path));
}

namespace {

// The road of load_datafile_object, object by object.
std::string lookUp(const char* path, const char* name) {
    std::string why = openProblem(path);
    if (!why.empty()) return why;
    PACKFILE* file = pack_fopen(path, F_READ_PACKED);
    if (!file) return std::string(path) + " cannot be opened";
    const FileCloser closer(file);
    PackReader in(file);
    std::int32_t magic, count;
    if (!in.mlong(magic) || magic != DAT_MAGIC) return std::string(path) + " is not a datafile";
    if (!in.mlong(count)) return std::string(path) + " ends before its object count";

    // Like the library: the first object after a NAME property that matches is the one.
    bool found = false;
    int properties = 0;
    std::string objectLabel;
    for (std::int32_t index = 0; index < count;) {
        std::int32_t type;
        if (!in.mlong(type)) return std::string(path) + " ends after " + str(index) + " of its " + str(count) + " objects";
        const std::string object = objectName("", index, objectLabel);
        if (type == DAT_PROPERTY) {
            if (++properties > WALK_MAX_PROPERTIES) return object + " has more than " + str(WALK_MAX_PROPERTIES) + " properties";
            Property property;
            why = readProperty(in, object, property);
            if (!why.empty()) return why;
            if (property.type == DAT_NAME) {
                const std::string text(property.text.begin(), property.text.end());
                objectLabel = text;
                if (ustricmp(text.c_str(), name) == 0) found = true;
            }
            continue;
        }
        if (found) {
            if (type != DAT_PALETTE) return object + " is not a palette";
            PACKFILE* chunk = pack_fopen_chunk(file, FALSE);
            if (!chunk) return object + " could not be opened";
            const long size = chunk->normal.todo;
            std::vector<unsigned char> bytes;
            if (size != PALETTE_BYTES) {
                why = object + " holds " + str(size) + " bytes; a palette holds " + str(PALETTE_BYTES);
            } else if (!PackReader(chunk).readAll(bytes, PALETTE_BYTES) || pack_ferror(chunk)) {
                why = object + " is cut short";
            } else {
                for (int entry = 0; entry < 256 && why.empty(); ++entry) {
                    for (int part = 0; part < 3; ++part) {
                        if (bytes[entry * 4 + part] > 63) {
                            why = object + ": colour " + str(entry) + " has a component above 63";
                            break;
                        }
                    }
                }
            }
            pack_fclose_chunk(chunk);
            return why;
        }
        // Skipped by its stored size, and the second size field with it.
        std::int32_t stored;
        if (!in.mlong(stored)) return object + " ends inside its size fields";
        if (stored < 0 || stored > INT32_MAX - 4) return object + " has a stored size of " + str(stored);
        if (!in.skip(std::uint64_t(stored) + 4)) return object + " is cut short";
        ++index;
        properties = 0;
        objectLabel.clear();
    }
    return std::string(path) + " has no object named " + name;
}

}  // namespace

std::string walkPaletteLookup(const char* path, const char* name) { return inFile(path, lookUp(path, name)); }
