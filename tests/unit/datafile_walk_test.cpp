/*
 * Builds Allegro datafiles as byte vectors, writes them to temporary files and checks that
 * walkPaletteLookup, walkDatafile and checkObjectData accept or refuse them for the expected
 * reason. Small builders nest into each other: raw data goes into an object, objects into a list,
 * and the list behind the file's two marks. Two case tables drive most of the tests, one for the
 * data of single objects and one for the lists around them. An accepted input also goes through
 * load_datafile or load_datafile_object, and a refused one is matched against a piece of the
 * returned text. The last tests let the library write packed files and check what loadGameData
 * reports.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <allegro.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "headless_library.h"
#include "data/datafile_walk.h"
#include "data/game_data.h"

// Data files are built here byte by byte, in the format the library's documentation
// gives: big-endian numbers, "prop" properties, each object as type, two sizes, data.
// Every file the walks accept is loaded by the library as well, so a misreading of the
// format on our side would show as a load that fails or a count that differs.

namespace {

using Bytes = std::vector<unsigned char>;

// An append-only byte buffer. The appenders return the object itself, so a file layout reads as
// one chain ending in .b, which copies the bytes out before the temporary Blob is gone.
struct Blob {
    Bytes b;
    // Big-endian 32 bits: the shift runs 24, 16, 8, 0, so 0x736C682E is appended as 73 6C 68 2E.
    // Negative sizes are passed as their two's complement, 0xFFFFFFFF for -1.
    Blob& l(std::uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<unsigned char>(v >> s));
        return *this;
    }
    // Big-endian 16 bits. The casts keep the low two bytes only, so a depth of -32 comes out as FF
    // E0.
    Blob& w(int v) {
        b.push_back(static_cast<unsigned char>(v >> 8));
        b.push_back(static_cast<unsigned char>(v));
        return *this;
    }
    Blob& iw(int v) {  // little-endian, as pixel words are stored
        b.push_back(static_cast<unsigned char>(v));
        b.push_back(static_cast<unsigned char>(v >> 8));
        return *this;
    }
    // Low byte first, the counterpart of iw for the run counts and line ends of 32-bit RLE data:
    // il(2) appends 02 00 00 00.
    Blob& il(std::uint32_t v) {
        for (int s = 0; s <= 24; s += 8) b.push_back(static_cast<unsigned char>(v >> s));
        return *this;
    }
    Blob& c(int v) {
        b.push_back(static_cast<unsigned char>(v));
        return *this;
    }
    Blob& fill(std::size_t n, int v) {
        b.insert(b.end(), n, static_cast<unsigned char>(v));
        return *this;
    }
    Blob& add(const Bytes& more) {
        b.insert(b.end(), more.begin(), more.end());
        return *this;
    }
    // Appends the characters without a terminating zero, so callers store the length themselves
    // where the format wants one.
    Blob& text(const std::string& s) {
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
};

constexpr std::uint32_t PACKFILE_PLAIN = 0x736C682E;  // "slh."

Bytes property(std::uint32_t type, const std::string& value) {
    return Blob().text("prop").l(type).l(static_cast<std::uint32_t>(value.size())).text(value).b;
}

// The name property has to come before the type, since an object's properties precede it in the
// file. Both sizes are equal and positive, which marks the data as stored unpacked. An empty name
// leaves the property out.
Bytes object(std::uint32_t type, const Bytes& data, const std::string& name = "") {
    Blob o;
    if (!name.empty()) o.add(property(DAT_NAME, name));
    return o.l(type).l(static_cast<std::uint32_t>(data.size())).l(static_cast<std::uint32_t>(data.size())).add(data).b;
}

// A count followed by the objects. The same layout serves the top level of a file and the data of
// a nested DAT_FILE object.
Bytes list(const std::vector<Bytes>& objects) {
    Blob l;
    l.l(static_cast<std::uint32_t>(objects.size()));
    for (const Bytes& o : objects) l.add(o);
    return l.b;
}

// Puts the packfile mark at offset 0, the datafile magic at 4 and the object count at 8, so the
// first object starts at 12. The tests that patch bytes or compute cut positions rely on these
// offsets.
Bytes datafile(const std::vector<Bytes>& objects) { return Blob().l(PACKFILE_PLAIN).l(DAT_MAGIC).add(list(objects)).b; }

// 256 colours of four bytes, three components and a pad byte, 1024 in all. The formulas keep every
// component within 0 to 63: colour 7 is 7, 56, 1 and colour 255 is 63, 0, 63.
Bytes paletteData() {
    Blob p;
    for (int i = 0; i < 256; ++i) p.c(i % 64).c(63 - i % 64).c(i / 4).c(0);
    return p.b;
}

Bytes gamePalette() { return object(DAT_PALETTE, paletteData(), "Game_palette"); }

// The bytes per pixel are given apart from the depth because they do not follow from it: depth 32
// is stored with three bytes and depth -32 with four. The size_t conversion comes first so that
// the whole product is computed in that type.
Bytes bitmapData(int bits, int w, int h, int pixelBytes) {
    return Blob().w(bits & 0xFFFF).w(w).w(h).fill(std::size_t(w) * h * pixelBytes, 0x21).b;
}

// A negative depth stands for stereo, and bytesPerFrame has to count both channels: five 16-bit
// stereo frames take 5 * 4 = 20 bytes. The length field holds frames, not bytes.
Bytes sampleData(int bits, int frames, int bytesPerFrame) {
    return Blob().w(bits & 0xFFFF).w(22050).l(static_cast<std::uint32_t>(frames)).fill(std::size_t(frames) * bytesPerFrame, 0x40).b;
}

// Owns a file name for the length of a scope and removes the file at the end. The pointer from
// path() is good only while the object lives.
class TempFile {
public:
    explicit TempFile(const Bytes& bytes) : path_(uniquePath()) {
        std::FILE* f = std::fopen(path_.c_str(), "wb");
        // With no bytes the write is skipped but the file still exists, empty, which is what the
        // cut at length 0 needs.
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    // Reserves a name without creating the file, for tests in which the library does the writing.
    TempFile() : path_(uniquePath()) {}
    ~TempFile() { std::remove(path_.c_str()); }
    const char* path() const { return path_.c_str(); }

private:
    // CTest runs each test in a process of its own, side by side: the process id keeps
    // one test from reading a file that another is writing.
    static std::string uniquePath() {
        return testing::TempDir() + "walk_" + std::to_string(getpid()) + "_" + std::to_string(next_++) + ".dat";
    }
    // Tells apart the files of one process, as several can exist at the same time within a test.
    static inline int next_ = 0;
    std::string path_;
};

// Counts the top level up to the DAT_END entry that closes a loaded array. A nested datafile
// counts as one entry.
int entries(const DATAFILE* data) {
    int n = 0;
    while (data[n].type != DAT_END) ++n;
    return n;
}

class DatafileWalk : public ::testing::Test {
protected:
    void SetUp() override {
        useHeadlessLibrary();
        set_color_conversion(COLORCONV_TOTAL | COLORCONV_KEEP_TRANS);
    }

    // A file both walks pass must load, with the palette found by name.
    void expectLoads(const char* path, int count) {
        // The walks come first and are asserted, so a file they refuse returns from here before
        // the library is asked to load it. An ASSERT leaves only this helper; the calling test
        // carries on.
        ASSERT_EQ(walkPaletteLookup(path, "Game_palette"), "");
        ASSERT_EQ(walkDatafile(path), "");
        DATAFILE* palette = load_datafile_object(path, "Game_palette");
        ASSERT_NE(palette, nullptr);
        EXPECT_EQ(palette->type, DAT_PALETTE);
        // An object loaded on its own is released with unload_datafile_object, while the array
        // from load_datafile needs unload_datafile.
        unload_datafile_object(palette);
        DATAFILE* data = load_datafile(path);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(entries(data), count);
        unload_datafile(data);
    }
};

// --- What the loaders of each type read --------------------------------------------

struct DataCase {
    const char* what;
    int type;
    Bytes data;
    const char* problem;  // a piece of the reason, or nullptr for data the loader reads
};

// Seven bytes of lines, matching the declared size: 2 7 7 -2 0 and then -4 0. A positive count is
// followed by that many pixels, a negative one skips pixels, and a zero ends the line.
Bytes rle8() {  // 4 x 2: two solid, two clear / four clear
    return Blob().w(8).w(4).w(2).l(7).c(2).c(7).c(7).c(-2 & 0xFF).c(0).c(-4 & 0xFF).c(0).b;
}

std::vector<DataCase> dataCases() {
    Bytes rle8Line = rle8();
    rle8Line.push_back(0);  // an eighth byte of lines but the size says seven
    // A run of three pixels in a sprite two wide. The declared size of five is right, so the width
    // is the only thing to object to.
    const Bytes rle8TooWide = Blob().w(8).w(2).w(1).l(5).c(3).c(1).c(1).c(1).c(0).b;
    const Bytes bitmap = bitmapData(8, 3, 2, 1);
    // The declared three bytes are all there, but they stop after the run, without the zero that
    // ends a line.
    Bytes rle8Unended = Blob().w(8).w(4).w(2).l(3).c(2).c(7).c(7).b;
    // 16-bit: a line of two solid pixels, then a line of three clear ones
    Bytes rle16 = Blob().w(16).w(3).w(2).l(2 * 6).iw(2).iw(0x1234).iw(0x4321).iw(0xF81F).iw(-3 & 0xFFFF).iw(0xF81F).b;
    // Only the bytes are dropped; the header still declares 12, so the data runs out where the end
    // of the second line should be.
    Bytes rle16Short = rle16;
    rle16Short.resize(rle16Short.size() - 2);  // the last line never ends
    // The lines are those of rle16, six words or 12 bytes, but the header claims seven words, 14
    // bytes.
    Bytes rle16Size = Blob().w(16).w(3).w(2).l(2 * 7).iw(2).iw(0x1234).iw(0x4321).iw(0xF81F).iw(-3 & 0xFFFF).iw(0xF81F).b;
    // The declared size counts unpacked words, not stored bytes: one count, two pixels and one
    // line end make 4 * 4 = 16, while the file holds 4 + 6 + 4 = 14 because each pixel is stored
    // in three bytes.
    Bytes rle32 = Blob().w(32).w(2).w(1).l(4 * 4).il(2).c(1).c(2).c(3).c(4).c(5).c(6).il(0xFF00FF).b;
    // With alpha a pixel takes four bytes in the file too, so the stored and the declared size are
    // both 12.
    Bytes rle32Alpha = Blob().w(-32 & 0xFFFF).w(1).w(1).l(4 * 3).il(1).c(1).c(2).c(3).c(4).il(0xFF00FF).b;

    Blob midiTracks;
    midiTracks.w(96).l(3).c(0x90).c(0x40).c(0x7F);  // one short track, 31 empty ones
    // A track without notes is still stored as a zero length, so there are 32 lengths in all.
    // Cutting the final four bytes therefore removes exactly the length of track 31.
    for (int t = 1; t < 32; ++t) midiTracks.l(0);
    const Bytes midi = midiTracks.b;
    Bytes midiNegative = Blob().w(96).l(0xFFFFFFFF).b;

    // The leading 0 selects the format with ranges. The range runs from 32 to 33 inclusive, and
    // each glyph row is rounded up to whole bytes: 8 x 2 takes two bytes, 3 x 1 takes one.
    // Dropping the last byte thus damages character 33.
    Bytes monoFont = Blob().w(0).w(1).c(1).l(32).l(33).w(8).w(2).c(0xFF).c(0x81).w(3).w(1).c(0xE0).b;
    Bytes colourFont = Blob().w(0).w(1).c(8).l(65).l(65).w(2).w(2).fill(4, 5).b;
    // The first range has depth 1 and the second depth 8. Each is well formed by itself, so the
    // refusal must come from their combination, and it names range 1, counted from 0.
    const Bytes mixedFont = Blob().w(0).w(2).c(1).l(32).l(32).w(8).w(1).c(0xFF).c(8).l(65).l(65).w(1).w(1).c(5).b;
    Bytes fontBackwards = Blob().w(0).w(1).c(1).l(40).l(39).b;
    Bytes fontDepth = Blob().w(0).w(1).c(12).l(65).l(65).w(1).w(1).c(0).b;
    // A nonzero first word is the glyph height of the old fixed format: 224 characters of 8 rows,
    // one byte a row, give the 1792 bytes named in the refusal of the shortened copy.
    Bytes oldFixedFont = Blob().w(8).fill(224 * 8, 0x3C).b;
    // A first word of -1 selects the old proportional format. Only two glyphs are stored, 2 x 3
    // and 1 x 1, and the data may end there.
    Bytes oldPropFont = Blob().w(-1 & 0xFFFF).w(2).w(3).fill(6, 1).w(1).w(1).c(1).b;

    // The expected texts carry worked sizes. A 3 x 2 bitmap of 8 bits needs 6 bytes, so its
    // damaged copies hold 5 and 7. The wrapping sample declares 0x80000001 frames of two bytes,
    // which is 4294967298; in 32 bits the product would shrink to 2 and appear to fit the 10 bytes
    // present.
    return {
        {"8-bit bitmap", DAT_BITMAP, bitmapData(8, 3, 2, 1), nullptr},
        {"15-bit bitmap", DAT_BITMAP, bitmapData(15, 3, 2, 2), nullptr},
        {"16-bit bitmap", DAT_BITMAP, bitmapData(16, 3, 2, 2), nullptr},
        {"24-bit bitmap", DAT_BITMAP, bitmapData(24, 3, 2, 3), nullptr},
        {"32-bit bitmap keeps three bytes a pixel", DAT_BITMAP, bitmapData(32, 3, 2, 3), nullptr},
        {"32-bit bitmap with alpha", DAT_BITMAP, bitmapData(-32, 3, 2, 4), nullptr},
        {"compiled sprite", DAT_C_SPRITE, bitmapData(8, 3, 2, 1), nullptr},
        {"mode-X sprite", DAT_XC_SPRITE, bitmapData(8, 3, 2, 1), nullptr},
        {"bitmap depth 12", DAT_BITMAP, bitmapData(12, 3, 2, 2), "colour depth 12"},
        {"bitmap depth 4 of old files", DAT_BITMAP, bitmapData(4, 4, 2, 1), "colour depth 4"},
        {"bitmap depth -16", DAT_BITMAP, bitmapData(-16, 3, 2, 2), "colour depth -16"},
        {"sprite depth 0", DAT_C_SPRITE, bitmapData(0, 3, 2, 1), "colour depth 0"},
        {"bitmap without pixels", DAT_BITMAP, bitmapData(8, 0, 2, 1), "without pixels"},
        {"bitmap one pixel short", DAT_BITMAP, Bytes(bitmap.begin(), bitmap.end() - 1), "it holds 5"},
        {"bitmap with a pixel too many", DAT_BITMAP, Blob().add(bitmap).c(0).b, "it holds 7"},
        {"bitmap cut in its header", DAT_BITMAP, Blob().w(8).w(3).b, "before its size"},
        {"empty bitmap data", DAT_BITMAP, Bytes{}, "before its colour depth"},
        {"8-bit mono sample", DAT_SAMPLE, sampleData(8, 5, 1), nullptr},
        {"16-bit stereo sample", DAT_SAMPLE, sampleData(-16, 5, 4), nullptr},
        {"8-bit stereo sample", DAT_SAMPLE, sampleData(-8, 5, 2), nullptr},
        {"sample depth 12", DAT_SAMPLE, sampleData(12, 5, 2), "sample depth 12"},
        {"sample length past its data", DAT_SAMPLE, Blob().w(16).w(22050).l(6).fill(10, 0).b, "6 frames take 12 bytes, it holds 10"},
        {"sample length that wraps the frame count", DAT_SAMPLE, Blob().w(16).w(22050).l(0x80000001).fill(10, 0).b, "take 4294967298 bytes"},
        {"sample without sound", DAT_SAMPLE, sampleData(8, 0, 1), "without sound"},
        {"8-bit RLE sprite", DAT_RLE_SPRITE, rle8(), nullptr},
        {"16-bit RLE sprite", DAT_RLE_SPRITE, rle16, nullptr},
        {"32-bit RLE sprite", DAT_RLE_SPRITE, rle32, nullptr},
        {"32-bit RLE sprite with alpha", DAT_RLE_SPRITE, rle32Alpha, nullptr},
        {"RLE lines past the stored size", DAT_RLE_SPRITE, rle8Line, "holds 8"},
        {"RLE line wider than the sprite", DAT_RLE_SPRITE, rle8TooWide, "wider than the sprite"},
        {"RLE line that never ends", DAT_RLE_SPRITE, rle8Unended, "does not end"},
        {"16-bit RLE line that never ends", DAT_RLE_SPRITE, rle16Short, "does not end"},
        {"16-bit RLE size other than its lines", DAT_RLE_SPRITE, rle16Size, "unpack to 12 bytes, it declares 14"},
        {"RLE of negative size", DAT_RLE_SPRITE, Blob().w(8).w(1).w(1).l(0xFFFFFFF0).b, "negative data size"},
        {"MIDI", DAT_MIDI, midi, nullptr},
        {"MIDI track of negative length", DAT_MIDI, midiNegative, "negative length"},
        {"MIDI cut before its last track", DAT_MIDI, Bytes(midi.begin(), midi.end() - 4), "before track 31"},
        {"mono font", DAT_FONT, monoFont, nullptr},
        {"colour font", DAT_FONT, colourFont, nullptr},
        {"old fixed font", DAT_FONT, oldFixedFont, nullptr},
        {"old proportional font", DAT_FONT, oldPropFont, nullptr},
        {"font without ranges", DAT_FONT, Blob().w(0).w(0).b, "without characters"},
        {"font of one-colour and coloured ranges", DAT_FONT, mixedFont, "range 1 mixes"},
        {"font range backwards", DAT_FONT, fontBackwards, "from character 40 to 39"},
        {"font range of depth 12", DAT_FONT, fontDepth, "colour depth 12"},
        {"font glyph cut short", DAT_FONT, Bytes(monoFont.begin(), monoFont.end() - 1), "character 33"},
        {"old fixed font one row short", DAT_FONT, Bytes(oldFixedFont.begin(), oldFixedFont.end() - 1), "takes 1792 bytes"},
        {"plain data is never looked into", DAT_DATA, Bytes{1, 2, 3}, nullptr},
        {"a palette is plain data to the loader", DAT_PALETTE, Bytes{1}, nullptr},
    };
}

TEST_F(DatafileWalk, ChecksEachLoaderAgainstItsData) {
    for (const DataCase& c : dataCases()) {
        // The data is checked bare, without a file around it, so the reason returned concerns the
        // object's contents alone.
        const std::string why = checkObjectData(c.type, c.data.data(), c.data.size());
        if (c.problem) {
            EXPECT_NE(why.find(c.problem), std::string::npos) << c.what << ": " << why;
            // Refused data stops here and is not handed to the library's loader.
            continue;
        }
        EXPECT_EQ(why, "") << c.what;
        // The library agrees: the object loads, as the file's last entry.
        TempFile file(datafile({gamePalette(), object(c.type, c.data)}));
        SCOPED_TRACE(c.what);
        expectLoads(file.path(), 2);
    }
}

// --- The object lists ----------------------------------------------------------------

Bytes smallGameFile() {
    return datafile({gamePalette(), object(DAT_DATA, Bytes{1, 2, 3}, "SPARE"),
                     object(DAT_BITMAP, bitmapData(8, 14, 1, 1), "RUNG"),
                     object(DAT_SAMPLE, sampleData(16, 4, 2), "BEEP")});
}

TEST_F(DatafileWalk, RefusesTheFileCutAnywhere) {
    const Bytes whole = smallGameFile();
    TempFile full(whole);
    expectLoads(full.path(), 4);
    // Two marks of 4 bytes, the count of 4, and the palette object: 24 for its name property, 12
    // for type and sizes, 1024 of data. That puts the end at 1072.
    const std::size_t paletteEnd = 8 + 4 + gamePalette().size();
    // Covers every shorter length, from the empty file to one byte missing. Even a cut exactly
    // between two objects must be refused by the full walk, because the count still promises four.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        TempFile cut(Bytes(whole.begin(), whole.begin() + length));
        EXPECT_NE(walkDatafile(cut.path()), "") << "cut at " << length;
        // The palette's road ends at the palette.
        EXPECT_EQ(walkPaletteLookup(cut.path(), "Game_palette").empty(), length >= paletteEnd) << "cut at " << length;
    }
}

// The two expectations are independent, as the lookup and the full walk rely on different fields:
// a file may pass one and fail the other.
struct ListCase {
    const char* what;
    Bytes file;
    const char* lookupProblem;  // nullptr: the palette's road is sound
    const char* walkProblem;    // nullptr: the whole file is sound
};

// Overwrites in place and keeps the length, so at plus the replacement's size must stay within b.
// The vector is taken by value, which leaves the caller's bytes unchanged.
Bytes withBytes(Bytes b, std::size_t at, const Bytes& replacement) {
    std::copy(replacement.begin(), replacement.end(), b.begin() + static_cast<long>(at));
    return b;
}

// Wraps one plain object in depth layers of DAT_FILE, each a list of one; nested(0) is the plain
// object itself.
Bytes nested(int depth) {
    Bytes inner = object(DAT_DATA, Bytes{9});
    for (int d = 0; d < depth; ++d) inner = object(DAT_FILE, list({inner}));
    return inner;
}

std::vector<ListCase> listCases() {
    const Bytes spare = object(DAT_DATA, Bytes{1, 2, 3});
    // Offsets into datafile({spare, palette}): the spare's type at 12, its sizes at 16 and 20.
    const Bytes spareFirst = datafile({spare, gamePalette()});
    Blob manyProperties;
    manyProperties.l(PACKFILE_PLAIN).l(DAT_MAGIC).l(2);
    // The <= makes one property more than the limit, 4097 for a limit of 4096, all on the first of
    // the two objects.
    for (int i = 0; i <= WALK_MAX_PROPERTIES; ++i) manyProperties.add(property(DAT_ID('D', 'A', 'T', 'E'), "x"));
    manyProperties.add(spare).add(gamePalette());

    // Patched sizes show how the two roads differ. Raising the spare's stored size from 3 to 4
    // makes the lookup skip one byte into the palette object, while the full walk reads the data
    // size and passes. Patching the data size at 20 does the reverse. In a file that starts with
    // the palette, offset 20 is instead the length of its name property. Within palette data, 4 *
    // 7 + 2 is the third component of colour 7, and one byte further is its pad byte.
    return {
        {"properties and a nested datafile", datafile({gamePalette(), nested(3), spare}), nullptr, nullptr},
        {"trailing bytes after the last object", Blob().add(datafile({gamePalette()})).fill(5, 0xEE).b, nullptr, nullptr},
        {"the palette found by its name in any case", datafile({spare, object(DAT_PALETTE, paletteData(), "GAME_PALETTE")}), nullptr, nullptr},
        {"not a datafile", Blob().l(PACKFILE_PLAIN).l(DAT_ID('N', 'O', 'P', 'E')).l(0).b, "not a datafile", "not a datafile"},
        {"no palette", datafile({spare}), "no object named Game_palette", nullptr},
        {"the palette is a bitmap", datafile({object(DAT_BITMAP, bitmapData(8, 2, 2, 1), "Game_palette")}), "is not a palette", nullptr},
        {"the palette is short", datafile({object(DAT_PALETTE, Bytes(1000, 1), "Game_palette")}), "holds 1000 bytes", nullptr},
        {"the palette leaves the 6-bit range", datafile({object(DAT_PALETTE, withBytes(paletteData(), 4 * 7 + 2, {64}), "Game_palette")}), "colour 7 has a component above 63", nullptr},
        {"the palette's pad bytes are free", datafile({object(DAT_PALETTE, withBytes(paletteData(), 4 * 7 + 3, {0xFF}), "Game_palette")}), nullptr, nullptr},
        {"more objects counted than stored", withBytes(spareFirst, 8, Blob().l(3).b), nullptr, "ends after 2 of its 3 objects"},
        {"negative object count", withBytes(spareFirst, 8, Blob().l(0xFFFFFFFF).b), "no object named", "negative object count"},
        {"an object of the type that ends lists", withBytes(spareFirst, 12, Blob().l(0xFFFFFFFF).b), nullptr, "type that ends a list"},
        {"a stored size the lookup skips too far by", withBytes(spareFirst, 16, Blob().l(4).b), "is cut short", nullptr},
        {"a negative stored size before the palette", withBytes(spareFirst, 16, Blob().l(0xFFFFFFFE).b), "stored size of -2", nullptr},
        {"a data size past the end", withBytes(spareFirst, 20, Blob().l(0x7FFFFFFF).b), nullptr, "declares 2147483647 bytes"},
        {"a property of negative size", withBytes(datafile({gamePalette()}), 20, Blob().l(0xFFFFFFFF).b), "property of negative size", "property of negative size"},
        {"a property longer than the file", withBytes(datafile({gamePalette()}), 20, Blob().l(0x10000).b), "cut short", "cut short"},
        {"more properties than any file needs", manyProperties.b, "more than 4096 properties", "more than 4096 properties"},
        {"a nested list cut short", datafile({gamePalette(), object(DAT_FILE, Blob().l(2).add(spare).b)}), nullptr, "ends after 1 of its 2 objects"},
        {"a nested object with a bad depth", datafile({gamePalette(), object(DAT_FILE, list({object(DAT_BITMAP, bitmapData(9, 1, 1, 1))}))}), nullptr, "object 1/0, type \"BMP\": colour depth 9"},
        {"datafiles nested too deep", datafile({gamePalette(), nested(WALK_MAX_NESTING + 1)}), nullptr, "more than 32 deep"},
        {"datafiles nested as deep as allowed", datafile({gamePalette(), nested(WALK_MAX_NESTING)}), nullptr, nullptr},
    };
}

TEST_F(DatafileWalk, FollowsBothRoadsThroughTheLists) {
    for (const ListCase& c : listCases()) {
        SCOPED_TRACE(c.what);
        TempFile file(c.file);
        const std::string lookup = walkPaletteLookup(file.path(), "Game_palette");
        const std::string walk = walkDatafile(file.path());
        if (c.lookupProblem) {
            EXPECT_NE(lookup.find(c.lookupProblem), std::string::npos) << lookup;
        } else {
            EXPECT_EQ(lookup, "");
        }
        if (c.walkProblem) {
            EXPECT_NE(walk.find(c.walkProblem), std::string::npos) << walk;
        } else {
            EXPECT_EQ(walk, "");
            // Each loader is tried only when its own walk expects no problem, so a file with a bad
            // palette lookup may still be loaded whole.
            DATAFILE* data = load_datafile(file.path());
            EXPECT_NE(data, nullptr);
            unload_datafile(data);
        }
        if (!c.lookupProblem) {
            DATAFILE* palette = load_datafile_object(file.path(), "Game_palette");
            EXPECT_NE(palette, nullptr);
            unload_datafile_object(palette);
        }
    }
}

TEST_F(DatafileWalk, RefusesWhatCannotBeOpened) {
    // The name needs no process id, since no test creates this file.
    const std::string missing = testing::TempDir() + "walk_no_such_file.dat";
    EXPECT_NE(walkPaletteLookup(missing.c_str(), "Game_palette").find("cannot be opened"), std::string::npos);
    EXPECT_NE(walkDatafile(missing.c_str()).find("cannot be opened"), std::string::npos);
    TempFile text(Blob().text("hello, world").b);  // no packfile mark: the library will not open it
    EXPECT_NE(walkDatafile(text.path()).find("cannot be opened"), std::string::npos);
}

// --- Packed files, read through the library's own unpacking ------------------------

// The whole file after its mark, packed by the library.
void writePacked(const char* path, const Bytes& plain) {
    PACKFILE* f = pack_fopen(path, F_WRITE_PACKED);
    ASSERT_NE(f, nullptr);
    // The library writes its own mark for a packed file, so the first four bytes of plain, the
    // unpacked mark, are left out. plain must hold at least those four, or the unsigned
    // subtraction would wrap.
    pack_fwrite(plain.data() + 4, static_cast<long>(plain.size() - 4), f);
    pack_fclose(f);
}

// Each object's data packed on its own, the way `dat -c1` stores them.
void writeObjectsPacked(const char* path, const std::vector<std::pair<int, Bytes>>& objects, const char* firstName) {
    // The outer file is unpacked and gets its mark from the library on opening, so writing
    // continues with the datafile magic.
    PACKFILE* f = pack_fopen(path, F_WRITE_NOPACK);
    ASSERT_NE(f, nullptr);
    pack_mputl(DAT_MAGIC, f);
    pack_mputl(static_cast<long>(objects.size()), f);
    bool first = true;
    for (const auto& [type, data] : objects) {
        if (first) {
            const Bytes name = property(DAT_NAME, firstName);
            pack_fwrite(name.data(), static_cast<long>(name.size()), f);
            first = false;
        }
        pack_mputl(type, f);
        // The returned handle replaces the parent until pack_fclose_chunk gives the parent back,
        // so f has to be reassigned both times. The chunk writes the two sizes itself, which is
        // why only the type is written by hand.
        f = pack_fopen_chunk(f, 1);
        pack_fwrite(data.data(), static_cast<long>(data.size()), f);
        f = pack_fclose_chunk(f);
    }
    pack_fclose(f);
}

TEST_F(DatafileWalk, ReadsPackedFilesAsTheLoaderDoes) {
    const Bytes whole = smallGameFile();
    TempFile packed;
    writePacked(packed.path(), whole);
    expectLoads(packed.path(), 4);

    // The third object is a nested datafile packed as one chunk, so the walk has to read a list
    // out of unpacked data. It counts once in the three entries expected.
    const std::vector<std::pair<int, Bytes>> objects = {
        {DAT_PALETTE, paletteData()}, {DAT_BITMAP, bitmapData(8, 40, 30, 1)}, {DAT_FILE, list({object(DAT_DATA, Bytes(500, 7))})}};
    TempFile chunks;
    writeObjectsPacked(chunks.path(), objects, "Game_palette");
    expectLoads(chunks.path(), 3);

    // Damage inside a packed stream shows once unpacked: a bitmap one pixel short.
    const Bytes bitmap = bitmapData(8, 40, 30, 1);
    TempFile shortBitmap;
    writeObjectsPacked(shortBitmap.path(), {{DAT_PALETTE, paletteData()}, {DAT_BITMAP, Bytes(bitmap.begin(), bitmap.end() - 1)}},
                       "Game_palette");
    // The palette stands before the damaged bitmap, so the lookup still succeeds; the full walk
    // finds 1199 bytes where 40 * 30 = 1200 are needed.
    EXPECT_EQ(walkPaletteLookup(shortBitmap.path(), "Game_palette"), "");
    EXPECT_NE(walkDatafile(shortBitmap.path()).find("it holds 1199"), std::string::npos);

    // A packed file cut anywhere is refused, however its stream happens to end.
    std::FILE* f = std::fopen(packed.path(), "rb");
    Bytes stored;
    // c is an int so that a stored byte of 0xFF is not taken for EOF.
    for (int c; (c = std::fgetc(f)) != EOF;) stored.push_back(static_cast<unsigned char>(c));
    std::fclose(f);
    // Starts at 4 to keep the mark whole, so every cut falls in the packed stream or right after
    // the mark.
    for (std::size_t length = 4; length < stored.size(); ++length) {
        TempFile cut(Bytes(stored.begin(), stored.begin() + length));
        EXPECT_NE(walkDatafile(cut.path()), "") << "cut at " << length;
    }
}

// --- What the player is told ---------------------------------------------------------

TEST_F(DatafileWalk, DamageIsReportedAsALoadFailure) {
    // Both kinds of damage return 2, and only the message tells them apart: a bad palette gives
    // the short text alone, a bad object adds the path and the walk's reason. Objects are numbered
    // from 0, so ROCK, behind the palette, is object 1. Comparing the whole string also shows that
    // the second call leaves nothing of the first message.
    TempFile badPalette(datafile({object(DAT_PALETTE, Bytes(100, 1), "Game_palette")}));
    std::string message;
    EXPECT_EQ(loadGameData(badPalette.path(), message), 2);
    EXPECT_EQ(message, "Error loading PAL data!\n");

    TempFile badBitmap(datafile({gamePalette(), object(DAT_BITMAP, bitmapData(12, 2, 2, 2), "ROCK")}));
    EXPECT_EQ(loadGameData(badBitmap.path(), message), 2);
    EXPECT_EQ(message, std::string("Error loading game data!\n") + badBitmap.path() +
                           ": object 1 (ROCK), type \"BMP\": colour depth 12 is none the library reads (8, 15, 16, 24, 32 or -32)\n");
}

}  // namespace
