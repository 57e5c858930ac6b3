/*
 * Turns a file's stored bytes into an unpacked, walked object list, then looks in that list for
 * the palette. Each stage runs only if the one before it succeeded, but the palette search follows
 * even a failed unpack or walk. Damage and palette trouble are therefore reported separately, and
 * a palette ahead of the damage stays usable.
 */
#include "data/datafile_read.h"

#include <allegro.h>

#include <vector>

#include "data/data_limits.h"
#include "data/whole_file.h"

namespace {

constexpr std::size_t PALETTE_BYTES = 1024;  // 256 entries of red, green, blue and a pad byte

std::string paletteProblem(const DataObject& object, const std::string& name) {
    if (object.type != DAT_PALETTE) return name + " is not a palette";
    if (object.size != PALETTE_BYTES) {
        return name + " holds " + std::to_string(object.size) + " bytes; a palette holds " + std::to_string(PALETTE_BYTES);
    }
    for (int entry = 0; entry < 256; ++entry) {
        for (int part = 0; part < 3; ++part) {
            // The pad byte at entry * 4 + 3 is not checked; the highest index read is 255 * 4 + 2
            // = 1022, inside the size verified above.
            if (object.data[entry * 4 + part] > 63) {
                return name + ": colour " + std::to_string(entry) + " has a component above 63";
            }
        }
    }
    return std::string();
}

}  // namespace

DataFileRead readDataFile(const char* path, const char* paletteName) {
    DataFileRead read;
    std::vector<unsigned char> stored;
    std::string why;
    if (!readWholeFile(path, DATA_FILE_MAX_BYTES, stored, why)) {
        read.paletteProblem = read.damage = why;
        return read;
    }
    why = unpackDataFile(stored, path, DATA_UNPACKED_MAX_BYTES, read.contents);
    if (why.empty()) why = walkDatafile(path, DATA_UNPACKED_MAX_BYTES, read.contents);
    read.damage = why;

    // After damage the list holds just the objects completed before it, possibly none.
    const int found = findNamedObject(read.contents.objects, paletteName);
    if (found < 0) {
        // Damage before the palette hides it; without damage there is none.
        read.paletteProblem = !why.empty() ? why : std::string(path) + " has no object named " + paletteName;
        return read;
    }
    const std::string label = std::string(path) + ": object " + std::to_string(found) + " (" + paletteName + ")";
    read.paletteProblem = paletteProblem(read.contents.objects[static_cast<std::size_t>(found)], label);
    if (read.paletteProblem.empty()) read.palette = found;
    return read;
}
