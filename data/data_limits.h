#pragma once
// The largest data file, picture and sound the game accepts. The game's own file holds
// about 70 KB, its largest picture is 32 x 24 pixels and its longest sound one second;
// these limits lie far above that and far below what makes the library's loaders and
// drawing overflow (a 65,535 x 8,193 bitmap has its loader free memory twice; a
// sprite much wider than 1,600 pixels overflows the rotated drawing at the scale of a
// big rock in the opening frames).

#include <cstddef>

/// The most bytes a data file may hold as it is stored: 16 MiB.
constexpr std::size_t DATA_FILE_MAX_BYTES = std::size_t(16) << 20;
/// The most bytes the packed parts of a data file may unpack to, all together: 64 MiB.
constexpr std::size_t DATA_UNPACKED_MAX_BYTES = std::size_t(64) << 20;
/// The widest and tallest bitmap, sprite or font character image, pixels.
constexpr int DATA_BITMAP_MAX_SIDE = 1024;
/// The longest sample, frames: about 95 seconds at 44.1 kHz.
constexpr long DATA_SAMPLE_MAX_FRAMES = 1L << 22;
