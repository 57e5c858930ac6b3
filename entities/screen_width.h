#pragma once
// The width of the current screen mode, which the starfield reads. Without a graphics
// driver the library would say 0; the replay tool declares the game's window instead,
// so that a headless match computes what the game computes in its window.

/// Width of the screen mode in pixels (SCREEN_W), or the declared headless width.
int screenWidth();

/// Width to report while no graphics driver is active.
void setHeadlessScreenWidth(int width);
