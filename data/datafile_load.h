#pragma once
// Loading the objects the walk found, from the bytes it walked, with the library's own
// loader of each type: the file is not opened again, so nothing can change between
// the walk and the load.

#include <string>
#include <vector>

#include "data/datafile_walk.h"

struct DATAFILE;

/// The objects loaded as load_datafile would load them: each through the loader the
/// library has registered for its type, reading its bytes in memory, any other type
/// as a copy of its bytes, a nested datafile as a list of its own, each with its
/// properties. Free the result with unload_datafile. nullptr, with why naming the
/// object, when a loader fails (for want of memory).
DATAFILE* loadDataObjects(const std::vector<DataObject>& objects, std::string& why);
