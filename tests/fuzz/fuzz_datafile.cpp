// Damages the game's data file in many ways and starts the game on each damaged copy,
// one child process per case: each must either start and play some frames, or stop
// with status 1 and one of the game's load failure messages. A signal, a sanitizer
// report, a hang or any other status fails the case.
//
//   vorlanth-fuzz [--cases N] [--seed S] [--jobs J] [--case K] [--bare] FILE...
//
// The FILEs are sound data files (plain, packed, nested) to damage; each is first
// played as it is and must run. Then files beyond the game's limits, made from the
// plain one, must each be refused with a message naming the limit. Every case is made from the seed and its own number
// alone, so `--case K` with the same seed and files makes case K again, runs it alone
// and keeps the damaged file as fuzz-case-K.dat.
//
// --bare loads each case with the library alone, without the walks, and reports the
// cases it crashes on with the walk's reason for refusing them; a crash on a file the
// walks would have let through fails the run.

#include <allegro.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/datafile_read.h"
#include "oversized_cases.h"
#include "present/sound_device.h"
#include "shell/frame.h"
#include "shell/startup.h"

// A sanitizer report must not pass for the game's own exit status 1.
constexpr int SANITIZER_STATUS = 86;
// The sanitizer runtimes call these two hooks by name as they start. The number in the strings
// must stay equal to SANITIZER_STATUS, or judge would no longer know a report by its status.
extern "C" const char* __asan_default_options() { return "exitcode=86"; }
extern "C" const char* __ubsan_default_options() { return "exitcode=86:print_stacktrace=1"; }

namespace {

using Bytes = std::vector<unsigned char>;

constexpr int FRAMES_PLAYED = 30;
constexpr unsigned CHILD_SECONDS = 60;  // far beyond any load; only a hang gets there
// judge compares the start of a child's output with these two texts, line feed included. If the
// loader's wording changes, they must change with it, or proper refusals count as failures.
const char* const PAL_FAILURE = "Error loading PAL data!\n";
const char* const DATA_FAILURE = "Error loading game data!\n";

// --- Random numbers: one independent stream per case --------------------------------

class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {  // splitmix64
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // An empty range gives 0 and draws nothing, so the stream does not move on in that case.
    std::size_t below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(next() % n); }
    // Both ends can come up: between(-3, 3) adds 0 to 6 to -3. hi must not be below lo.
    int between(int lo, int hi) { return lo + static_cast<int>(below(static_cast<std::size_t>(hi - lo + 1))); }

private:
    std::uint64_t state_;
};

// --- Where the numbers of a plain file are ------------------------------------------

enum class FieldKind { Count, Type, PropertySize, StoredSize, DataSize, Depth, Width, Height, SampleBits, SampleLength };

const char* kindName(FieldKind k) {
    switch (k) {
        case FieldKind::Count: return "object count";
        case FieldKind::Type: return "type";
        case FieldKind::PropertySize: return "property size";
        case FieldKind::StoredSize: return "stored size";
        case FieldKind::DataSize: return "data size";
        case FieldKind::Depth: return "bitmap depth";
        case FieldKind::Width: return "bitmap width";
        case FieldKind::Height: return "bitmap height";
        case FieldKind::SampleBits: return "sample depth";
        case FieldKind::SampleLength: return "sample length";
    }
    return "?";
}

// One number inside a sound file that makeCase can overwrite. The offset holds for the undamaged
// bytes only, which is why a field is changed in a fresh copy of the seed.
struct Field {
    std::size_t offset;
    int width;  // 2 or 4 bytes, big-endian
    FieldKind kind;
};

struct Layout {
    std::vector<Field> fields;
    // The same offset can stand here more than once, since a nested list and the list around it
    // both record the place where the nested one ends. The last entry can be the end of the file.
    std::vector<std::size_t> boundaries;  // offsets where one part of the structure ends and the next begins
};

// Reads four bytes, high byte first: 00 00 01 02 gives 258. It checks no bounds, so the caller
// makes sure that at + 4 lies within the bytes.
std::uint32_t beLong(const Bytes& b, std::size_t at) {
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8) | b[at + 3];
}

