#pragma once
// The library's datafile loader believes every count, type and size it reads: a file
// cut short or with a wrong number in it makes it crash (a missing loader is called,
// memory is freed twice) instead of failing. The walk reads a data file's bytes, once
// unpacked, the way the loader reads a file, says what is wrong before any loader sees
// them, and keeps what it found: every object's type, properties and data, which are
// then loaded from those very bytes.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "data/datafile_objects.h"

/// Nested datafiles deeper than this are refused: the loader recurses once per level.
constexpr int WALK_MAX_NESTING = 32;
/// More properties than this on one object are refused: the loader grows the list
/// one entry at a time, so a packed file full of them would take hours.
constexpr int WALK_MAX_PROPERTIES = 4096;

/// One property of an object, as its "prop" entry stores it.
struct DataProperty {
    std::int32_t type;
    std::string text;
};

/// One object of a datafile as the walk found it.
struct DataObject {
    std::int32_t type = 0;
    std::vector<DataProperty> properties;  ///< those stored before it, in order
    const unsigned char* data = nullptr;   ///< its data, unpacked: size bytes
    std::size_t size = 0;                  ///< what the loader is told the object's size is
    std::vector<DataObject> children;      ///< the objects of a nested datafile
};

/// A data file read into memory: the bytes its objects point into, and the objects.
struct DataFileBytes {
    std::deque<std::vector<unsigned char>> buffers;  ///< the file unpacked, and each packed object
    std::vector<DataObject> objects;                 ///< the top-level list, as far as the walk got
    std::size_t unpacked = 0;                        ///< bytes made by unpacking so far
};

/// Unpacks a data file's stored bytes (named name in messages) into contents.buffers:
/// a file packed as a whole is unpacked, a plain one taken as it is, after the
/// packfile's four-byte mark. Unpacking stops at budget bytes in all (counted in
/// contents.unpacked). Returns why the bytes are no packfile or unpack to too much, or
/// empty.
std::string unpackDataFile(const std::vector<unsigned char>& stored, const std::string& name, std::size_t budget,
                           DataFileBytes& contents);

/// Walks the unpacked file that unpackDataFile left first in contents.buffers: its
/// mark, every object, property and nested datafile, each object's data against what
/// its loader will read from it, unpacking the objects packed on their own (within
/// budget bytes of unpacking in all). The objects it gets through go into contents.objects, in
/// order, even when it stops at a later one. Returns why the loader cannot be trusted
/// with the file, naming the file and the object, or empty.
std::string walkDatafile(const std::string& name, std::size_t budget, DataFileBytes& contents);

/// The index in objects of the object that load_datafile_object(file, name) would
/// load: the first object with a name property equal to name in any case; -1 if none.
int findNamedObject(const std::vector<DataObject>& objects, const char* name);
