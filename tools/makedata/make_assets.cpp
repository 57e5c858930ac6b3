// Draws every picture and synthesises every sound of vorlanth.dat.
//
// Usage: vorlanth_make_assets OUTDIR
//
// Writes 8-bit BMPs (all sharing one palette, index 0 = mask), a palette
// swatch BMP from which `dat` grabs Game_palette, 16-bit mono WAVs and three
// tiny filler blobs for the slots the game skips, each under the name the
// entry layout gives it, and the layout itself (layout.txt: one line per entry,
// in index order, "TYPE FILE [NAME]", the `dat` type to grab it as) for
// assemble.cmake.  Everything is deterministic: same binary, same bytes.

#include "data/entry_layout.h"
#include "data/palette_layout.h"

#include <allegro.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

std::string g_outdir;

std::string out_path(const char *name) { return g_outdir + "/" + name; }

[[noreturn]] void die(const std::string &what) {
  std::fprintf(stderr, "make_assets: %s\n", what.c_str());
  std::exit(1);
}

// Small fixed-seed generator so noise, rock lumps and sparks never change
// between builds or platforms.
class Lcg {
 public:
  explicit Lcg(std::uint32_t seed) : s_(seed) {}
  std::uint32_t next() {
    s_ = s_ * 1664525u + 1013904223u;
    return s_;
  }
  double unit() { return (next() >> 8) * (1.0 / 16777216.0); }  // [0, 1)
  double signed_unit() { return unit() * 2.0 - 1.0; }           // [-1, 1)

 private:
  std::uint32_t s_;
};

// ---------------------------------------------------------------- palette

PALETTE g_pal;

void set6(int i, int r, int g, int b) {
  g_pal[i].r = static_cast<unsigned char>(r);
  g_pal[i].g = static_cast<unsigned char>(g);
  g_pal[i].b = static_cast<unsigned char>(b);
  g_pal[i].filler = 0;
}

struct Rgb6 {
  int r, g, b;
};

// Ramp through a list of key colours, evenly spaced.
void ramp(int first, int count, std::initializer_list<Rgb6> keys) {
  std::vector<Rgb6> k(keys);
  for (int i = 0; i < count; ++i) {
    double t = count == 1 ? 0.0 : double(i) / (count - 1) * (k.size() - 1);
    int a = std::min(int(t), int(k.size()) - 2);
    double f = t - a;
    auto mix = [&](int x, int y) { return int(std::lround(x + (y - x) * f)); };
    set6(first + i, mix(k[a].r, k[a + 1].r), mix(k[a].g, k[a + 1].g),
         mix(k[a].b, k[a + 1].b));
  }
}

void build_palette() {
  using namespace pal;
  for (int i = 0; i < PAL_SIZE; ++i) set6(i, 0, 0, 0);
  // Index 0 is the mask; keep it black so a cleared 8-bit buffer looks black.
  set6(kMask, 0, 0, 0);
  set6(kBlack, 0, 0, 0);
  for (int i = 0; i < kGreyCount; ++i) {
    int v = int(std::lround(i * 63.0 / (kGreyCount - 1)));
    set6(kGreyFirst + i, v, v, v);
  }
  set6(kRed, 63, 0, 0);
  set6(kGreen, 0, 63, 0);
  set6(kBlue, 0, 0, 63);
  set6(kWhite, 63, 63, 63);
  // makecol8 looks colours up as (c >> 2), so store the gauge colours that way
  // to give 8-bit desktops an exact match.
  set6(kGaugeA, 97 >> 2, 207 >> 2, 207 >> 2);
  set6(kGaugeB, 97 >> 2, 255 >> 2, 190 >> 2);

  ramp(kBlueFirst, kRampLen, {{2, 3, 12}, {8, 16, 40}, {22, 38, 63}, {50, 58, 63}});
  ramp(kRedFirst, kRampLen, {{12, 2, 2}, {38, 6, 4}, {63, 24, 12}, {63, 46, 38}});
  ramp(kFireFirst, kRampLen, {{18, 2, 0}, {48, 8, 0}, {63, 32, 0}, {63, 56, 10}, {63, 63, 50}});
  ramp(kRockFirst, kRampLen, {{8, 6, 4}, {22, 18, 13}, {36, 32, 26}, {52, 49, 42}});
  ramp(kGlassFirst, kGlassLen, {{2, 10, 14}, {10, 34, 44}, {48, 62, 63}});
  ramp(kMetalFirst, kMetalLen, {{8, 9, 12}, {26, 28, 32}, {50, 52, 56}});

  // A coarse colour cube fills the rest so makecol finds a near match for
  // whatever colour the game asks for on an 8-bit desktop.
  int i = kCubeFirst;
  for (int r = 0; r < kCubeSide; ++r)
    for (int g = 0; g < kCubeSide; ++g)
      for (int b = 0; b < kCubeSide; ++b)
        set6(i++, r * 63 / (kCubeSide - 1), g * 63 / (kCubeSide - 1),
             b * 63 / (kCubeSide - 1));
  // Leftovers: a green ramp toward the gauge hues.
  ramp(i, PAL_SIZE - i, {{2, 10, 6}, {12, 40, 30}, {40, 63, 52}});
}

