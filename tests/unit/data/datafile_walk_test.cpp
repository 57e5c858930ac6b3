#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <allegro.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/data_limits.h"
#include "data/datafile_load.h"
#include "data/datafile_read.h"
#include "data/game_data.h"
#include "data/lzss_unpack.h"
#include "data/whole_file.h"
#include "headless_library.h"

// Data files are built here byte by byte, in the format the library's documentation
// gives: big-endian numbers, "prop" properties, each object as type, two sizes, data.
// Every file the walk accepts is loaded from its bytes and by the library from the
// file as well, and the two must agree, so a misreading of the format on our side
// would show as a load that fails or objects that differ.

namespace {

using Bytes = std::vector<unsigned char>;

struct Blob {
    Bytes b;
    Blob& l(std::uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<unsigned char>(v >> s));
        return *this;
    }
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
    Blob& text(const std::string& s) {
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
};

constexpr std::uint32_t PACKFILE_PLAIN = 0x736C682E;  // "slh."

Bytes property(std::uint32_t type, const std::string& value) {
    return Blob().text("prop").l(type).l(static_cast<std::uint32_t>(value.size())).text(value).b;
}

Bytes object(std::uint32_t type, const Bytes& data, const std::string& name = "") {
    Blob o;
    if (!name.empty()) o.add(property(DAT_NAME, name));
    return o.l(type).l(static_cast<std::uint32_t>(data.size())).l(static_cast<std::uint32_t>(data.size())).add(data).b;
}

Bytes list(const std::vector<Bytes>& objects) {
    Blob l;
    l.l(static_cast<std::uint32_t>(objects.size()));
    for (const Bytes& o : objects) l.add(o);
    return l.b;
}

Bytes datafile(const std::vector<Bytes>& objects) { return Blob().l(PACKFILE_PLAIN).l(DAT_MAGIC).add(list(objects)).b; }

Bytes paletteData() {
    Blob p;
    for (int i = 0; i < 256; ++i) p.c(i % 64).c(63 - i % 64).c(i / 4).c(0);
    return p.b;
}

Bytes gamePalette() { return object(DAT_PALETTE, paletteData(), "Game_palette"); }

Bytes bitmapData(int bits, int w, int h, int pixelBytes) {
    return Blob().w(bits & 0xFFFF).w(w).w(h).fill(std::size_t(w) * h * pixelBytes, 0x21).b;
}

Bytes sampleData(int bits, int frames, int bytesPerFrame) {
    return Blob().w(bits & 0xFFFF).w(22050).l(static_cast<std::uint32_t>(frames)).fill(std::size_t(frames) * bytesPerFrame, 0x40).b;
}

class TempFile {
public:
    explicit TempFile(const Bytes& bytes) : path_(uniquePath()) {
        std::FILE* f = std::fopen(path_.c_str(), "wb");
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    TempFile() : path_(uniquePath()) {}
    ~TempFile() { std::remove(path_.c_str()); }
    const char* path() const { return path_.c_str(); }

private:
    // CTest runs each test in a process of its own, side by side: the process id keeps
    // one test from reading a file that another is writing.
    static std::string uniquePath() {
        return testing::TempDir() + "walk_" + std::to_string(getpid()) + "_" + std::to_string(next_++) + ".dat";
    }
    static inline int next_ = 0;
    std::string path_;
};

int entries(const DATAFILE* data) {
    int n = 0;
    while (data[n].type != DAT_END) ++n;
    return n;
}

// Whether two loaded objects of the same type hold the same pictures and sounds.
void expectSameObject(const DATAFILE& ours, const DATAFILE& library) {
    ASSERT_EQ(ours.type, library.type);
    EXPECT_EQ(ours.size, library.size);
    if (ours.type == DAT_BITMAP) {
        BITMAP* a = static_cast<BITMAP*>(ours.dat);
        BITMAP* b = static_cast<BITMAP*>(library.dat);
        ASSERT_EQ(a->w, b->w);
        ASSERT_EQ(a->h, b->h);
        ASSERT_EQ(bitmap_color_depth(a), bitmap_color_depth(b));
        for (int y = 0; y < a->h; ++y) {
            for (int x = 0; x < a->w; ++x) ASSERT_EQ(getpixel(a, x, y), getpixel(b, x, y));
        }
    } else if (ours.type == DAT_SAMPLE) {
        const SAMPLE* a = static_cast<const SAMPLE*>(ours.dat);
        const SAMPLE* b = static_cast<const SAMPLE*>(library.dat);
        ASSERT_EQ(a->len, b->len);
        ASSERT_EQ(a->bits, b->bits);
        ASSERT_EQ(a->stereo, b->stereo);
        EXPECT_EQ(std::memcmp(a->data, b->data, a->len * (a->bits / 8) * (a->stereo ? 2 : 1)), 0);
    } else if (ours.type == DAT_FILE) {
        const DATAFILE* a = static_cast<const DATAFILE*>(ours.dat);
        const DATAFILE* b = static_cast<const DATAFILE*>(library.dat);
        for (; a->type != DAT_END || b->type != DAT_END; ++a, ++b) expectSameObject(*a, *b);
    } else if (ours.type != DAT_FONT && ours.type != DAT_MIDI && ours.type != DAT_RLE_SPRITE &&
               ours.type != DAT_C_SPRITE && ours.type != DAT_XC_SPRITE) {
        EXPECT_EQ(std::memcmp(ours.dat, library.dat, static_cast<std::size_t>(ours.size)), 0);
    }
    EXPECT_STREQ(get_datafile_property(&ours, DAT_NAME), get_datafile_property(&library, DAT_NAME));
}

class DatafileWalk : public ::testing::Test {
protected:
    void SetUp() override {
        useHeadlessLibrary();
        set_color_conversion(COLORCONV_TOTAL | COLORCONV_KEEP_TRANS);
    }

