// Where each colour family lives in Game_palette.  Shared by the asset
// generator and the checker so both agree on the layout.
#pragma once

namespace pal {

constexpr int kMask = 0;  // transparent in every 8-bit sprite
constexpr int kBlack = 1;
constexpr int kGreyFirst = 2;
constexpr int kGreyCount = 32;  // black..white, for the starfield's grey levels
constexpr int kRed = kGreyFirst + kGreyCount;
constexpr int kGreen = kRed + 1;
constexpr int kBlue = kRed + 2;
constexpr int kWhite = kRed + 3;
constexpr int kGaugeA = kRed + 4;
constexpr int kGaugeB = kRed + 5;

constexpr int kRampLen = 16;
constexpr int kBlueFirst = kGaugeB + 1;  // player 1
constexpr int kRedFirst = kBlueFirst + kRampLen;  // player 2
constexpr int kFireFirst = kRedFirst + kRampLen;
constexpr int kRockFirst = kFireFirst + kRampLen;
constexpr int kGlassLen = 8;
constexpr int kGlassFirst = kRockFirst + kRampLen;
constexpr int kMetalLen = 8;
constexpr int kMetalFirst = kGlassFirst + kGlassLen;
constexpr int kCubeFirst = kMetalFirst + kMetalLen;
constexpr int kCubeSide = 5;

static_assert(kCubeFirst + kCubeSide * kCubeSide * kCubeSide <= 256,
              "palette layout overflows 256 entries");

}  // namespace pal
