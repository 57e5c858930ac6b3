// Checks a freshly assembled vorlanth.dat the way the game will use it, so a
// broken data file fails the build instead of the first match.
//
// Usage: vorlanth_check_data FILE.dat
//
// Loads the file twice: once raw (8-bit, no conversion) to check the stored
// layout, and once converted to 32 bits with the game's own colour
// conversion flags to check masks and colours survive the trip.

#include <allegro.h>

#include "data/entry_layout.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int g_failures = 0;

void fail(const std::string &what) {
  std::fprintf(stderr, "check_data: %s\n", what.c_str());
  ++g_failures;
}

bool expect(bool ok, const std::string &what) {
  if (!ok) fail(what);
  return ok;
}

std::string idx(int i) { return "entry " + std::to_string(i); }

// The layout is the game's own (data/entry_layout.h).
constexpr int kEntries = DATA_ENTRY_COUNT;

int count_entries(const DATAFILE *d) {
  int n = 0;
  while (d[n].type != DAT_END) ++n;
  return n;
}

BITMAP *bmp(DATAFILE *d, int i) { return static_cast<BITMAP *>(d[i].dat); }
SAMPLE *spl(DATAFILE *d, int i) { return static_cast<SAMPLE *>(d[i].dat); }

bool is_mask(BITMAP *b, int x, int y) { return getpixel(b, x, y) == bitmap_mask_color(b); }

// ------------------------------------------------------------ stored layout

void check_layout(DATAFILE *d) {
  int n = count_entries(d);
  if (!expect(n >= kEntries, "only " + std::to_string(n) + " entries, need " +
                                 std::to_string(kEntries)))
    return;
  for (const DataEntry &e : DATA_ENTRIES) {
    if (e.kind == EntryKind::Bitmap)
      expect(d[e.index].type == DAT_BITMAP, idx(e.index) + " (" + e.use + ") is not a bitmap");
    if (e.kind == EntryKind::Sample)
      expect(d[e.index].type == DAT_SAMPLE, idx(e.index) + " (" + e.use + ") is not a sample");
  }
}

// Sprites are stored in 8 bits against Game_palette; anything else would be
// converted with the wrong palette on load.
void check_depths(DATAFILE *d) {
  for (const DataEntry &e : DATA_ENTRIES)
    if (e.kind == EntryKind::Bitmap && d[e.index].type == DAT_BITMAP)
      expect(bitmap_color_depth(bmp(d, e.index)) == 8, idx(e.index) + " is not 8-bit");
}

// Largest distance from the cell centre to any opaque pixel centre.
double opaque_radius(BITMAP *b) {
  double cx = (b->w - 1) / 2.0, cy = (b->h - 1) / 2.0, r = -1;
  for (int y = 0; y < b->h; ++y)
    for (int x = 0; x < b->w; ++x)
      if (!is_mask(b, x, y)) r = std::max(r, std::hypot(x - cx, y - cy));
  return r;
}

bool corners_masked(BITMAP *b) {
  return is_mask(b, 0, 0) && is_mask(b, b->w - 1, 0) && is_mask(b, 0, b->h - 1) &&
         is_mask(b, b->w - 1, b->h - 1);
}

// Round sprites are scaled by radius / nominal, so their drawn outline must
// reach the nominal radius and not beyond.
void check_round(DATAFILE *d, int i, const char *what, double radius) {
  if (d[i].type != DAT_BITMAP) return;
  BITMAP *b = bmp(d, i);
  int lo = int(2 * radius), hi = int(2 * radius) + 1;
  if (!expect(b->w >= lo && b->w <= hi && b->h == b->w,
              std::string(what) + " is " + std::to_string(b->w) + "x" + std::to_string(b->h)))
    return;
  expect(corners_masked(b), std::string(what) + " corners are not transparent");
  double r = opaque_radius(b);
  expect(r >= radius - 0.75 && r <= radius + 0.75,
         std::string(what) + " outline radius " + std::to_string(r) + ", want " +
             std::to_string(radius));
}

