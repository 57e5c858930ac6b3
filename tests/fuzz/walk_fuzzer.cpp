// libFuzzer target for the datafile walk. An input whose first byte is even is a whole
// file; one whose first byte is odd is the data of a single object (its type picked by
// the second byte) inside an otherwise sound file. Whatever the walk lets through is
// loaded by the library's own loaders, from the walked bytes and from the file, so a
// hole in the walk shows as a crash or an AddressSanitizer report in the library.

#include <allegro.h>

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/datafile_load.h"
#include "data/datafile_read.h"

namespace {

std::string path;

void putLong(std::vector<unsigned char>& b, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<unsigned char>(v >> s));
}

// "slh." "ALL.", then the game palette and the object.
std::vector<unsigned char> wrapObject(std::int32_t type, const unsigned char* data, std::size_t size) {
    std::vector<unsigned char> b;
    putLong(b, 0x736C682E);
    putLong(b, DAT_MAGIC);
    putLong(b, 2);
    const std::string name = "Game_palette";
    putLong(b, DAT_PROPERTY);
    putLong(b, DAT_NAME);
    putLong(b, static_cast<std::uint32_t>(name.size()));
    b.insert(b.end(), name.begin(), name.end());
    putLong(b, DAT_PALETTE);
    putLong(b, 1024);
    putLong(b, 1024);
    for (int i = 0; i < 1024; ++i) b.push_back(static_cast<unsigned char>(i % 64));
    putLong(b, static_cast<std::uint32_t>(type));
    putLong(b, static_cast<std::uint32_t>(size));
    putLong(b, static_cast<std::uint32_t>(size));
    b.insert(b.end(), data, data + size);
    return b;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) std::abort();
    set_color_depth(32);
    set_color_conversion(COLORCONV_TOTAL | COLORCONV_KEEP_TRANS);
    char name[] = "/tmp/vorlanth-walk-fuzz-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) std::abort();
    close(fd);
    path = name;
    std::atexit([] { std::remove(path.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::int32_t types[] = {DAT_BITMAP, DAT_C_SPRITE, DAT_XC_SPRITE, DAT_RLE_SPRITE, DAT_SAMPLE,
                                         DAT_MIDI,   DAT_FONT,     DAT_FILE,      DAT_PALETTE,    DAT_DATA};
    std::vector<unsigned char> file;
    if (size >= 2 && (data[0] & 1)) {
        file = wrapObject(types[data[1] % (sizeof types / sizeof types[0])], data + 2, size - 2);
    } else {
        file.assign(data, data + size);
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);

    // What the walk passes is loaded, from its bytes as the game does and by the
    // library from the file: neither may crash or fail.
    const DataFileRead read = readDataFile(path.c_str(), "Game_palette");
    if (read.damage.empty()) {
        std::string why;
        DATAFILE* ours = loadDataObjects(read.contents.objects, why);
        if (!ours) std::abort();  // the walk promised a load
        unload_datafile(ours);
        DATAFILE* loaded = load_datafile(path.c_str());
        if (!loaded) std::abort();
        unload_datafile(loaded);
    }
    return 0;
}