// ---------------------------------------------------------------- drawing

int ramp_index(int first, int len, double v) {
  v = std::clamp(v, 0.0, 1.0);
  return first + std::min(len - 1, int(v * len));
}

bool inside(BITMAP *m, int x, int y) {
  if (x < 0 || y < 0 || x >= m->w || y >= m->h) return false;
  return getpixel(m, x, y) != 0;
}

// Distance from each shape pixel to the nearest pixel outside the shape,
// capped; gives a rounded, bulging hull when mapped to a ramp.
double depth(BITMAP *m, int x, int y, int cap) {
  double best = cap;
  for (int dy = -cap; dy <= cap; ++dy)
    for (int dx = -cap; dx <= cap; ++dx)
      if (!inside(m, x + dx, y + dy)) best = std::min(best, std::hypot(dx, dy));
  return best;
}

// Paints every pixel where `shape` is set with a shade from the ramp: dark
// rim, bright core, and a light from the upper left.
void shade_shape(BITMAP *dst, BITMAP *shape, int first, int len, double base,
                 double bulge, int cap) {
  for (int y = 0; y < shape->h; ++y)
    for (int x = 0; x < shape->w; ++x) {
      if (!inside(shape, x, y)) continue;
      double d = depth(shape, x, y, cap);
      double v = base + bulge * (d - 1.0) / cap;
      if (!inside(shape, x - 1, y - 1)) v += 0.22;  // lit edge
      if (!inside(shape, x + 1, y + 1)) v -= 0.18;  // shadowed edge
      if (d <= 1.0) v -= 0.12;                      // outline
      putpixel(dst, x, y, ramp_index(first, len, v));
    }
}

BITMAP *new_bitmap(int w, int h) {
  BITMAP *b = create_bitmap_ex(8, w, h);
  if (!b) die("out of memory");
  clear_to_color(b, pal::kMask);
  return b;
}

void save(const char *name, BITMAP *b) {
  if (save_bitmap(out_path(name).c_str(), b, g_pal) != 0)
    die(std::string("cannot write ") + name);
}

// One rung of a player's integrity ladder; the top row is what the HUD blits,
// the lower rows are the bevel under it.
void draw_rung(const char *name, int first) {
  BITMAP *b = new_bitmap(RUNG_WIDTH, 3);
  const double rows[3] = {0.78, 0.55, 0.30};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < RUNG_WIDTH; ++x) {
      double v = rows[y];
      if (x == 0 || x == 13) v -= 0.25;
      if (y == 0 && (x == 1 || x == 12)) v -= 0.1;
      putpixel(b, x, y, ramp_index(first, pal::kRampLen, v));
    }
  save(name, b);
  destroy_bitmap(b);
}

