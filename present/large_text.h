#pragma once
// Large, clear text of the library's own font: each of its pixels drawn as a square of
// factor x factor, over a shadow that keeps it readable on any background.

#include <string>

struct BITMAP;

/// The height in pixels of a line drawn with factor.
int largeTextHeight(int factor);

/// The width in pixels of text drawn with factor.
int largeTextWidth(const std::string& text, int factor);

/// Draws text onto bitmap in colour, centred on centreX with its top at y, each pixel
/// of the font enlarged factor times (1 or more), over a copy in shadow moved down and
/// right by a pixel of the font. Nothing for empty text.
void drawLargeText(BITMAP* bitmap, const std::string& text, int centreX, int y, int factor, int colour, int shadow);
