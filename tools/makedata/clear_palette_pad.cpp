// Sets the fourth byte of every palette colour in a data file to zero.
//
// Usage: vorlanth_clear_palette_pad FILE.dat
//
// `dat` stores each colour as red, green, blue and a pad byte it never sets, so
// without this two builds of the same sources differ in a few bytes. The file must
// be uncompressed (dat -c0); it is rewritten in place.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kHeader = 12;  // magic, then the object count
constexpr std::size_t kChunk = 12;   // a property's or an object's header

[[noreturn]] void die(const std::string &path, const std::string &what) {
  std::fprintf(stderr, "clear_palette_pad: %s: %s\n", path.c_str(), what.c_str());
  std::exit(1);
}

std::uint32_t big_endian(const std::vector<unsigned char> &d, std::size_t at) {
  return (std::uint32_t(d[at]) << 24) | (std::uint32_t(d[at + 1]) << 16) |
         (std::uint32_t(d[at + 2]) << 8) | std::uint32_t(d[at + 3]);
}

bool is(const std::vector<unsigned char> &d, std::size_t at, const char *tag) {
  return std::memcmp(&d[at], tag, 4) == 0;
}

std::vector<unsigned char> read_all(const std::string &path) {
  std::FILE *f = std::fopen(path.c_str(), "rb");
  if (!f) die(path, "cannot open");
  std::vector<unsigned char> d;
  unsigned char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) d.insert(d.end(), buf, buf + n);
  const bool bad = std::ferror(f);
  std::fclose(f);
  if (bad) die(path, "cannot read");
  return d;
}

// Zeroes the pad bytes of each top-level palette; returns how many palettes it met.
int clear_pads(std::vector<unsigned char> &d, const std::string &path) {
  if (d.size() < kHeader || std::memcmp(d.data(), "slh.ALL.", 8) != 0)
    die(path, "not an uncompressed data file");
  const std::uint32_t count = big_endian(d, 8);
  std::size_t at = kHeader;
  int palettes = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    // Properties first, then the object itself.
    for (;;) {
      if (d.size() - at < kChunk) die(path, "cut short in object " + std::to_string(i));
      // A property is "prop", its type and its size; an object its type, its stored
      // size and its unpacked size, the same here.
      const bool property = is(d, at, "prop");
      const std::size_t size = big_endian(d, at + (property ? 8 : 4));
      const std::size_t body = at + kChunk;
      if (d.size() - body < size) die(path, "cut short in object " + std::to_string(i));
      if (!property && is(d, at, "PAL ")) {
        if (size % 4 != 0) die(path, "palette of " + std::to_string(size) + " bytes");
        for (std::size_t k = 3; k < size; k += 4) d[body + k] = 0;
        ++palettes;
      }
      at = body + size;
      if (!property) break;
    }
  }
  if (at != d.size()) die(path, "bytes after the last object");
  return palettes;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE.dat\n", argv[0]);
    return 2;
  }
  const std::string path = argv[1];
  std::vector<unsigned char> d = read_all(path);
  if (clear_pads(d, path) == 0) die(path, "no palette");
  std::FILE *f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(d.data(), 1, d.size(), f) != d.size() || std::fclose(f) != 0)
    die(path, "cannot write");
  return 0;
}