void poly(BITMAP *b, std::initializer_list<int> xy, int color) {
  std::vector<int> pts(xy);
  polygon(b, int(pts.size() / 2), pts.data(), color);
}

// Engine nozzle at the stern, glowing at its mouth.
void nozzle(BITMAP *b, int x0, int y0, int x1, int y1) {
  using namespace pal;
  rectfill(b, x0, y0, x1, y1, kMetalFirst + 2);
  hline(b, x0, y0, x1, kMetalFirst + 5);
  hline(b, x0, y1, x1, kMetalFirst + 1);
  vline(b, x0, y0 + 1, y1 - 1, kFireFirst + 12);
  if (y1 - y0 >= 3) vline(b, x0, y0 + 1 + (y1 - y0) / 3, y1 - 1 - (y1 - y0) / 3, kFireFirst + 15);
}

void cockpit(BITMAP *b, int cx, int cy, int rx, int ry) {
  using namespace pal;
  ellipsefill(b, cx, cy, rx, ry, kGlassFirst + 1);
  ellipsefill(b, cx + 1, cy, rx - 1, std::max(1, ry - 1), kGlassFirst + 3);
  ellipse(b, cx, cy, rx, ry, kMetalFirst + 1);
  putpixel(b, cx + 1, cy - ry + 1, kGlassFirst + 7);
  putpixel(b, cx + 2, cy - ry + 1, kGlassFirst + 6);
}

constexpr int kShipW = 32, kShipH = 24;

// Player 1: a blue swept-wing dart, nose at the right edge.
void draw_ship1(const char *name) {
  using namespace pal;
  // Swept wings, symmetric about y = 11.5; shaded darker than the hull so
  // the fuselage reads as raised.
  BITMAP *wings = new_bitmap(kShipW, kShipH);
  poly(wings, {22, 9, 6, 0, 3, 0, 7, 9}, 1);
  poly(wings, {22, 14, 6, 23, 3, 23, 7, 14}, 1);
  BITMAP *hull = new_bitmap(kShipW, kShipH);
  poly(hull, {31, 11, 31, 12, 22, 15, 6, 15, 3, 13, 3, 10, 6, 8, 22, 8}, 1);
  BITMAP *b = new_bitmap(kShipW, kShipH);
  shade_shape(b, wings, kBlueFirst, kRampLen, 0.22, 0.45, 3);
  shade_shape(b, hull, kBlueFirst, kRampLen, 0.42, 0.6, 4);
  destroy_bitmap(wings);
  destroy_bitmap(hull);
  // Panel lines and wing-tip lights.
  line(b, 18, 9, 8, 3, kBlueFirst + 3);
  line(b, 18, 14, 8, 20, kBlueFirst + 3);
  putpixel(b, 4, 0, kRed);
  putpixel(b, 4, 23, kGreen);
  nozzle(b, 0, 9, 3, 10);
  nozzle(b, 0, 13, 3, 14);
  cockpit(b, 21, 11, 4, 2);
  save(name, b);
  destroy_bitmap(b);
}

// Player 2: a red twin-pronged claw around a round pod, one big engine.
void draw_ship2(const char *name) {
  using namespace pal;
  BITMAP *shape = new_bitmap(kShipW, kShipH);
  circlefill(shape, 12, 11, 7, 1);
  circlefill(shape, 12, 12, 7, 1);
  // Prongs reach forward from the pod's flanks and taper to points.
  poly(shape, {9, 2, 22, 2, 31, 5, 22, 7, 12, 8}, 1);
  poly(shape, {9, 21, 22, 21, 31, 18, 22, 16, 12, 15}, 1);
  BITMAP *b = new_bitmap(kShipW, kShipH);
  shade_shape(b, shape, kRedFirst, kRampLen, 0.32, 0.65, 4);
  // Ribs along the prongs.
  for (int x = 14; x <= 24; x += 5) {
    putpixel(b, x, 4, kRedFirst + 3);
    putpixel(b, x, 19, kRedFirst + 3);
  }
  putpixel(b, 30, 5, kGaugeB);
  putpixel(b, 30, 18, kGaugeB);
  nozzle(b, 2, 9, 5, 14);
  cockpit(b, 15, 11, 3, 3);
  cockpit(b, 15, 12, 3, 3);
  save(name, b);
  destroy_bitmap(b);
  destroy_bitmap(shape);
}