// Follows an object list of a sound file, stored without packing (object data may be
// packed on its own: then only its chunk header is mapped). Independent of the walks
// on purpose: it finds the places to damage, the walks must find the damage.
bool mapList(const Bytes& b, std::size_t at, std::size_t end, Layout& layout) {
    if (at + 4 > end) return false;
    layout.boundaries.push_back(at);
    layout.fields.push_back({at, 4, FieldKind::Count});
    const std::uint32_t count = beLong(b, at);
    at += 4;
    // Only objects move c on. A property stands before its object and is not counted, so a count
    // of 1 with two properties and a bitmap takes three rounds.
    for (std::uint32_t c = 0; c < count;) {
        if (at + 4 > end) return false;
        layout.boundaries.push_back(at);
        layout.fields.push_back({at, 4, FieldKind::Type});
        const std::uint32_t type = beLong(b, at);
        at += 4;
        if (type == static_cast<std::uint32_t>(DAT_PROPERTY)) {
            if (at + 8 > end) return false;
            layout.boundaries.push_back(at);
            // The size is the second of the property's two numbers; the four bytes before it are
            // stepped over without being mapped.
            layout.fields.push_back({at + 4, 4, FieldKind::PropertySize});
            const std::uint32_t size = beLong(b, at + 4);
            at += 8;
            layout.boundaries.push_back(at);
            // No check is needed here: a property does not end the loop, so the next round's test
            // catches a size that leads past the end.
            at += size;
            continue;
        }
        if (at + 8 > end) return false;
        layout.boundaries.push_back(at);
        layout.fields.push_back({at, 4, FieldKind::StoredSize});
        layout.fields.push_back({at + 4, 4, FieldKind::DataSize});
        const std::uint32_t stored = beLong(b, at);
        // Read as signed because a negative size marks data packed on its own: 0xFFFFFF00 is -256.
        // Such data has no readable header at this place, so mapping stops at the two sizes.
        const std::int32_t data = static_cast<std::int32_t>(beLong(b, at + 4));
        at += 8;
        layout.boundaries.push_back(at);
        // From here on the object's data is known to lie inside the list, which the nested call
        // and the header fields below depend on.
        if (at + stored > end) return false;
        if (data >= 0) {  // plain data: map its header too
            if (type == static_cast<std::uint32_t>(DAT_FILE)) {
                // A nested file is again a count followed by objects. Its end is the end of this
                // object, not of the whole file, so a wrong inner count cannot lead the mapping
                // into the next object.
                if (!mapList(b, at, at + stored, layout)) return false;
            } else if (type == static_cast<std::uint32_t>(DAT_BITMAP) && stored >= 6) {
                layout.fields.push_back({at, 2, FieldKind::Depth});
                layout.fields.push_back({at + 2, 2, FieldKind::Width});
                layout.fields.push_back({at + 4, 2, FieldKind::Height});
                layout.boundaries.push_back(at + 6);
            } else if (type == static_cast<std::uint32_t>(DAT_SAMPLE) && stored >= 8) {
                layout.fields.push_back({at, 2, FieldKind::SampleBits});
                // The length starts at byte 4 of the sample's header; the two bytes after the
                // sample depth are left unmapped.
                layout.fields.push_back({at + 4, 4, FieldKind::SampleLength});
                layout.boundaries.push_back(at + 8);
            }
        }
        at += stored;
        ++c;
    }
    layout.boundaries.push_back(at);
    return true;
}

// --- The files to damage ------------------------------------------------------------

struct Seed {
    std::string path;
    std::string name;
    Bytes bytes;
    Layout layout;  // empty for a file packed as a whole
};

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

Seed loadSeed(const std::string& path) {
    Seed s{path, path.substr(path.find_last_of('/') + 1), readFile(path), {}};
    // Only a file with both marks at its start is mapped. One packed as a whole keeps an empty
    // layout, and makeCase then damages it without knowing its structure.
    const bool plainMark = s.bytes.size() >= 8 && beLong(s.bytes, 0) == 0x736C682Eu && beLong(s.bytes, 4) == static_cast<std::uint32_t>(DAT_MAGIC);
    // The object list starts after the two four-byte marks. The files given are meant to be sound,
    // so one that cannot be followed ends the whole run with status 2 instead of being used half
    // mapped.
    if (plainMark && !mapList(s.bytes, 8, s.bytes.size(), s.layout)) {
        std::fprintf(stderr, "%s: its object list could not be followed\n", path.c_str());
        std::exit(2);
    }
    return s;
}

// --- Mutations ----------------------------------------------------------------------

struct Case {
    std::size_t seedIndex;
    // The kind is a key of the closing table, so it stays the same from case to case; offsets and
    // values belong in the description.
    std::string kind;
    std::string description;
    Bytes bytes;
};

// Writes the high byte first. For 0x1234 at width 2 the shifts are 8 and 0, giving 12 34; with
// that width the upper half of v is dropped.
void putBig(Bytes& b, std::size_t at, int width, std::uint32_t v) {
    for (int i = 0; i < width; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * (width - 1 - i)));
}

std::string hex(std::size_t v) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%zx", v);
    return text;
}