// The HUD blits the top RUNG_WIDTH pixels of a rung strip; a hole in them
// would show as a gap in the ladder.
void check_rung(DATAFILE *d, int i) {
  if (d[i].type != DAT_BITMAP) return;
  BITMAP *b = bmp(d, i);
  if (!expect(b->w >= RUNG_WIDTH && b->h >= 1,
              idx(i) + " rung strip smaller than " + std::to_string(RUNG_WIDTH) + "x1"))
    return;
  for (int x = 0; x < RUNG_WIDTH; ++x)
    if (!expect(!is_mask(b, x, 0), idx(i) + " rung top row has a transparent pixel")) return;
}

// A ship drawn facing +x is mirror-symmetric top to bottom.  (Which end is
// the bow is checked on the converted sprite, by its engine glow.)
void check_ship(DATAFILE *d, int i) {
  if (d[i].type != DAT_BITMAP) return;
  BITMAP *b = bmp(d, i);
  if (!expect(b->w >= 16 && b->w <= 40 && b->h >= 16 && b->h <= 40,
              idx(i) + " ship is " + std::to_string(b->w) + "x" + std::to_string(b->h)))
    return;
  expect(corners_masked(b), idx(i) + " ship background is not transparent");
  int opaque = 0, mirrored = 0;
  for (int y = 0; y < b->h; ++y)
    for (int x = 0; x < b->w; ++x) {
      if (is_mask(b, x, y)) continue;
      ++opaque;
      if (!is_mask(b, x, b->h - 1 - y)) ++mirrored;
    }
  expect(opaque > b->w * b->h / 5, idx(i) + " ship is nearly empty");
  expect(mirrored * 10 >= opaque * 9, idx(i) + " ship is not symmetric about the x axis");
}

void check_ships_differ(DATAFILE *d) {
  const int s1 = ENTRY_SHIP_SPRITE1, s2 = ENTRY_SHIP_SPRITE2;
  if (d[s1].type != DAT_BITMAP || d[s2].type != DAT_BITMAP) return;
  BITMAP *a = bmp(d, s1), *b = bmp(d, s2);
  if (a->w != b->w || a->h != b->h) return;  // different sizes already differ
  int diff = 0;
  for (int y = 0; y < a->h; ++y)
    for (int x = 0; x < a->w; ++x) diff += is_mask(a, x, y) != is_mask(b, x, y);
  expect(diff * 10 >= a->w * a->h, "the two ships have nearly the same outline");
}

// ------------------------------------------------------------ sounds

double seconds(SAMPLE *s) { return double(s->len) / s->freq; }

// Allegro keeps sample data unsigned; return it centred on zero in [-1, 1].
double at(SAMPLE *s, unsigned long i) {
  if (s->bits == 8) return (static_cast<unsigned char *>(s->data)[i] - 128) / 128.0;
  return (static_cast<unsigned short *>(s->data)[i] - 32768) / 32768.0;
}

double rms(SAMPLE *s, unsigned long from, unsigned long to) {
  double sum = 0;
  for (unsigned long i = from; i < to; ++i) sum += at(s, i) * at(s, i);
  return to > from ? std::sqrt(sum / (to - from)) : 0.0;
}

int zero_crossings(SAMPLE *s, unsigned long from, unsigned long to) {
  int n = 0;
  for (unsigned long i = from + 1; i < to; ++i) n += (at(s, i - 1) < 0) != (at(s, i) < 0);
  return n;
}

bool check_sample(DATAFILE *d, int i, const char *what, double min_s, double max_s) {
  if (d[i].type != DAT_SAMPLE) return false;
  SAMPLE *s = spl(d, i);
  bool ok = expect(s->stereo == 0, std::string(what) + " is not mono");
  ok &= expect(s->bits == 8 || s->bits == 16, std::string(what) + " has odd bit depth");
  ok &= expect(s->freq >= 8000 && s->freq <= 48000, std::string(what) + " has odd rate");
  if (!ok) return false;
  ok &= expect(seconds(s) >= min_s && seconds(s) <= max_s,
               std::string(what) + " lasts " + std::to_string(seconds(s)) + " s");
  ok &= expect(rms(s, 0, s->len) > 0.05, std::string(what) + " is nearly silent");
  return ok;
}

