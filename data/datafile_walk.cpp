#include "data/datafile_walk.h"

#include <allegro.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "data/lzss_unpack.h"

namespace {

// The library's packfile marks, ahead of the datafile's own "ALL.".
constexpr std::uint32_t PACKFILE_PACKED = 0x736C6821;  // "slh!": the rest is one packed stream
constexpr std::uint32_t PACKFILE_PLAIN = 0x736C682E;   // "slh.": the rest as it is

std::string str(long long v) { return std::to_string(v); }

std::uint32_t bigEndian(const unsigned char* b) {
    return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3];
}

// Bytes in memory, read front to back the way the loader reads its packfile.
class Reader {
public:
    Reader(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}

    std::size_t left() const { return size_ - pos_; }
    bool mlong(std::int32_t& v) {
        if (left() < 4) return false;
        v = static_cast<std::int32_t>(bigEndian(data_ + pos_));
        pos_ += 4;
        return true;
    }
    // Up to n bytes from here: where they start, and how many there were.
    const unsigned char* take(std::size_t n, std::size_t& got) {
        got = std::min(n, left());
        const unsigned char* at = data_ + pos_;
        pos_ += got;
        return at;
    }
    // Unpacks a stream from here, as far as it takes to make want bytes.
    std::size_t unpack(std::size_t want, std::vector<unsigned char>& out) {
        return lzssUnpack(data_, size_, pos_, want, out);
    }

private:
    const unsigned char* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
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

std::string nameOf(const std::vector<DataProperty>& properties) {
    std::string name;
    for (const DataProperty& p : properties) {
        if (p.type == DAT_NAME) name = p.text;
    }
    return name;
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

struct Walk {
    std::size_t budget;
    DataFileBytes& contents;

    std::string list(Reader& in, int depth, const std::string& where, const std::string& listName,
                     std::vector<DataObject>& objects);
    std::string object(Reader& in, int depth, const std::string& place, const std::string& name, DataObject& object);
    std::string unpacked(std::size_t size, const std::string& name);
};

// A property after its "prop" mark: type, size, then the text.
std::string readProperty(Reader& in, const std::string& object, DataProperty& property) {
    std::int32_t size;
    if (!in.mlong(property.type) || !in.mlong(size)) return object + " ends inside a property";
    if (size < 0) return object + " has a property of negative size (" + str(size) + ")";
    std::size_t got;
    const unsigned char* text = in.take(std::size_t(size), got);
    if (got != std::size_t(size)) {
        return object + " has a property " + typeName(property.type) + " of " + str(size) + " bytes that is cut short";
    }
    property.text.assign(reinterpret_cast<const char*>(text), got);
    return std::string();
}

// Whether size more bytes of unpacking stay within the budget.
std::string Walk::unpacked(std::size_t size, const std::string& name) {
    if (size <= budget - contents.unpacked) return std::string();
    return name + " unpacks to " + str(static_cast<long long>(size)) + " bytes, beyond the " +
           str(static_cast<long long>(budget)) + " bytes a data file may unpack to";
}

// One object's chunk, after its type: the stored size (which the loader does not use),
// the data size, negative for data packed on its own, then the data.
std::string Walk::object(Reader& in, int depth, const std::string& place, const std::string& name, DataObject& object) {
    std::int32_t stored, declared;
    if (!in.mlong(stored) || !in.mlong(declared)) return name + " ends inside its size fields";
    // The loader would negate this one into a negative size.
    if (declared == INT32_MIN) return name + " declares a size out of range (" + str(declared) + ")";
    const bool packed = declared < 0;
    const std::size_t size = std::size_t(packed ? -static_cast<std::int64_t>(declared) : declared);
    object.size = size;
    if (packed) {
        std::string why = unpacked(size, name);
        if (!why.empty()) return why;
        contents.buffers.emplace_back();
        std::vector<unsigned char>& bytes = contents.buffers.back();
        const std::size_t got = in.unpack(size, bytes);
        contents.unpacked += got;
        if (got != size) return name + " declares " + str(static_cast<long long>(size)) + " bytes of packed data and unpacks to " + str(static_cast<long long>(got));
        object.data = bytes.data();
    } else {
        std::size_t got;
        object.data = in.take(size, got);
        if (got != size) return name + " declares " + str(declared) + " bytes of data and holds " + str(static_cast<long long>(got));
    }
    if (object.type == DAT_FILE) {
        if (depth >= WALK_MAX_NESTING) return name + " nests datafiles more than " + str(WALK_MAX_NESTING) + " deep";
        Reader nested(object.data, object.size);
        return list(nested, depth + 1, place + "/", name, object.children);
    }
    const std::string why = checkObjectData(object.type, object.data, object.size);
    if (!why.empty()) return name + ", type " + typeName(object.type) + ": " + why;
    return std::string();
}

// An object list as load_file_object reads it: the count, then properties and objects.
std::string Walk::list(Reader& in, int depth, const std::string& where, const std::string& listName,
                       std::vector<DataObject>& objects) {
    std::int32_t count;
    if (!in.mlong(count)) return listName + " ends before its object count";
    if (count < 0) return listName + " has a negative object count (" + str(count) + ")";
    std::vector<DataProperty> properties;
    for (std::int32_t index = 0; index < count;) {
        std::int32_t type;
        if (!in.mlong(type)) return listName + " ends after " + str(index) + " of its " + str(count) + " objects";
        const std::string name = objectName(where, index, nameOf(properties));
        if (type == DAT_PROPERTY) {
            if (properties.size() == std::size_t(WALK_MAX_PROPERTIES)) return name + " has more than " + str(WALK_MAX_PROPERTIES) + " properties";
            properties.emplace_back();
            const std::string why = readProperty(in, name, properties.back());
            if (!why.empty()) return why;
            continue;
        }
        // The library's table of loaders marks its free places with this type.
        if (type == DAT_END) return name + " has the type that ends a list";
        DataObject found;
        found.type = type;
        found.properties = std::move(properties);
        properties.clear();
        const std::string why = object(in, depth, where + str(index), name, found);
        if (!why.empty()) return why;
        objects.push_back(std::move(found));
        ++index;
    }
    return std::string();
}

// Reasons from inside the lists name the object; the file is named in front of them.
std::string inFile(const std::string& name, const std::string& why) {
    if (why.empty() || why.rfind(name, 0) == 0) return why;
    return name + ": " + why;
}

}  // namespace

std::string unpackDataFile(const std::vector<unsigned char>& stored, const std::string& name, std::size_t budget,
                           DataFileBytes& contents) {
    contents.buffers.emplace_back();
    std::vector<unsigned char>& plain = contents.buffers.back();
    const std::uint32_t mark = stored.size() >= 4 ? bigEndian(stored.data()) : 0;
    if (mark == PACKFILE_PLAIN) {
        plain.assign(stored.begin() + 4, stored.end());
        return std::string();
    }
    if (mark != PACKFILE_PACKED) return name + " is not a data file (it lacks the packfile mark)";
    // One byte past the budget tells a stream that fits from one that does not.
    std::size_t pos = 4;
    const std::size_t room = budget - contents.unpacked;
    const std::size_t got = lzssUnpack(stored.data(), stored.size(), pos, room + 1, plain);
    if (got > room) {
        return name + " unpacks to more than the " + str(static_cast<long long>(budget)) + " bytes a data file may unpack to";
    }
    contents.unpacked += got;
    return std::string();
}

std::string walkDatafile(const std::string& name, std::size_t budget, DataFileBytes& contents) {
    const std::vector<unsigned char>& plain = contents.buffers.front();
    Reader in(plain.data(), plain.size());
    std::int32_t magic;
    if (!in.mlong(magic) || magic != DAT_MAGIC) return name + " is not a datafile";
    Walk walk{budget, contents};
    return inFile(name, walk.list(in, 0, "", name, contents.objects));
}

int findNamedObject(const std::vector<DataObject>& objects, const char* name) {
    for (std::size_t i = 0; i < objects.size(); ++i) {
        for (const DataProperty& p : objects[i].properties) {
            if (p.type == DAT_NAME && ustricmp(p.text.c_str(), name) == 0) return static_cast<int>(i);
        }
    }
    return -1;
}
