/*
 * Loads the game's datafile and hands its entries out through global pointers. The palette comes
 * first and is made current, then the whole file is loaded with colour conversion on, and
 * checkGameData tests the entries before any global is set. A failure at any step returns 2 with a
 * message and leaves those pointers as they were, though the palette and conversion mode may
 * already have changed.
 */
#include "shell/game_data.h"

#include <allegro.h>

#include "shell/datafile_walk.h"
#include "shell/globals.h"

namespace {

constexpr int ENTRIES_READ = 13;  // indexes 0 ... 12; 0, 1, 7 and 8 are not read
constexpr int RUNG_WIDTH = 14;

struct EntryRule {
    int index;
    int type;
    const char* what;
};

// Each type listed here must match the cast loadGameData applies to the same index, since dat is
// an untyped pointer.
constexpr EntryRule ENTRY_RULES[] = {
    {2, DAT_BITMAP, "a bitmap"},  {3, DAT_BITMAP, "a bitmap"},  {4, DAT_SAMPLE, "a sample"},
    {5, DAT_SAMPLE, "a sample"},  {6, DAT_BITMAP, "a bitmap"},  {9, DAT_BITMAP, "a bitmap"},
    {10, DAT_BITMAP, "a bitmap"}, {11, DAT_BITMAP, "a bitmap"}, {12, DAT_SAMPLE, "a sample"},
};

}  // namespace

DATAFILE* gameData = nullptr;

std::string checkGameData(const DATAFILE* data, const char* path) {
    // The array carries no length; its end is the entry of type DAT_END, which is not counted.
    int count = 0;
    while (data[count].type != DAT_END) ++count;
    // This has to come before the rules: with 13 entries the highest index, 12, is still inside
    // the array, with 12 it would be the end mark.
    if (count < ENTRIES_READ) {
        return std::string(path) + " has " + std::to_string(count) + " entries; the game reads " +
               std::to_string(ENTRIES_READ);
    }
    for (const EntryRule& rule : ENTRY_RULES) {
        if (data[rule.index].type != rule.type || !data[rule.index].dat) {
            return "entry " + std::to_string(rule.index) + " of " + path + " is not " + rule.what;
        }
    }
    // The cast relies on the rules above having shown that entries 2 and 3 are bitmaps with data.
    for (int index : {2, 3}) {
        const BITMAP* strip = static_cast<const BITMAP*>(data[index].dat);
        if (strip->w < RUNG_WIDTH || strip->h < 1) {
            return "entry " + std::to_string(index) + " of " + path + " is smaller than 14 x 1 pixels";
        }
    }
    return std::string();
}

int loadGameData(const char* path, std::string& message) {
    // The library's loaders crash on a damaged file instead of failing, so each load is
    // walked first and refused like a failed load.
    if (!walkPaletteLookup(path, "Game_palette").empty()) {
        message = "Error loading PAL data!\n";
        return 2;
    }
    DATAFILE* palette = load_datafile_object(path, "Game_palette");
    if (!palette) {
        message = "Error loading PAL data!\n";
        return 2;
    }
    // set_palette copies the colours, so the palette object can be unloaded straight afterwards.
    set_palette(static_cast<RGB*>(palette->dat));
    unload_datafile_object(palette);

    // Images loaded next take the screen's depth through the game palette, keeping
    // their mask colour transparent.
    set_color_conversion(COLORCONV_TOTAL | COLORCONV_KEEP_TRANS);
    const std::string damage = walkDatafile(path);
    if (!damage.empty()) {
        message = "Error loading game data!\n" + damage + "\n";
        return 2;
    }
    DATAFILE* data = load_datafile(path);
    if (!data) {
        message = "Error loading game data!\n";
        return 2;
    }
    const std::string wrong = checkGameData(data, path);
    if (!wrong.empty()) {
        // No global points into the data yet, so it can be freed here without leaving one
        // dangling.
        unload_datafile(data);
        message = "Error loading game data!\n" + wrong + "\n";
        return 2;
    }
    gameData = data;
    // These pointers borrow from gameData: they are valid until it is unloaded and must not be
    // destroyed one by one.
    hudStrip1 = static_cast<BITMAP*>(data[2].dat);
    hudStrip2 = static_cast<BITMAP*>(data[3].dat);
    impactSample = static_cast<SAMPLE*>(data[4].dat);
    thrustSample = static_cast<SAMPLE*>(data[5].dat);
    explosionSprite = static_cast<BITMAP*>(data[6].dat);
    rockSprite = static_cast<BITMAP*>(data[9].dat);
    shipSprite1 = static_cast<BITMAP*>(data[10].dat);
    shipSprite2 = static_cast<BITMAP*>(data[11].dat);
    shotSample = static_cast<SAMPLE*>(data[12].dat);
    return 0;
}
