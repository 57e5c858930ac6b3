#pragma once
// What vorlanth.dat holds, entry by entry: the one table that the game's loader, the
// build's data check and the data file's generator all follow.

/// The data file's name; the game opens it from the working directory.
constexpr const char* DATA_FILE_NAME = "vorlanth.dat";
/// The palette object, which the game looks up by this name, not by its index.
constexpr const char* PALETTE_NAME = "Game_palette";

/// What an entry must be.
enum class EntryKind {
    Palette,  ///< the palette, found by name
    Filler,   ///< not read by the game; anything will do
    Bitmap,
    Sample,
};

/// One top-level entry of the data file.
struct DataEntry {
    int index;
    EntryKind kind;
    const char* use;    ///< what it is for, as the messages name it
    const char* asset;  ///< the file the generator writes and packs into it
};

/// Every entry the game's file holds, in index order.
constexpr DataEntry DATA_ENTRIES[] = {
    {0, EntryKind::Palette, "palette", "palette.bmp"},
    {1, EntryKind::Filler, "filler", "spare1.txt"},
    {2, EntryKind::Bitmap, "rung 1", "rung1.bmp"},
    {3, EntryKind::Bitmap, "rung 2", "rung2.bmp"},
    {4, EntryKind::Sample, "impact", "impact.wav"},
    {5, EntryKind::Sample, "thrust", "thrust.wav"},
    {6, EntryKind::Bitmap, "explosion", "explosion.bmp"},
    {7, EntryKind::Filler, "filler", "spare7.txt"},
    {8, EntryKind::Filler, "filler", "spare8.txt"},
    {9, EntryKind::Bitmap, "rock", "rock.bmp"},
    {10, EntryKind::Bitmap, "ship 1", "ship1.bmp"},
    {11, EntryKind::Bitmap, "ship 2", "ship2.bmp"},
    {12, EntryKind::Sample, "shot", "shot.wav"},
};
/// How many top-level entries the game needs, at the least.
constexpr int DATA_ENTRY_COUNT = sizeof DATA_ENTRIES / sizeof DATA_ENTRIES[0];

/// The indexes the game reads.
constexpr int ENTRY_HUD_STRIP1 = 2;
constexpr int ENTRY_HUD_STRIP2 = 3;
constexpr int ENTRY_IMPACT_SAMPLE = 4;
constexpr int ENTRY_THRUST_SAMPLE = 5;
constexpr int ENTRY_EXPLOSION_SPRITE = 6;
constexpr int ENTRY_ROCK_SPRITE = 9;
constexpr int ENTRY_SHIP_SPRITE1 = 10;
constexpr int ENTRY_SHIP_SPRITE2 = 11;
constexpr int ENTRY_SHOT_SAMPLE = 12;

/// Width of one rung of an integrity ladder, pixels: the top row of a rung bitmap that
/// far is what the HUD copies, so the rung bitmaps must be at least this wide.
constexpr int RUNG_WIDTH = 14;
