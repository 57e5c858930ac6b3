#pragma once
// A data file read once, unpacked once and walked once: the bytes the game loads from,
// the place of its palette, and what keeps the palette or the rest from loading.

#include <string>

#include "data/datafile_walk.h"

/// What readDataFile found.
struct DataFileRead {
    DataFileBytes contents;      ///< the file unpacked, and the objects the walk got through
    int palette = -1;            ///< index in contents.objects of a sound game palette, or -1
    std::string paletteProblem;  ///< why there is no palette to set; empty when there is one
    std::string damage;          ///< why the whole file cannot be loaded; empty when it can
};

/// Reads the data file at path with one open (a regular file within DATA_FILE_MAX_BYTES),
/// unpacks it within DATA_UNPACKED_MAX_BYTES and walks it. The palette is the object
/// named paletteName among those the walk got through, checked to be one set_palette
/// can take (1024 bytes, colour components 0 ... 63). Every reason names path.
DataFileRead readDataFile(const char* path, const char* paletteName);
