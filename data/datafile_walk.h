#pragma once
// The library's datafile loader believes every count, type and size it reads: a file
// cut short or with a wrong number in it makes the loader crash (a missing loader is
// called, memory is freed twice) instead of failing. These walks read the file the way
// the loader will, with the library's own packfile reader, so packed files unpack
// exactly as they will for the loader, and say what is wrong before the loader sees it.
//
// Each walk answers with the reason the load would go wrong, or an empty string when
// the library can be trusted with the file.

#include <string>

#include "data/datafile_objects.h"

/// Nested datafiles deeper than this are refused: the loader recurses once per level.
constexpr int WALK_MAX_NESTING = 32;
/// More properties than this on one object are refused: the loader grows the list
/// one entry at a time, so a packed file full of them would take hours.
constexpr int WALK_MAX_PROPERTIES = 4096;

/// Follows the road of load_datafile_object(path, name): the top-level list up to the
/// first object with that name, skipping the others by their stored size, and checks
/// that the object found is a palette the game can hand to set_palette (1024 bytes,
/// colour components 0 ... 63).
std::string walkPaletteLookup(const char* path, const char* name);

/// Follows the road of load_datafile(path): every object, property and nested
/// datafile, each object's data against what its loader will read from it.
std::string walkDatafile(const char* path);