// A value for a field: mostly the ones a damaged or hostile file would hold.
std::uint32_t fieldValue(const Field& f, std::uint32_t old, Rng& rng) {
    static const std::int32_t depths[] = {0, 1, 4, 7, 8, 9, 12, 15, 16, 17, 24, 31, 32, 33, 64, -1, -8, -15, -16, -24, -32, -33, 0x7FFF, -0x8000};
    static const std::uint32_t types[] = {
        static_cast<std::uint32_t>(DAT_FILE),     static_cast<std::uint32_t>(DAT_DATA),       static_cast<std::uint32_t>(DAT_FONT),
        static_cast<std::uint32_t>(DAT_SAMPLE),   static_cast<std::uint32_t>(DAT_MIDI),       static_cast<std::uint32_t>(DAT_PATCH),
        static_cast<std::uint32_t>(DAT_FLI),      static_cast<std::uint32_t>(DAT_BITMAP),     static_cast<std::uint32_t>(DAT_RLE_SPRITE),
        static_cast<std::uint32_t>(DAT_C_SPRITE), static_cast<std::uint32_t>(DAT_XC_SPRITE),  static_cast<std::uint32_t>(DAT_PALETTE),
        static_cast<std::uint32_t>(DAT_PROPERTY), static_cast<std::uint32_t>(DAT_END),        static_cast<std::uint32_t>(DAT_MAGIC)};
    if (f.kind == FieldKind::Depth || f.kind == FieldKind::SampleBits) {
        // Both of these fields are two bytes wide, so a negative depth is cut to its 16-bit form:
        // -8 is written as 0xFFF8.
        return static_cast<std::uint32_t>(depths[rng.below(sizeof depths / sizeof depths[0])]) & 0xFFFF;
    }
    // Three draws in four put in a type the library knows, so that an object's data gets read as
    // something it is not. The fourth falls through to the plain number patterns below.
    if (f.kind == FieldKind::Type && rng.below(4) != 0) return types[rng.below(sizeof types / sizeof types[0])];
    // The mask keeps the results inside the field and lets them wrap: one less than 0 in a
    // two-byte field is 0xFFFF.
    const std::uint32_t mask = f.width == 2 ? 0xFFFFu : 0xFFFFFFFFu;
    switch (rng.below(12)) {
        case 0: return 0;
        case 1: return mask;  // -1
        case 2: return mask - 1;
        case 3: return f.width == 2 ? 0x8000u : 0x80000000u;
        case 4: return f.width == 2 ? 0x7FFFu : 0x7FFFFFFFu;
        case 5: return (old + 1) & mask;
        case 6: return (old - 1) & mask;
        case 7: return (old + static_cast<std::uint32_t>(rng.between(2, 64))) & mask;
        case 8: return (old - static_cast<std::uint32_t>(rng.between(2, 64))) & mask;
        case 9: return (old * 2) & mask;
        case 10: return old / 2;
        default: return static_cast<std::uint32_t>(rng.next()) & mask;
    }
}

// The stream depends on the seed and the case number alone, not on the number of jobs or the order
// in which children finish. The arithmetic is unsigned, so it wraps by rule.
std::uint64_t caseStream(std::uint64_t seed, long index) { return seed * 0xD1B54A32D192ED03ull + static_cast<std::uint64_t>(index) * 0x9E3779B97F4A7C15ull; }

// Every boundary of every mapped file, in a fixed order.
std::vector<std::pair<std::size_t, std::size_t>> allBoundaries(const std::vector<Seed>& seeds) {
    std::vector<std::pair<std::size_t, std::size_t>> all;
    for (std::size_t s = 0; s < seeds.size(); ++s) {
        // The set removes offsets recorded twice and sorts the rest, which fixes the order that
        // case numbers are tied to.
        const std::set<std::size_t> cuts(seeds[s].layout.boundaries.begin(), seeds[s].layout.boundaries.end());
        for (std::size_t at : cuts) {
            if (at < seeds[s].bytes.size()) all.emplace_back(s, at);  // a cut at the end is no cut
        }
    }
    return all;
}

