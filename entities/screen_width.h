#pragma once
// The width of the screen the picture is shown on, which the starfield reads. In the
// game's 800 x 600 window that is the screen mode's own width. Without a graphics driver
// the library would say 0, and an enlarged window or the whole screen would say more
// than the picture holds: there the width of the game's window is declared instead, so
// that every way of showing a match computes what the game computes in its window.

/// The declared width when one is set, else the screen mode's width (SCREEN_W); 0
/// without a graphics driver and nothing declared.
int screenWidth();

/// Width to report whatever the screen mode is; 0 takes the declaration back.
void declareScreenWidth(int width);