    // A file the walk passes must load from its bytes, with the palette found by name,
    // and load just the same with the library's own loader reading the file.
    void expectLoads(const char* path, int count) {
        const DataFileRead read = readDataFile(path, "Game_palette");
        ASSERT_EQ(read.paletteProblem, "");
        ASSERT_EQ(read.damage, "");
        ASSERT_GE(read.palette, 0);
        std::string why;
        DATAFILE* ours = loadDataObjects(read.contents.objects, why);
        ASSERT_NE(ours, nullptr) << why;
        EXPECT_EQ(entries(ours), count);
        DATAFILE* library = load_datafile(path);
        ASSERT_NE(library, nullptr);
        ASSERT_EQ(entries(library), count);
        for (int i = 0; i < count; ++i) expectSameObject(ours[i], library[i]);
        unload_datafile(library);
        unload_datafile(ours);
        DATAFILE* palette = load_datafile_object(path, "Game_palette");
        ASSERT_NE(palette, nullptr);
        EXPECT_EQ(palette->type, DAT_PALETTE);
        unload_datafile_object(palette);
    }
};

// --- What the loaders of each type read --------------------------------------------

struct DataCase {
    const char* what;
    int type;
    Bytes data;
    const char* problem;  // a piece of the reason, or nullptr for data the loader reads
};

Bytes rle8() {  // 4 x 2: two solid, two clear / four clear
    return Blob().w(8).w(4).w(2).l(7).c(2).c(7).c(7).c(-2 & 0xFF).c(0).c(-4 & 0xFF).c(0).b;
}

std::vector<DataCase> dataCases() {
    Bytes rle8Line = rle8();
    rle8Line.push_back(0);  // an eighth byte of lines but the size says seven
    const Bytes rle8TooWide = Blob().w(8).w(2).w(1).l(5).c(3).c(1).c(1).c(1).c(0).b;
    const Bytes bitmap = bitmapData(8, 3, 2, 1);
    Bytes rle8Unended = Blob().w(8).w(4).w(2).l(3).c(2).c(7).c(7).b;
    // 16-bit: a line of two solid pixels, then a line of three clear ones
    Bytes rle16 = Blob().w(16).w(3).w(2).l(2 * 6).iw(2).iw(0x1234).iw(0x4321).iw(0xF81F).iw(-3 & 0xFFFF).iw(0xF81F).b;
    Bytes rle16Short = rle16;
    rle16Short.resize(rle16Short.size() - 2);  // the last line never ends
    Bytes rle16Size = Blob().w(16).w(3).w(2).l(2 * 7).iw(2).iw(0x1234).iw(0x4321).iw(0xF81F).iw(-3 & 0xFFFF).iw(0xF81F).b;
    Bytes rle32 = Blob().w(32).w(2).w(1).l(4 * 4).il(2).c(1).c(2).c(3).c(4).c(5).c(6).il(0xFF00FF).b;
    Bytes rle32Alpha = Blob().w(-32 & 0xFFFF).w(1).w(1).l(4 * 3).il(1).c(1).c(2).c(3).c(4).il(0xFF00FF).b;

    Blob midiTracks;
    midiTracks.w(96).l(3).c(0x90).c(0x40).c(0x7F);  // one short track, 31 empty ones
    for (int t = 1; t < 32; ++t) midiTracks.l(0);
    const Bytes midi = midiTracks.b;
    Bytes midiNegative = Blob().w(96).l(0xFFFFFFFF).b;

    Bytes monoFont = Blob().w(0).w(1).c(1).l(32).l(33).w(8).w(2).c(0xFF).c(0x81).w(3).w(1).c(0xE0).b;
    Bytes colourFont = Blob().w(0).w(1).c(8).l(65).l(65).w(2).w(2).fill(4, 5).b;
    const Bytes mixedFont = Blob().w(0).w(2).c(1).l(32).l(32).w(8).w(1).c(0xFF).c(8).l(65).l(65).w(1).w(1).c(5).b;
    Bytes fontBackwards = Blob().w(0).w(1).c(1).l(40).l(39).b;
    Bytes fontDepth = Blob().w(0).w(1).c(12).l(65).l(65).w(1).w(1).c(0).b;
    Bytes oldFixedFont = Blob().w(8).fill(224 * 8, 0x3C).b;
    Bytes oldPropFont = Blob().w(-1 & 0xFFFF).w(2).w(3).fill(6, 1).w(1).w(1).c(1).b;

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
        {"sample length that wraps the frame count", DAT_SAMPLE, Blob().w(16).w(22050).l(0x80000001).fill(10, 0).b, "it holds 2147483649 frames; a sample may hold at most"},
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
        // The limits: the largest picture and sound pass, one more pixel or frame does not.
        {"bitmap at the widest", DAT_BITMAP, bitmapData(8, DATA_BITMAP_MAX_SIDE, 1, 1), nullptr},
        {"bitmap one pixel wider", DAT_BITMAP, bitmapData(8, DATA_BITMAP_MAX_SIDE + 1, 1, 1), "it is 1025 x 1 pixels; a bitmap may be at most 1024 x 1024"},
        {"bitmap one pixel taller", DAT_BITMAP, bitmapData(8, 1, DATA_BITMAP_MAX_SIDE + 1, 1), "it is 1 x 1025 pixels"},
        // What makes the library's loader free memory twice, refused on its header alone.
        {"the bitmap that breaks the loader", DAT_BITMAP, Blob().w(8).w(65535).w(8193).fill(64, 0).b, "it is 65535 x 8193 pixels"},
        {"compiled sprite one pixel wider", DAT_C_SPRITE, bitmapData(8, DATA_BITMAP_MAX_SIDE + 1, 1, 1), "a bitmap may be at most"},
        {"RLE sprite one pixel wider", DAT_RLE_SPRITE, Blob().w(8).w(DATA_BITMAP_MAX_SIDE + 1).w(1).l(1).c(0).b, "a sprite may be at most 1024 x 1024"},
        {"font character image one pixel wider", DAT_FONT, Blob().w(0).w(1).c(8).l(65).l(65).w(DATA_BITMAP_MAX_SIDE + 1).w(1).fill(DATA_BITMAP_MAX_SIDE + 1, 5).b, "character 65: it is 1025 x 1 pixels"},
        {"sample at the longest", DAT_SAMPLE, sampleData(8, static_cast<int>(DATA_SAMPLE_MAX_FRAMES), 1), nullptr},
        {"sample one frame longer", DAT_SAMPLE, sampleData(8, static_cast<int>(DATA_SAMPLE_MAX_FRAMES) + 1, 1), "it holds 4194305 frames; a sample may hold at most 4194304"},
        {"plain data is never looked into", DAT_DATA, Bytes{1, 2, 3}, nullptr},
        {"a palette is plain data to the loader", DAT_PALETTE, Bytes{1}, nullptr},
    };
}


TEST_F(DatafileWalk, ChecksEachLoaderAgainstItsData) {
    for (const DataCase& c : dataCases()) {
        const std::string why = checkObjectData(c.type, c.data.data(), c.data.size());
        if (c.problem) {
            EXPECT_NE(why.find(c.problem), std::string::npos) << c.what << ": " << why;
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

DataFileRead readBytes(const Bytes& bytes) {
    TempFile file(bytes);
    return readDataFile(file.path(), "Game_palette");
}

TEST_F(DatafileWalk, RefusesTheFileCutAnywhere) {
    const Bytes whole = smallGameFile();
    TempFile full(whole);
    expectLoads(full.path(), 4);
    const std::size_t paletteEnd = 8 + 4 + gamePalette().size();
    for (std::size_t length = 0; length < whole.size(); ++length) {
        const DataFileRead read = readBytes(Bytes(whole.begin(), whole.begin() + length));
        EXPECT_NE(read.damage, "") << "cut at " << length;
        // The palette is whole once the file reaches its end.
        EXPECT_EQ(read.paletteProblem.empty(), length >= paletteEnd) << "cut at " << length;
    }
}

struct ListCase {
    const char* what;
    Bytes file;
    const char* paletteProblem;  // nullptr: the palette is found and sound
    const char* damage;          // nullptr: the whole file is sound
};

Bytes withBytes(Bytes b, std::size_t at, const Bytes& replacement) {
    std::copy(replacement.begin(), replacement.end(), b.begin() + static_cast<long>(at));
    return b;
}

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
    for (int i = 0; i <= WALK_MAX_PROPERTIES; ++i) manyProperties.add(property(DAT_ID('D', 'A', 'T', 'E'), "x"));
    manyProperties.add(spare).add(gamePalette());

    return {
        {"properties and a nested datafile", datafile({gamePalette(), nested(3), spare}), nullptr, nullptr},
        {"trailing bytes after the last object", Blob().add(datafile({gamePalette()})).fill(5, 0xEE).b, nullptr, nullptr},
        {"the palette found by its name in any case", datafile({spare, object(DAT_PALETTE, paletteData(), "GAME_PALETTE")}), nullptr, nullptr},
        {"not a datafile", Blob().l(PACKFILE_PLAIN).l(DAT_ID('N', 'O', 'P', 'E')).l(0).b, "not a datafile", "not a datafile"},
        {"no packfile mark", Blob().text("hello, world").b, "lacks the packfile mark", "lacks the packfile mark"},
        {"no palette", datafile({spare}), "no object named Game_palette", nullptr},
        {"the palette is a bitmap", datafile({object(DAT_BITMAP, bitmapData(8, 2, 2, 1), "Game_palette")}), "object 0 (Game_palette) is not a palette", nullptr},
        {"the palette is short", datafile({object(DAT_PALETTE, Bytes(1000, 1), "Game_palette")}), "holds 1000 bytes", nullptr},
        {"the palette leaves the 6-bit range", datafile({object(DAT_PALETTE, withBytes(paletteData(), 4 * 7 + 2, {64}), "Game_palette")}), "colour 7 has a component above 63", nullptr},
        {"the palette's pad bytes are free", datafile({object(DAT_PALETTE, withBytes(paletteData(), 4 * 7 + 3, {0xFF}), "Game_palette")}), nullptr, nullptr},
        {"more objects counted than stored", withBytes(spareFirst, 8, Blob().l(3).b), nullptr, "ends after 2 of its 3 objects"},
        // Damage before the palette keeps the walk from reaching it.
        {"negative object count", withBytes(spareFirst, 8, Blob().l(0xFFFFFFFF).b), "negative object count", "negative object count"},
        {"an object of the type that ends lists", withBytes(spareFirst, 12, Blob().l(0xFFFFFFFF).b), "type that ends a list", "type that ends a list"},
        {"a data size past the end", withBytes(spareFirst, 20, Blob().l(0x7FFFFFFF).b), "declares 2147483647 bytes", "declares 2147483647 bytes"},
        {"a packed size past what a file may unpack to", withBytes(spareFirst, 20, Blob().l(0x80000001).b), "unpacks to 2147483647 bytes, beyond the 67108864", "beyond the 67108864"},
        {"a packed size with no magnitude", withBytes(spareFirst, 20, Blob().l(0x80000000).b), "out of range (-2147483648)", "out of range"},
        // The loader reads a plain object by its data size and never uses the stored one.
        {"a wrong stored size", withBytes(spareFirst, 16, Blob().l(4).b), nullptr, nullptr},
        {"a negative stored size", withBytes(spareFirst, 16, Blob().l(0xFFFFFFFE).b), nullptr, nullptr},
        {"a property of negative size", withBytes(datafile({gamePalette()}), 20, Blob().l(0xFFFFFFFF).b), "property of negative size", "property of negative size"},
        {"a property longer than the file", withBytes(datafile({gamePalette()}), 20, Blob().l(0x10000).b), "cut short", "cut short"},
        {"more properties than any file needs", manyProperties.b, "more than 4096 properties", "more than 4096 properties"},
        {"a nested list cut short", datafile({gamePalette(), object(DAT_FILE, Blob().l(2).add(spare).b)}), nullptr, "ends after 1 of its 2 objects"},
        {"a nested object with a bad depth", datafile({gamePalette(), object(DAT_FILE, list({object(DAT_BITMAP, bitmapData(9, 1, 1, 1))}))}), nullptr, "object 1/0, type \"BMP\": colour depth 9"},
        {"datafiles nested too deep", datafile({gamePalette(), nested(WALK_MAX_NESTING + 1)}), nullptr, "more than 32 deep"},
        {"datafiles nested as deep as allowed", datafile({gamePalette(), nested(WALK_MAX_NESTING)}), nullptr, nullptr},
    };
}

TEST_F(DatafileWalk, FollowsTheListsAndFindsThePaletteOnTheWay) {
    for (const ListCase& c : listCases()) {
        SCOPED_TRACE(c.what);
        TempFile file(c.file);
        const DataFileRead read = readDataFile(file.path(), "Game_palette");
        if (c.paletteProblem) {
            EXPECT_NE(read.paletteProblem.find(c.paletteProblem), std::string::npos) << read.paletteProblem;
            EXPECT_EQ(read.paletteProblem.rfind(file.path(), 0), 0u) << "names the file";
            EXPECT_EQ(read.palette, -1);
        } else {
            EXPECT_EQ(read.paletteProblem, "");
        }
        if (c.damage) {
            EXPECT_NE(read.damage.find(c.damage), std::string::npos) << read.damage;
            EXPECT_EQ(read.damage.rfind(file.path(), 0), 0u) << "names the file";
        } else {
            EXPECT_EQ(read.damage, "");
            std::string why;
            DATAFILE* data = loadDataObjects(read.contents.objects, why);
            EXPECT_NE(data, nullptr) << why;
            unload_datafile(data);
        }
    }
}

// --- Reading the file ----------------------------------------------------------------

TEST_F(DatafileWalk, ReadsOnlyARegularFileAndSaysWhatElseItFound) {
    const std::string dir = testing::TempDir() + "walk_read_" + std::to_string(getpid());
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    const std::string missing = dir + "/none.dat";
    const std::string folder = dir + "/folder.dat";
    const std::string pipe = dir + "/pipe.dat";
    const std::string large = dir + "/large.dat";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Past the limit by one byte, and sparse: nothing of it needs reading.
    {
        std::FILE* f = std::fopen(large.c_str(), "wb");
        ASSERT_EQ(ftruncate(fileno(f), static_cast<off_t>(DATA_FILE_MAX_BYTES) + 1), 0);
        std::fclose(f);
    }
    struct Case {
        std::string path;
        std::string why;
    };
    const Case cases[] = {
        {missing, missing + " cannot be opened: No such file or directory"},
        {folder, folder + " is a folder, not a regular file"},
        {pipe, pipe + " is a named pipe, not a regular file"},  // no writer: opening it must not wait
        {"/dev/null", "/dev/null is a device, not a regular file"},
        {large, large + " holds 16777217 bytes; a data file may hold at most 16777216"},
    };
    for (const Case& c : cases) {
        const auto started = std::chrono::steady_clock::now();
        const DataFileRead read = readDataFile(c.path.c_str(), "Game_palette");
        EXPECT_EQ(read.paletteProblem, c.why);
        EXPECT_EQ(read.damage, c.why);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10)) << c.path;
    }
    // What refusing to open means, for the errors a player may meet.
    EXPECT_EQ(openFailure("x.dat", EACCES), "x.dat cannot be opened: Permission denied");
    EXPECT_EQ(openFailure("x.dat", ELOOP), "x.dat cannot be opened: Too many levels of symbolic links");
    EXPECT_EQ(openFailure("x.dat", ENOTDIR), "x.dat cannot be opened: Not a directory");

    // A file that grows past the limit while it is read is refused too.
    std::vector<unsigned char> bytes;
    std::string why;
    TempFile four(Bytes(4, 7));
    EXPECT_TRUE(readWholeFile(four.path(), 4, bytes, why));
    EXPECT_EQ(bytes, Bytes(4, 7));
    EXPECT_FALSE(readWholeFile(four.path(), 3, bytes, why));
    EXPECT_EQ(why, std::string(four.path()) + " holds 4 bytes; a data file may hold at most 3");
    for (const std::string& p : {folder, pipe, large}) std::remove(p.c_str());
    rmdir(folder.c_str());
    rmdir(dir.c_str());
}

// The load comes from the bytes the walk read: replacing the file afterwards, even
// with one the walk would refuse, changes nothing of what is loaded.
TEST_F(DatafileWalk, LoadsWhatWasWalkedWhateverTheFileBecomesAfterwards) {
    TempFile file(smallGameFile());
    const DataFileRead read = readDataFile(file.path(), "Game_palette");
    ASSERT_EQ(read.damage, "");
    const Bytes hostile = datafile({gamePalette(), object(DAT_BITMAP, Blob().w(8).w(65535).w(8193).b)});
    std::FILE* f = std::fopen(file.path(), "wb");
    std::fwrite(hostile.data(), 1, hostile.size(), f);
    std::fclose(f);
    std::string why;
    DATAFILE* data = loadDataObjects(read.contents.objects, why);
    ASSERT_NE(data, nullptr) << why;
    ASSERT_EQ(entries(data), 4);
    EXPECT_EQ(static_cast<BITMAP*>(data[2].dat)->w, 14);
    EXPECT_STREQ(get_datafile_property(&data[3], DAT_NAME), "BEEP");
    unload_datafile(data);
}

// --- Packed files ---------------------------------------------------------------------

// The whole file after its mark, packed by the library.
void writePacked(const char* path, const Bytes& plain) {
    PACKFILE* f = pack_fopen(path, F_WRITE_PACKED);
    ASSERT_NE(f, nullptr);
    pack_fwrite(plain.data() + 4, static_cast<long>(plain.size() - 4), f);
    pack_fclose(f);
}

// Each object's data packed on its own, the way `dat -c1` stores them.
void writeObjectsPacked(const char* path, const std::vector<std::pair<int, Bytes>>& objects, const char* firstName) {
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
        f = pack_fopen_chunk(f, 1);
        pack_fwrite(data.data(), static_cast<long>(data.size()), f);
        f = pack_fclose_chunk(f);
    }
    pack_fclose(f);
}

