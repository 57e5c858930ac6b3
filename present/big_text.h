#pragma once
// Text in the library's own 8 x 8 font, enlarged a whole number of times, with a dark
// shadow below and to the right so that it stays readable over the stars and the
// match. The picture is 800 x 600 before any enlargement of the window, so text drawn
// here grows with the window like everything else.

#include <string>

struct BITMAP;

/// Where x stands in the text.
enum class TextAlign { Left, Centre, Right };

/// Width in pixels of text at scale.
int bigTextWidth(const std::string& text, int scale);

/// Draws text onto target with its top at y and x as align says, each of the font's
/// pixels a square of scale pixels, in colour over a black shadow.
void drawBigText(BITMAP* target, const std::string& text, int x, int y, int scale, int colour, TextAlign align);
