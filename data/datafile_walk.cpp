#include "data/datafile_walk.h"

#include <allegro.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t READ_PIECE = 65536;
constexpr int PALETTE_BYTES = 1024;  // 256 entries of red, green, blue and a pad byte

std::string str(long long v) { return std::to_string(v); }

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