// A lumpy asteroid of radius 7 centred in a 15x15 cell.
void draw_rock(const char *name) {
  using namespace pal;
  constexpr int kSize = 15, kC = 7;
  constexpr double kR = 7.0;
  Lcg rng(0x5eed0cc7u);
  BITMAP *shape = new_bitmap(kSize, kSize);
  constexpr int kLumps = 14;
  int pts[kLumps * 2];
  for (int i = 0; i < kLumps; ++i) {
    double a = 2 * kPi * (i + 0.25 * rng.signed_unit()) / kLumps;
    // Every other lump reaches the full radius so the outline stays radius 7
    // all round; the ones between dent it.
    double r = (i % 2 == 0) ? kR - 0.4 * rng.unit() : kR - 0.6 - 1.2 * rng.unit();
    pts[2 * i] = kC + int(std::lround(r * std::cos(a)));
    pts[2 * i + 1] = kC + int(std::lround(r * std::sin(a)));
  }
  polygon(shape, kLumps, pts, 1);
  BITMAP *b = new_bitmap(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      if (!inside(shape, x, y)) continue;
      double dx = (x - kC) / kR, dy = (y - kC) / kR;
      double nz = std::sqrt(std::max(0.0, 1.0 - dx * dx - dy * dy));
      // Sphere lit from the upper left, roughened by grain.
      double lit = 0.12 + 0.85 * std::max(0.0, (-dx * 0.55 - dy * 0.55 + nz * 0.63));
      lit += 0.12 * rng.signed_unit();
      if (!inside(shape, x + 1, y + 1)) lit -= 0.2;
      putpixel(b, x, y, ramp_index(kRockFirst, kRampLen, lit));
    }
  // Craters: a dark pit with a bright lip on its lower right.
  const int craters[][2] = {{4, 5}, {8, 8}, {9, 3}, {4, 10}};
  for (auto &c : craters) {
    rectfill(b, c[0], c[1], c[0] + 1, c[1] + 1, kRockFirst + 2);
    putpixel(b, c[0], c[1], kRockFirst + 1);
    putpixel(b, c[0] + 2, c[1] + 1, kRockFirst + 12);
    putpixel(b, c[0] + 1, c[1] + 2, kRockFirst + 12);
  }
  // Keep everything outside the lumpy outline transparent.
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if (!inside(shape, x, y)) putpixel(b, x, y, kMask);
  save(name, b);
  destroy_bitmap(b);
  destroy_bitmap(shape);
}

// Fireball inside a shock ring of radius 12, centred in a 25x25 cell.
void draw_explosion(const char *name) {
  using namespace pal;
  constexpr int kSize = 25, kC = 12;
  Lcg rng(0xb00b1e5u);
  BITMAP *b = new_bitmap(kSize, kSize);
  double phase[3];
  for (double &p : phase) p = 2 * kPi * rng.unit();
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      double dx = x - kC, dy = y - kC;
      double d = std::hypot(dx, dy);
      double a = std::atan2(dy, dx);
      // Ragged edge made of flame tongues.
      double edge = 8.6 + 1.1 * std::sin(5 * a + phase[0]) +
                    0.8 * std::sin(9 * a + phase[1]) + 0.5 * std::sin(13 * a + phase[2]);
      if (d > edge) continue;
      double heat = 1.0 - d / edge;
      heat = 0.2 + 0.95 * heat + 0.1 * rng.signed_unit();
      putpixel(b, x, y, ramp_index(kFireFirst, kRampLen, heat));
    }
  // Sparks flung out between the fireball and the ring.
  for (int i = 0; i < 14; ++i) {
    double a = 2 * kPi * rng.unit();
    double r = 9.0 + 2.0 * rng.unit();
    putpixel(b, kC + int(std::lround(r * std::cos(a))),
             kC + int(std::lround(r * std::sin(a))), kFireFirst + 13 + int(rng.unit() * 3));
  }
  circle(b, kC, kC, 12, kFireFirst + 9);
  circle(b, kC, kC, 11, kFireFirst + 5);
  save(name, b);
  destroy_bitmap(b);
}