void check_sounds(DATAFILE *d) {
  if (check_sample(d, ENTRY_SHOT_SAMPLE, "shot", 0.08, 0.3)) {
    // A descending zap: the pitch in its first third is above its last third.
    SAMPLE *s = spl(d, ENTRY_SHOT_SAMPLE);
    unsigned long third = s->len / 3;
    expect(zero_crossings(s, 0, third) > zero_crossings(s, 2 * third, s->len),
           "shot does not fall in pitch");
  }
  check_sample(d, ENTRY_IMPACT_SAMPLE, "impact", 0.2, 0.6);
  if (check_sample(d, ENTRY_THRUST_SAMPLE, "thrust", 0.7, 1.5)) {
    // Played once per voice, so it must fade at both ends rather than click.
    SAMPLE *s = spl(d, ENTRY_THRUST_SAMPLE);
    unsigned long edge = s->freq / 50, n = s->len;
    double body = rms(s, n / 3, 2 * n / 3);
    expect(rms(s, 0, edge) < body / 3, "thrust starts abruptly");
    expect(rms(s, n - edge, n) < body / 3, "thrust ends abruptly");
    // A rumble, not a hiss: far fewer crossings than the zap per second.
    if (d[ENTRY_SHOT_SAMPLE].type == DAT_SAMPLE) {
      SAMPLE *z = spl(d, ENTRY_SHOT_SAMPLE);
      expect(zero_crossings(s, 0, n) / seconds(s) < zero_crossings(z, 0, z->len) / seconds(z),
             "thrust is brighter than the shot");
    }
  }
}

// ------------------------------------------------------------ palette

int find6(const RGB *p, int r, int g, int b, int from) {
  for (int i = from; i < PAL_SIZE; ++i)
    if (p[i].r == r && p[i].g == g && p[i].b == b) return i;
  return -1;
}

void check_palette(const RGB *p) {
  struct Want {
    int r, g, b;  // 8-bit, as the game passes them to makecol
    const char *name;
  };
  const Want wants[] = {{0, 0, 0, "black"},      {255, 0, 0, "red"},
                        {0, 255, 0, "green"},    {0, 0, 255, "blue"},
                        {255, 255, 255, "white"}, {97, 207, 207, "gauge cyan"},
                        {97, 255, 190, "gauge green"}};
  // Index 0 is the mask, so each colour needs an entry of its own elsewhere.
  for (const Want &w : wants)
    expect(find6(p, w.r >> 2, w.g >> 2, w.b >> 2, 1) > 0,
           std::string("Game_palette lacks ") + w.name);
  std::vector<int> greys;
  for (int i = 1; i < PAL_SIZE; ++i)
    if (p[i].r == p[i].g && p[i].g == p[i].b) greys.push_back(p[i].r);
  // Eight grey levels must each land on a grey close by.
  for (int k = 0; k < 8; ++k) {
    int level = k * 63 / 7, best = 64;
    for (int g : greys) best = std::min(best, std::abs(g - level));
    expect(best <= 2, "Game_palette has no grey near level " + std::to_string(level));
  }
}

// ------------------------------------------------------------ as the game sees it

struct Mean {
  double r = 0, g = 0, b = 0;
};

Mean mean_colour(BITMAP *b) {
  Mean m;
  int n = 0;
  for (int y = 0; y < b->h; ++y)
    for (int x = 0; x < b->w; ++x) {
      int c = getpixel(b, x, y);
      if (c == bitmap_mask_color(b)) continue;
      m.r += getr32(c);
      m.g += getg32(c);
      m.b += getb32(c);
      ++n;
    }
  if (n) m.r /= n, m.g /= n, m.b /= n;
  return m;
}

// Heading 0 is +x, so the engines' yellow-white glow belongs at the left.
void check_exhaust(BITMAP *b, int i) {
  int glow = 0, sum_x = 0;
  for (int y = 0; y < b->h; ++y)
    for (int x = 0; x < b->w; ++x) {
      int c = getpixel(b, x, y);
      if (c == bitmap_mask_color(b)) continue;
      if (getr32(c) >= 200 && getg32(c) >= 200 && getb32(c) <= getg32(c) - 40) {
        ++glow;
        sum_x += x;
      }
    }
  if (!expect(glow > 0, idx(i) + " ship has no engine glow")) return;
  expect(sum_x < glow * b->w / 4, idx(i) + " ship does not point right");
}