// The result follows from the arguments alone. Adding, dropping or reordering a draw changes what
// a given case number means, and so does giving other files or the same files in another order.
Case makeCase(const std::vector<Seed>& seeds, const std::vector<std::pair<std::size_t, std::size_t>>& boundaries, std::uint64_t seed,
              long index) {
    Rng rng(caseStream(seed, index));
    // Every fourth case cuts the file at one of its boundaries; in a long enough run
    // every boundary gets its cut, the order spread so a short run samples them all.
    if (index % 4 == 0 && !boundaries.empty()) {
        // Cases 0, 4, 8 take k as 0, 1, 2. With 50 boundaries the last one is cut by case 196;
        // from case 200 on, these numbers go to the drawn damage below like the others.
        const std::size_t k = static_cast<std::size_t>(index / 4);
        if (k < boundaries.size()) {
            // The step is a prime, so it reaches each boundary once before repeating: with 10
            // boundaries, k of 0, 1, 2, 3 picks 0, 9, 8, 7. That fails only when the number of
            // boundaries is a multiple of the step, and then k is used as it is.
            std::size_t pick = (k * 7919) % boundaries.size();
            if (boundaries.size() % 7919 == 0) pick = k;
            const auto [s, at] = boundaries[pick];
            Bytes b(seeds[s].bytes.begin(), seeds[s].bytes.begin() + static_cast<long>(at));
            return {s, "cut at a boundary", "cut at boundary byte " + hex(at), b};
        }
    }

    // Otherwise the file is drawn, plain and nested ones more often, then the damage.
    std::vector<std::size_t> pool;
    for (std::size_t s = 0; s < seeds.size(); ++s) {
        // A file with a mapped layout goes into the pool twice. One plain and one packed file make
        // a pool of 0, 0, 1, so the plain one is drawn two times in three.
        const int weight = seeds[s].layout.fields.empty() ? 1 : 2;
        for (int w = 0; w < weight; ++w) pool.push_back(s);
    }
    const std::size_t s = pool[rng.below(pool.size())];
    Bytes b = seeds[s].bytes;
    const Layout& layout = seeds[s].layout;
    std::ostringstream what;
    std::string kind;
    // The limits below are running totals out of 100. A branch that needs a layout passes its
    // share to the next one that fits: for a file packed as a whole, 0 to 23 all cut anywhere and
    // 46 to 85 all insert bytes.
    const std::size_t choice = rng.below(100);
    if (choice < 12 && !layout.boundaries.empty()) {
        kind = "cut near a boundary";
        const std::size_t at = layout.boundaries[rng.below(layout.boundaries.size())];
        // The sum is made in signed numbers so that it can go below zero and be raised to 0:
        // boundary 2 with -3 gives -1, then 0. The upper limit makes sure that at least the last
        // byte goes.
        const std::size_t cut = std::min(b.size() - 1, static_cast<std::size_t>(std::max<long>(0, static_cast<long>(at) + rng.between(-3, 3))));
        b.resize(cut);
        what << "cut at byte " << hex(cut);
    } else if (choice < 24) {
        kind = "cut anywhere";
        // The draw stays below the size, so at least one byte is lost, and a cut to an empty file
        // is possible.
        const std::size_t cut = rng.below(b.size());
        b.resize(cut);
        what << "cut at byte " << hex(cut);
    } else if (choice < 40) {
        kind = "bytes changed";
        const int n = rng.between(1, 8);
        what << "changed";
        for (int i = 0; i < n; ++i) {
            const std::size_t at = rng.below(b.size());
            // Zero is left out because XOR with it would leave the byte as it was.
            const unsigned char x = static_cast<unsigned char>(rng.between(1, 255));
            b[at] ^= x;
            what << " " << hex(at) << "^" << hex(x);
        }
    } else if (choice < 46) {
        kind = "bits flipped";
        const int n = rng.between(1, 4);
        what << "flipped bit";
        for (int i = 0; i < n; ++i) {
            const std::size_t at = rng.below(b.size());
            const int bit = rng.between(0, 7);
            b[at] ^= static_cast<unsigned char>(1 << bit);
            what << " " << hex(at) << ":" << bit;
        }
    } else if (choice < 80 && !layout.fields.empty()) {
        const Field& f = layout.fields[rng.below(layout.fields.size())];
        kind = std::string("wrong ") + kindName(f.kind);
        std::uint32_t old = 0;
        // Puts the present value together from its two or four bytes, high byte first, because
        // many of the replacements are made from it: one more, one less, double or half.
        for (int i = 0; i < f.width; ++i) old = (old << 8) | b[f.offset + i];
        const std::uint32_t v = fieldValue(f, old, rng);
        putBig(b, f.offset, f.width, v);
        what << kindName(f.kind) << " at " << hex(f.offset) << " from " << hex(old) << " to " << hex(v);
    } else if (choice < 86) {
        kind = "bytes inserted";
        // A file without boundaries takes a random place; otherwise an even draw decides between
        // that and a boundary. A boundary may be the very end of the file, where inserting means
        // appending.
        const std::size_t at = layout.boundaries.empty() || rng.below(2) ? rng.below(b.size()) : layout.boundaries[rng.below(layout.boundaries.size())];
        const int n = rng.between(1, 16);
        Bytes extra;
        for (int i = 0; i < n; ++i) extra.push_back(static_cast<unsigned char>(rng.next()));
        b.insert(b.begin() + static_cast<long>(std::min(at, b.size())), extra.begin(), extra.end());
        what << n << " bytes inserted at " << hex(at);
    } else if (choice < 92) {
        kind = "bytes removed";
        const std::size_t at = rng.below(b.size());
        // The count is held to what is left after at: a draw of 10 with three bytes left removes
        // three. As at is below the size, at least one byte goes.
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(rng.between(1, 16)), b.size() - at);
        b.erase(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
        what << n << " bytes removed at " << hex(at);
    } else if (choice < 96) {
        kind = "range overwritten";
        const std::size_t at = rng.below(b.size());
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(rng.between(1, 256)), b.size() - at);
        const unsigned char v = rng.below(2) ? 0x00 : 0xFF;
        std::fill(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n), v);
        what << n << " bytes at " << hex(at) << " set to " << hex(v);
    } else {
        kind = "garbage appended";
        const int n = rng.between(1, 64);
        for (int i = 0; i < n; ++i) b.push_back(static_cast<unsigned char>(rng.next()));
        what << n << " bytes appended";
    }
    return {s, kind, what.str(), b};
}