// All 256 colours, one per pixel; `dat -t PAL` grabs the palette from it.
void draw_palette_swatch(const char *name) {
  BITMAP *b = create_bitmap_ex(8, 16, 16);
  if (!b) die("out of memory");
  for (int i = 0; i < PAL_SIZE; ++i) putpixel(b, i % 16, i / 16, i);
  save(name, b);
  destroy_bitmap(b);
}

// ---------------------------------------------------------------- sounds

constexpr int kRate = 22050;

void write_le(std::FILE *f, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) std::fputc(int((v >> (8 * i)) & 0xff), f);
}

// Scales the wave to the given peak and writes it as 16-bit signed mono PCM.
void save_wav(const char *name, std::vector<double> w, double peak) {
  double m = 0;
  for (double s : w) m = std::max(m, std::fabs(s));
  if (m <= 0) die(std::string("silent sound ") + name);
  std::FILE *f = std::fopen(out_path(name).c_str(), "wb");
  if (!f) die(std::string("cannot write ") + name);
  std::uint32_t data_bytes = std::uint32_t(w.size() * 2);
  std::fputs("RIFF", f);
  write_le(f, 36 + data_bytes, 4);
  std::fputs("WAVEfmt ", f);
  write_le(f, 16, 4);
  write_le(f, 1, 2);  // PCM
  write_le(f, 1, 2);  // mono
  write_le(f, kRate, 4);
  write_le(f, kRate * 2, 4);
  write_le(f, 2, 2);
  write_le(f, 16, 2);
  std::fputs("data", f);
  write_le(f, data_bytes, 4);
  for (double s : w) {
    long v = std::lround(s / m * peak * 32767.0);
    write_le(f, std::uint32_t(std::int16_t(std::clamp(v, -32767L, 32767L))) & 0xffff, 2);
  }
  if (std::fclose(f) != 0) die(std::string("cannot write ") + name);
}

// Short sharp zap: a buzzy tone diving from high to low.
std::vector<double> synth_shot() {
  const int n = int(kRate * 0.15);
  std::vector<double> w(n);
  Lcg rng(0x2a9u);
  double ph = 0;
  for (int i = 0; i < n; ++i) {
    double t = double(i) / kRate, u = double(i) / n;
    double f = 2400.0 * std::pow(320.0 / 2400.0, u);
    ph += 2 * kPi * f / kRate;
    double tone = std::tanh(2.5 * std::sin(ph)) + 0.3 * std::sin(2 * ph);
    double env = std::min(1.0, t / 0.002) * std::pow(1.0 - u, 1.6);
    double hiss = (u < 0.15) ? 0.35 * (1.0 - u / 0.15) * rng.signed_unit() : 0.0;
    w[i] = env * (tone + hiss);
  }
  return w;
}

// Heavy thud with a crunch: a falling low boom under a burst of dark noise.
std::vector<double> synth_impact() {
  const int n = int(kRate * 0.35);
  std::vector<double> w(n);
  Lcg rng(0x1a9ac7u);
  double ph = 0, lp1 = 0, lp2 = 0, crunch = 0;
  for (int i = 0; i < n; ++i) {
    double t = double(i) / kRate;
    double f = 45.0 + 75.0 * std::exp(-t / 0.06);
    ph += 2 * kPi * f / kRate;
    double boom = std::sin(ph) * std::exp(-t / 0.12);
    double white = rng.signed_unit();
    lp1 += 0.18 * (white - lp1);  // ~700 Hz body of the noise
    lp2 += 0.5 * (white - lp2);   // brighter grit
    // Grit comes in clumps so it crackles rather than hisses.
    if (i % 96 == 0) crunch = rng.unit() < 0.55 ? 1.0 : 0.25;
    double noise = 1.6 * lp1 * std::exp(-t / 0.09) + 0.45 * lp2 * crunch * std::exp(-t / 0.04);
    double attack = std::min(1.0, t / 0.001);
    double tail = std::min(1.0, (0.35 - t) / 0.03);
    w[i] = attack * std::max(0.0, tail) * (1.1 * boom + noise);
  }
  return w;
}