Bytes fileBytes(const char* path) {
    std::FILE* f = std::fopen(path, "rb");
    Bytes stored;
    for (int c; (c = std::fgetc(f)) != EOF;) stored.push_back(static_cast<unsigned char>(c));
    std::fclose(f);
    return stored;
}

TEST_F(DatafileWalk, UnpacksPackedFilesAsTheLibraryDoes) {
    const Bytes whole = smallGameFile();
    TempFile packed;
    writePacked(packed.path(), whole);
    expectLoads(packed.path(), 4);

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
    const DataFileRead read = readDataFile(shortBitmap.path(), "Game_palette");
    EXPECT_EQ(read.paletteProblem, "");
    EXPECT_NE(read.damage.find("it holds 1199"), std::string::npos) << read.damage;

    // A packed file cut anywhere is refused, however its stream happens to end.
    const Bytes stored = fileBytes(packed.path());
    for (std::size_t length = 4; length < stored.size(); ++length) {
        EXPECT_NE(readBytes(Bytes(stored.begin(), stored.begin() + length)).damage, "") << "cut at " << length;
    }
}

// A stream whose copies reach into the part of the window not yet written: the
// library's decoder leaves that part as it finds it in memory, this one starts it at
// zeros, so the stream gives the same bytes every time.
TEST(LzssUnpack, CopiesFromTheUnwrittenWindowGiveZeros) {
    // One flag byte (all copies), then copies of 18 bytes from 4090, the window's end.
    const Bytes stream = Blob().c(0x00).c(0xFA).c(0xFF).c(0xFA).c(0xFF).b;
    std::size_t pos = 0;
    std::vector<unsigned char> out;
    EXPECT_EQ(lzssUnpack(stream.data(), stream.size(), pos, 100, out), 36u);
    EXPECT_EQ(out, std::vector<unsigned char>(36, 0));
    EXPECT_EQ(pos, stream.size());

    // Stopping once enough is made, in the middle of a copy, with the copy read whole.
    pos = 0;
    out.clear();
    EXPECT_EQ(lzssUnpack(stream.data(), stream.size(), pos, 20, out), 20u);
    EXPECT_EQ(pos, 5u);
    // A copy whose second byte is missing reads the first and stops.
    pos = 0;
    out.clear();
    EXPECT_EQ(lzssUnpack(stream.data(), 4, pos, 100, out), 18u);
    EXPECT_EQ(pos, 4u);
}