// --- One case, in a child process ---------------------------------------------------

[[noreturn]] void playCase(const char* path) {
    std::string message;
    if (startUpHeadless(path, message) != 0) {
        // The parent reads this from the file that stands in for standard output. The child ends
        // with 1 whichever code the start-up returned, so judge tells the failures apart by the
        // message.
        std::fputs(message.c_str(), stdout);
        std::fflush(stdout);
        std::exit(1);
    }
    ShownMatch shown = startShownMatch();
    SoundCallLog sound;
    FrameOutput output;
    output.sound = &sound;
    // Both players turn, thrust and fire, so every sprite and sample gets used.
    FrameInput keys;
    // The keys are set once and stay held for all the frames.
    for (GameKey k : {GameKey::W, GameKey::A, GameKey::H, GameKey::UP, GameKey::RIGHT, GameKey::SPACE}) keys.set(k, true);
    for (int frame = 0; frame < FRAMES_PLAYED; ++frame) runFrame(shown, keys, output);
    std::exit(0);
}

// The library alone: each loader is announced before it runs, so a crash can be laid
// at the door of the walk that should have stopped it.
[[noreturn]] void loadBare(const char* path) {
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) std::exit(3);
    set_color_depth(32);
    // The walks run and their findings are printed before either loader starts, since nothing
    // could be printed after a crash.
    const DataFileRead read = readDataFile(path, "Game_palette");
    std::printf("lookup: %s\n", read.paletteProblem.c_str());
    std::printf("walk: %s\n", read.damage.c_str());
    std::printf("in the lookup\n");
    // A crash loses whatever is still in the buffer. Without this flush, and the one before the
    // second load, judgeBare could not tell which loader was running.
    std::fflush(stdout);
    // A null result is no fault here: the library may turn a damaged file down, and only a crash
    // or a report counts.
    DATAFILE* palette = load_datafile_object(path, "Game_palette");
    if (palette) unload_datafile_object(palette);
    std::printf("in the load\n");
    std::fflush(stdout);
    set_color_conversion(COLORCONV_TOTAL | COLORCONV_KEEP_TRANS);
    DATAFILE* data = load_datafile(path);
    if (data) unload_datafile(data);
    std::exit(0);
}

// --- The parent ---------------------------------------------------------------------

struct Options {
    long cases = 300;
    std::uint64_t seed = 1;
    int jobs = 0;
    long only = -1;
    bool bare = false;
    std::vector<std::string> files;
};

// The verdicts are also keys of the closing table, and main compares one with "ran", so a reworded
// verdict has to be changed there too.
struct Outcome {
    bool failed = false;
    std::string verdict;  // "ran", "refused at the palette", "refused as game data", or why it failed
    std::string out, err;
};