void check_converted(const char *path, const RGB *p) {
  set_color_depth(32);
  select_palette(p);
  set_color_conversion(COLORCONV_TOTAL | COLORCONV_KEEP_TRANS);
  DATAFILE *d = load_datafile(path);
  if (!expect(d != nullptr, "cannot load the file converted to 32 bits")) return;
  if (count_entries(d) >= kEntries) {
    const int sprites[] = {ENTRY_EXPLOSION_SPRITE, ENTRY_ROCK_SPRITE, ENTRY_SHIP_SPRITE1,
                           ENTRY_SHIP_SPRITE2};
    for (int i : sprites) {
      if (d[i].type != DAT_BITMAP) continue;
      BITMAP *b = bmp(d, i);
      expect(bitmap_color_depth(b) == 32, idx(i) + " was not converted");
      expect(getpixel(b, 0, 0) == makecol32(255, 0, 255),
             idx(i) + " corner is not magenta after conversion");
    }
    if (d[ENTRY_SHIP_SPRITE1].type == DAT_BITMAP && d[ENTRY_SHIP_SPRITE2].type == DAT_BITMAP) {
      Mean s1 = mean_colour(bmp(d, ENTRY_SHIP_SPRITE1)), s2 = mean_colour(bmp(d, ENTRY_SHIP_SPRITE2));
      expect(s1.b > s1.r + 30 && s2.r > s2.b + 30, "ships are not blue (1) and red (2)");
    }
    for (int i : {ENTRY_SHIP_SPRITE1, ENTRY_SHIP_SPRITE2})
      if (d[i].type == DAT_BITMAP) check_exhaust(bmp(d, i), i);
    if (d[ENTRY_HUD_STRIP1].type == DAT_BITMAP && d[ENTRY_HUD_STRIP2].type == DAT_BITMAP) {
      int c1 = getpixel(bmp(d, ENTRY_HUD_STRIP1), 7, 0), c2 = getpixel(bmp(d, ENTRY_HUD_STRIP2), 7, 0);
      expect(std::abs(getr32(c1) - getr32(c2)) + std::abs(getb32(c1) - getb32(c2)) > 100,
             "the two rungs are not told apart by colour");
    }
    if (d[ENTRY_ROCK_SPRITE].type == DAT_BITMAP) {
      Mean m = mean_colour(bmp(d, ENTRY_ROCK_SPRITE));
      expect(m.r >= m.g && m.g >= m.b && m.r - m.b < 50, "rock is not grey-brown");
    }
    if (d[ENTRY_EXPLOSION_SPRITE].type == DAT_BITMAP) {
      Mean m = mean_colour(bmp(d, ENTRY_EXPLOSION_SPRITE));
      expect(m.r > 180 && m.g > 60 && m.b < m.g, "explosion is not fiery");
    }
  }
  unload_datafile(d);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE.dat\n", argv[0]);
    return 2;
  }
  const char *path = argv[1];
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
    std::fprintf(stderr, "check_data: cannot start Allegro\n");
    return 1;
  }

  // The game finds the palette by name, not by index.
  DATAFILE *pal_obj = load_datafile_object(path, PALETTE_NAME);
  PALETTE p;
  if (expect(pal_obj != nullptr, "no object named Game_palette") &&
      expect(pal_obj->type == DAT_PALETTE, "Game_palette is not a palette")) {
    std::copy_n(static_cast<const RGB *>(pal_obj->dat), PAL_SIZE, p);
    check_palette(p);
  }
  if (pal_obj) unload_datafile_object(pal_obj);

  set_color_depth(8);
  set_color_conversion(COLORCONV_NONE);
  DATAFILE *d = load_datafile(path);
  if (!expect(d != nullptr, std::string("cannot load ") + path)) return 1;
  check_layout(d);
  if (count_entries(d) >= kEntries) {
    check_depths(d);
    check_rung(d, ENTRY_HUD_STRIP1);
    check_rung(d, ENTRY_HUD_STRIP2);
    check_round(d, ENTRY_EXPLOSION_SPRITE, "explosion", 12.0);
    check_round(d, ENTRY_ROCK_SPRITE, "rock", 7.0);
    check_ship(d, ENTRY_SHIP_SPRITE1);
    check_ship(d, ENTRY_SHIP_SPRITE2);
    check_ships_differ(d);
    check_sounds(d);
  }
  unload_datafile(d);

  if (g_failures == 0) check_converted(path, p);

  if (g_failures) {
    std::fprintf(stderr, "check_data: %s: %d problem(s)\n", path, g_failures);
    return 1;
  }
  std::printf("check_data: %s is good\n", path);
  return 0;
}
END_OF_MAIN()