// Zeros unpack eight times over and more: a small packed file must not make memory
// run out. One byte past what a file may unpack to is refused.
TEST_F(DatafileWalk, RefusesAFileThatUnpacksToMoreThanAnyDataFile) {
    // Groups of eight copies of 18 zeros: 17 bytes that unpack to 144.
    Blob stream;
    stream.l(0x736C6821);  // "slh!": packed as a whole
    const std::size_t groups = DATA_UNPACKED_MAX_BYTES / 144 + 1;
    for (std::size_t g = 0; g < groups; ++g) {
        stream.c(0x00);
        for (int i = 0; i < 8; ++i) stream.c(0x00).c(0x0F);
    }
    ASSERT_LT(stream.b.size(), DATA_FILE_MAX_BYTES);
    const DataFileRead read = readBytes(stream.b);
    EXPECT_NE(read.damage.find("unpacks to more than the 67108864 bytes a data file may unpack to"), std::string::npos)
        << read.damage;
    EXPECT_EQ(read.paletteProblem, read.damage);
}

// --- What the player is told ---------------------------------------------------------

TEST_F(DatafileWalk, DamageIsReportedAsALoadFailureSayingWhatAndWhere) {
    TempFile badPalette(datafile({object(DAT_PALETTE, Bytes(100, 1), "Game_palette")}));
    std::string message;
    EXPECT_EQ(loadGameData(badPalette.path(), message), 2);
    EXPECT_EQ(message, std::string("Error loading PAL data!\n") + badPalette.path() +
                           ": object 0 (Game_palette) holds 100 bytes; a palette holds 1024\n");

    TempFile badBitmap(datafile({gamePalette(), object(DAT_BITMAP, bitmapData(12, 2, 2, 2), "ROCK")}));
    EXPECT_EQ(loadGameData(badBitmap.path(), message), 2);
    EXPECT_EQ(message, std::string("Error loading game data!\n") + badBitmap.path() +
                           ": object 1 (ROCK), type \"BMP\": colour depth 12 is none the library reads (8, 15, 16, 24, 32 or -32)\n");

    TempFile huge(datafile({gamePalette(), object(DAT_BITMAP, Blob().w(8).w(65535).w(8193).b, "ROCK")}));
    EXPECT_EQ(loadGameData(huge.path(), message), 2);
    EXPECT_EQ(message, std::string("Error loading game data!\n") + huge.path() +
                           ": object 1 (ROCK), type \"BMP\": it is 65535 x 8193 pixels; a bitmap may be at most 1024 x 1024\n");

    EXPECT_EQ(loadGameData("/dev/null", message), 2);
    EXPECT_EQ(message, "Error loading PAL data!\n/dev/null is a device, not a regular file\n");
}

}  // namespace