// About a second of low engine rumble: heavily filtered noise with a slow
// throb, faded in and out so it sits well when voices overlap.
std::vector<double> synth_thrust() {
  const int n = kRate;
  std::vector<double> w(n);
  Lcg rng(0x7457u);
  double a = 0, b = 0, c = 0;
  for (int i = 0; i < n; ++i) {
    double t = double(i) / kRate;
    double white = rng.signed_unit();
    a += 0.06 * (white - a);  // ~220 Hz
    b += 0.06 * (a - b);
    c += 0.3 * (white - c);   // a little hiss of the exhaust on top
    double throb = 1.0 + 0.25 * std::sin(2 * kPi * 7.0 * t);
    double in = std::min(1.0, t / 0.12), out = std::min(1.0, (1.0 - t) / 0.3);
    double fade = 0.5 - 0.5 * std::cos(kPi * std::min(in, out));
    w[i] = fade * (throb * 6.0 * b + 0.12 * c);
  }
  return w;
}

// ---------------------------------------------------------------- fillers

void write_text(const char *name, const char *text) {
  std::FILE *f = std::fopen(out_path(name).c_str(), "wb");
  if (!f || std::fputs(text, f) < 0 || std::fclose(f) != 0)
    die(std::string("cannot write ") + name);
}

// The file the generator writes for an entry.
const char *asset(int index) { return DATA_ENTRIES[index].asset; }

// `dat`'s type to grab each kind of entry as.
const char *grab_type(EntryKind kind) {
  switch (kind) {
    case EntryKind::Palette: return "PAL";
    case EntryKind::Filler: return "DATA";
    case EntryKind::Bitmap: return "BMP";
    case EntryKind::Sample: return "SAMP";
  }
  return "DATA";
}

void write_layout() {
  std::string text;
  for (const DataEntry &e : DATA_ENTRIES) {
    text += std::string(grab_type(e.kind)) + " " + e.asset;
    if (e.kind == EntryKind::Palette) text += std::string(" ") + PALETTE_NAME;
    text += "\n";
  }
  write_text("layout.txt", text.c_str());
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
    return 2;
  }
  g_outdir = argv[1];
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) die("cannot start Allegro");
  set_color_depth(8);
  build_palette();
  select_palette(g_pal);

  for (const DataEntry &e : DATA_ENTRIES) {
    if (e.kind == EntryKind::Palette) draw_palette_swatch(e.asset);
    if (e.kind == EntryKind::Filler) write_text(e.asset, "vorlanth\n");
  }
  draw_rung(asset(ENTRY_HUD_STRIP1), pal::kBlueFirst);
  draw_rung(asset(ENTRY_HUD_STRIP2), pal::kRedFirst);
  draw_explosion(asset(ENTRY_EXPLOSION_SPRITE));
  draw_rock(asset(ENTRY_ROCK_SPRITE));
  draw_ship1(asset(ENTRY_SHIP_SPRITE1));
  draw_ship2(asset(ENTRY_SHIP_SPRITE2));

  save_wav(asset(ENTRY_IMPACT_SAMPLE), synth_impact(), 0.9);
  save_wav(asset(ENTRY_THRUST_SAMPLE), synth_thrust(), 0.7);
  save_wav(asset(ENTRY_SHOT_SAMPLE), synth_shot(), 0.8);

  write_layout();
  return 0;
}
END_OF_MAIN()