std::string signalName(int sig) {
    // This signal comes from the alarm that launch sets, so it is told as a hang and not as a
    // crash.
    if (sig == SIGALRM) return "hung for more than " + std::to_string(CHILD_SECONDS) + " s";
    return "killed by signal " + std::to_string(sig) + " (" + strsignal(sig) + ")";
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The report's text is searched as well as the status, because the undefined behaviour sanitizer
// can print a "runtime error:" line and let the program go on to exit 0.
bool sanitizerSpoke(const std::string& err) {
    return err.find("Sanitizer") != std::string::npos || err.find("runtime error:") != std::string::npos;
}

// The order of the tests matters. An exit status means something only when no signal ended the
// child, and a sanitizer report has to be seen before status 0 or 1 is taken as a good end.
Outcome judge(int status, const std::string& out, const std::string& err) {
    Outcome o;
    o.out = out;
    o.err = err;
    if (WIFSIGNALED(status)) {
        o.failed = true;
        o.verdict = signalName(WTERMSIG(status));
    } else if (sanitizerSpoke(err) || WEXITSTATUS(status) == SANITIZER_STATUS) {
        o.failed = true;
        o.verdict = "sanitizer report (status " + std::to_string(WEXITSTATUS(status)) + ")";
    } else if (WEXITSTATUS(status) == 0) {
        o.verdict = "ran";
    } else if (WEXITSTATUS(status) == 1 && startsWith(out, PAL_FAILURE) && out.size() > std::strlen(PAL_FAILURE) + 1) {
        // Both refusals ask for at least two characters after the heading, so a heading with
        // nothing but a line feed behind it falls through to the failures.
        o.verdict = "refused at the palette";
    } else if (WEXITSTATUS(status) == 1 && startsWith(out, DATA_FAILURE) && out.size() > std::strlen(DATA_FAILURE) + 1) {
        o.verdict = "refused as game data";
    } else {
        o.failed = true;
        o.verdict = "status " + std::to_string(WEXITSTATUS(status)) + " with the message \"" + out + "\"";
    }
    return o;
}

// What the bare library did, and whether a walk had refused the file first.
Outcome judgeBare(int status, const std::string& out, const std::string& err, const std::string& path) {
    Outcome o;
    o.out = out;
    o.err = err;
    // The bare child exits 0 even when the library turns the file down, so any other status counts
    // as a crash, the child's own early exits included.
    const bool crashed = WIFSIGNALED(status) || WEXITSTATUS(status) != 0 || sanitizerSpoke(err);
    // Gives the rest of the line after head. It is empty when the child did not print that line or
    // printed nothing after the head.
    auto line = [&](const char* head) {
        const std::size_t at = out.find(head);
        if (at == std::string::npos) return std::string();
        const std::size_t from = at + std::strlen(head);
        return out.substr(from, out.find('\n', from) - from);
    };
    const std::string lookup = line("lookup: "), walk = line("walk: ");
    if (!crashed) {
        o.verdict = "loaded or failed cleanly";
        return o;
    }
    // The second marker is printed only once the lookup has come back, so finding it means that
    // the crash happened in the load. Each loader is then held against its own walk.
    const bool inLoad = out.find("in the load\n") != std::string::npos;
    const std::string& stopper = inLoad ? walk : lookup;
    // An empty reason means that the walk found nothing wrong, and the game would have handed this
    // file to the library. With a reason, the crash is only counted, under the rule that stopped
    // it.
    if (stopper.empty()) {
        o.failed = true;
        o.verdict = std::string("the library crashed in the ") + (inLoad ? "load" : "lookup") + " of a file its walk passes";
        return o;
    }
    // Numbers, names and the file's own name vary from case to case; the rule that
    // stopped it does not.
    std::string reason = stopper;
    // The path goes first, while it can still be found: it contains the slot's number, which the
    // loop below would turn into '#'.
    for (std::size_t at; (at = reason.find(path)) != std::string::npos;) reason.replace(at, path.size(), "the file");
    std::string rule;
    bool inName = false;
    for (std::size_t i = 0; i < reason.size(); ++i) {
        const char c = reason[i];
        // Text in brackets is dropped together with the space before it, and digits become '#'. A
        // reason such as "object 12 (SHIP) has 300 bytes" becomes "object ## has ### bytes", and
        // squeezing the runs leaves "object # has # bytes".
        if (c == '(') {
            inName = true;
            if (!rule.empty() && rule.back() == ' ') rule.pop_back();
        }
        if (!inName) rule += (c >= '0' && c <= '9') ? '#' : c;
        if (c == ')') inName = false;
    }
    std::string squeezed;
    for (char c : rule) {
        if (!(c == '#' && !squeezed.empty() && squeezed.back() == '#')) squeezed += c;
    }
    o.verdict = std::string(inLoad ? "load" : "lookup") + " crash stopped by: " + squeezed;
    return o;
}

std::string slurp(const std::string& path) {
    const Bytes b = readFile(path);
    return std::string(b.begin(), b.end());
}

// Text with fewer line feeds than asked for comes back whole.
std::string firstLines(const std::string& text, int lines) {
    std::size_t at = 0;
    for (int i = 0; i < lines && at != std::string::npos; ++i) at = text.find('\n', at + 1);
    return at == std::string::npos ? text : text.substr(0, at + 1) + "...\n";
}

// A place for one child at a time; a pid of 0 means that it is free. Its three files are used
// again by the next case, so they have to be read before the slot is given new work.
struct Slot {
    pid_t pid = 0;
    long index = 0;
    Case c;
    std::string dat, out, err;
};

pid_t launch(Slot& slot, bool bare) {
    // fork copies unwritten output too. Without these flushes the child would write the parent's
    // text into its own output file, and the message would no longer start as judge expects.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    // The parent leaves here, with -1 if the fork failed. The child goes on below and does not
    // come back, as both functions it can end in exit.
    if (pid != 0) return pid;
    const int out = open(slot.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(slot.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // _exit skips the exit handlers and buffers inherited from the parent. Status 4 counts as a
    // failure in either mode.
    if (out < 0 || err < 0) _exit(4);
    // The descriptors themselves are replaced, so text from the library and the sanitizers lands
    // in the files as well.
    dup2(out, 1);
    dup2(err, 2);
    alarm(CHILD_SECONDS);
    if (bare) loadBare(slot.dat.c_str());
    playCase(slot.dat.c_str());
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves i on to the value it returns, so the main loop does not take that value for a file
        // name.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--cases") o.cases = std::atol(value());
        else if (a == "--seed") o.seed = std::strtoull(value(), nullptr, 10);
        else if (a == "--jobs") o.jobs = std::atoi(value());
        else if (a == "--case") o.only = std::atol(value());
        else if (a == "--bare") o.bare = true;
        else o.files.push_back(a);
    }
    if (o.files.empty()) {
        std::fprintf(stderr, "usage: %s [--cases N] [--seed S] [--jobs J] [--case K] [--bare] FILE...\n", argv[0]);
        std::exit(2);
    }
    // sysconf can answer -1 when the number is not known; the lower limit of 1 still gives one
    // slot.
    if (o.jobs <= 0) o.jobs = static_cast<int>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parse(argc, argv);
    std::vector<Seed> seeds;
    for (const std::string& f : options.files) seeds.push_back(loadSeed(f));
    const auto boundaries = allBoundaries(seeds);

    char dirTemplate[] = "/tmp/vorlanth-fuzz-XXXXXX";
    const char* tmp = mkdtemp(dirTemplate);
    if (!tmp) {
        std::perror("mkdtemp");
        return 2;
    }
    const std::string dir = tmp;

    // Files beyond the limits, from the first plain file given.
    std::size_t plainSeed = seeds.size();
    // A plainSeed equal to the number of seeds means that none is found yet, and it also stops the
    // loop at the first match. With only packed files it stays so, and no files beyond the limits
    // are made.
    for (std::size_t s = 0; s < seeds.size() && plainSeed == seeds.size(); ++s) {
        if (!seeds[s].layout.fields.empty()) plainSeed = s;
    }
    std::vector<OversizedCase> oversized;
    if (plainSeed < seeds.size()) oversized = oversizedCases(seeds[plainSeed].bytes);

    // The work: each file as it is, the files beyond the limits, then the cases.
    struct Job {
        long index;  // -1 - seed number for the unchanged files, OVERSIZED - k for the others
        Case c;
    };
    // Splits the negative numbers in two: -1 is the first file unchanged, and -1002 is entry 2 of
    // oversized. The two ranges stay apart as long as fewer than 1000 files are given.
    constexpr long OVERSIZED = -1000;
    std::vector<long> order;
    // A single case runs without the unchanged files and without those beyond the limits.
    if (options.only >= 0) {
        order.push_back(options.only);
    } else {
        for (long s = 0; s < static_cast<long>(seeds.size()); ++s) order.push_back(-1 - s);
        for (long k = 0; k < static_cast<long>(oversized.size()); ++k) {
            // The number comes from the place in oversized, not from the place in the order, so
            // leaving out the heavy ones does not shift the others.
            if (!(options.bare && oversized[static_cast<std::size_t>(k)].heavy)) order.push_back(OVERSIZED - k);
        }
        for (long i = 0; i < options.cases; ++i) order.push_back(i);
    }
    auto oversizedOf = [&](long index) -> const OversizedCase* {
        // The pointer leads into oversized, which must not grow or shrink once the jobs have
        // started.
        return index <= OVERSIZED ? &oversized[static_cast<std::size_t>(OVERSIZED - index)] : nullptr;
    };
    auto makeJob = [&](long index) {
        if (const OversizedCase* o = oversizedOf(index)) {
            return Job{index, Case{plainSeed, "beyond a limit", o->description, o->bytes}};
        }
        if (index < 0) {
            const std::size_t s = static_cast<std::size_t>(-1 - index);
            return Job{index, Case{s, "unchanged", "as it is", seeds[s].bytes}};
        }
        return Job{index, makeCase(seeds, boundaries, options.seed, index)};
    };

    const auto started = std::chrono::steady_clock::now();
    std::vector<Slot> slots(static_cast<std::size_t>(options.jobs));
    for (std::size_t i = 0; i < slots.size(); ++i) {
        slots[i].dat = dir + "/slot" + std::to_string(i) + ".dat";
        slots[i].out = dir + "/slot" + std::to_string(i) + ".out";
        slots[i].err = dir + "/slot" + std::to_string(i) + ".err";
    }
    // next counts the jobs handed out, and running counts the children not yet waited for; the
    // work is done when the first reaches the end and the second is back at 0.
    std::size_t next = 0, running = 0;
    long failures = 0;
    std::map<std::string, long> verdicts;
    std::map<std::string, std::map<std::string, long>> byKind;

    while (next < order.size() || running > 0) {
        for (Slot& slot : slots) {
            if (slot.pid != 0 || next >= order.size()) continue;
            // A damaged file is made only when a slot is free for it, so a long run holds no more
            // than one per slot in memory.
            Job job = makeJob(order[next++]);
            slot.index = job.index;
            slot.c = std::move(job.c);
            if (!writeFile(slot.dat, slot.c.bytes)) {
                std::fprintf(stderr, "cannot write %s\n", slot.dat.c_str());
                return 2;
            }
            slot.pid = launch(slot, options.bare);
            if (slot.pid < 0) {
                std::perror("fork");
                return 2;
            }
            ++running;
        }
        int status = 0;
        // Waits for whichever child ends first. When this is reached, either all slots are busy or
        // no work is left to hand out, so waiting holds nothing up.
        const pid_t done = waitpid(-1, &status, 0);
        if (done < 0) {
            if (errno == EINTR) continue;
            std::perror("waitpid");
            return 2;
        }
        for (Slot& slot : slots) {
            if (slot.pid != done) continue;
            // The slot counts as free from here, but it is filled again only in the next round of
            // the outer loop, after its output has been read and judged.
            slot.pid = 0;
            --running;
            Outcome o = options.bare ? judgeBare(status, slurp(slot.out), slurp(slot.err), slot.dat) : judge(status, slurp(slot.out), slurp(slot.err));
            const OversizedCase* limit = oversizedOf(slot.index);
            // Being refused is not enough for a file beyond a limit: the output has to contain the
            // text expected for that limit. A file that ran, or was refused for some other reason,
            // fails here.
            if (limit && !options.bare && !o.failed && o.out.find(limit->refusal) == std::string::npos) {
                o.failed = true;
                o.verdict = "not refused for what is beyond the limit (" + o.verdict + ")";
            }
            if (limit) slot.c.description = limit->description;
            const bool unchanged = slot.index < 0 && !limit;
            const std::string& seedName = seeds[slot.c.seedIndex].name;
            // An unchanged file has to run, so even a proper refusal counts against it. Bare mode
            // leaves this out, as its verdicts have other words.
            const bool failed = o.failed || (unchanged && !options.bare && o.verdict != "ran");
            if (failed) {
                ++failures;
                std::printf("FAILED %s %s: %s: %s\n", unchanged ? "file" : ("case " + std::to_string(slot.index)).c_str(), seedName.c_str(),
                            slot.c.description.c_str(), o.verdict.c_str());
                std::printf("%s%s", firstLines(o.out, 6).c_str(), firstLines(o.err, 40).c_str());
                // Only the drawn cases can be asked for again by number, since --case takes
                // numbers from 0.
                if (!unchanged && !limit) {
                    std::printf("  again: --seed %llu --case %ld %s\n", static_cast<unsigned long long>(options.seed), slot.index,
                                "with the same files");
                }
            } else if (!unchanged) {
                // The tables count what passed: failures are listed one by one above, and the
                // unchanged files are not counted at all.
                ++verdicts[o.verdict];
                ++byKind[slot.c.kind][o.verdict];
            }
            if (options.only >= 0) {
                std::printf("case %ld, %s, %s: %s\n%s", slot.index, seedName.c_str(), slot.c.description.c_str(), o.verdict.c_str(), o.out.c_str());
                const std::string kept = "fuzz-case-" + std::to_string(slot.index) + ".dat";
                // Written to the current folder, because the temporary one is cleared below.
                writeFile(kept, slot.c.bytes);
                std::printf("damaged file kept as %s\n", kept.c_str());
            }
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    for (Slot& slot : slots) {
        // With more slots than jobs some of these files were not made, and removing them just
        // fails. The folder has to be empty before rmdir can take it away.
        std::remove(slot.dat.c_str());
        std::remove(slot.out.c_str());
        std::remove(slot.err.c_str());
    }
    rmdir(dir.c_str());

    if (options.only < 0) {
        std::printf("%ld cases from seed %llu over %zu files (%zu boundaries), %d at a time, in %.1f s:\n", options.cases,
                    static_cast<unsigned long long>(options.seed), seeds.size(), boundaries.size(), options.jobs, seconds);
        for (const auto& [verdict, n] : verdicts) std::printf("  %6ld %s\n", n, verdict.c_str());
        if (!options.bare) {
            std::printf("by damage:\n");
            for (const auto& [kind, counts] : byKind) {
                std::printf("  %-24s", kind.c_str());
                for (const auto& [verdict, n] : counts) std::printf("  %ld %s", n, verdict.c_str());
                std::printf("\n");
            }
        }
        std::printf("%ld failed\n", failures);
    }
    // Status 1 means that a case failed; trouble of the run's own, such as bad arguments or a
    // failed fork, has already ended it with 2.
    return failures == 0 ? 0 : 1;
}
