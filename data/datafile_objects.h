#pragma once
// What each object loader of the library would trip over in an object's data: the
// header fields and sizes that make it read past its data or free memory twice, and
// pictures and sounds beyond the limits of data/data_limits.h.

#include <cstddef>
#include <string>

/// What the loader for an object of this type would trip over in its data (size bytes
/// at data, as the object's chunk holds them), or empty. Types without a loader of
/// their own are loaded as plain bytes and always pass; so does a nested datafile,
/// which only walkDatafile can follow.
std::string checkObjectData(int type, const unsigned char* data, std::size_t size);
