#include "data/game_data.h"

#include <allegro.h>

#include <cstring>

#include "data/datafile_load.h"
#include "data/datafile_read.h"
#include "data/entries.h"

namespace {

// The library's type of an entry the game reads by index, with what the message calls
// it; 0 for an entry the game does not read by index.
int libraryType(EntryKind kind, const char*& what) {
    switch (kind) {
        case EntryKind::Bitmap: what = "a bitmap"; return DAT_BITMAP;
        case EntryKind::Sample: what = "a sample"; return DAT_SAMPLE;
        default: what = ""; return 0;
    }
}

}  // namespace

DATAFILE* gameData = nullptr;

std::string checkGameData(const DATAFILE* data, const char* path) {
    int count = 0;
    while (data[count].type != DAT_END) ++count;
    if (count < DATA_ENTRY_COUNT) {
        return std::string(path) + " has " + std::to_string(count) + " entries; the game reads " +
               std::to_string(DATA_ENTRY_COUNT);
    }
    for (const DataEntry& entry : DATA_ENTRIES) {
        const char* what;
        const int type = libraryType(entry.kind, what);
        if (type == 0) continue;
        if (data[entry.index].type != type || !data[entry.index].dat) {
            return "entry " + std::to_string(entry.index) + " of " + path + " is not " + what;
        }
    }
    for (int index : {ENTRY_HUD_STRIP1, ENTRY_HUD_STRIP2}) {
        const BITMAP* strip = static_cast<const BITMAP*>(data[index].dat);
        if (strip->w < RUNG_WIDTH || strip->h < 1) {
            return "entry " + std::to_string(index) + " of " + path + " is smaller than " + std::to_string(RUNG_WIDTH) +
                   " x 1 pixels";
        }
    }
    return std::string();
}

int loadGameData(const char* path, std::string& message) {
    // Read once, unpacked once, walked once, and loaded from those bytes: the library's
    // own loaders crash on a damaged file instead of failing, and a file opened anew
    // for the load could have changed since the walk.
    const DataFileRead read = readDataFile(path, PALETTE_NAME);
    if (read.palette < 0) {
        message = "Error loading PAL data!\n" + read.paletteProblem + "\n";
        return 2;
    }
    PALETTE palette;
    std::memcpy(palette, read.contents.objects[static_cast<std::size_t>(read.palette)].data, sizeof palette);
    set_palette(palette);

    // Images loaded next take the screen's depth through the game palette, keeping
    // their mask colour transparent.
    set_color_conversion(COLORCONV_TOTAL | COLORCONV_KEEP_TRANS);
    if (!read.damage.empty()) {
        message = "Error loading game data!\n" + read.damage + "\n";
        return 2;
    }
    std::string failure;
    DATAFILE* data = loadDataObjects(read.contents.objects, failure);
    if (!data) {
        message = "Error loading game data!\n" + std::string(path) + ": " + failure + "\n";
        return 2;
    }
    const std::string wrong = checkGameData(data, path);
    if (!wrong.empty()) {
        unload_datafile(data);
        message = "Error loading game data!\n" + wrong + "\n";
        return 2;
    }
    gameData = data;
    hudStrip1 = static_cast<BITMAP*>(data[ENTRY_HUD_STRIP1].dat);
    hudStrip2 = static_cast<BITMAP*>(data[ENTRY_HUD_STRIP2].dat);
    impactSample = static_cast<SAMPLE*>(data[ENTRY_IMPACT_SAMPLE].dat);
    thrustSample = static_cast<SAMPLE*>(data[ENTRY_THRUST_SAMPLE].dat);
    explosionSprite = static_cast<BITMAP*>(data[ENTRY_EXPLOSION_SPRITE].dat);
    rockSprite = static_cast<BITMAP*>(data[ENTRY_ROCK_SPRITE].dat);
    shipSprite1 = static_cast<BITMAP*>(data[ENTRY_SHIP_SPRITE1].dat);
    shipSprite2 = static_cast<BITMAP*>(data[ENTRY_SHIP_SPRITE2].dat);
    shotSample = static_cast<SAMPLE*>(data[ENTRY_SHOT_SAMPLE].dat);
    return 0;
}
