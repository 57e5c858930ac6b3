#pragma once
// Program-wide state the game's design names for the shell: the back buffer and the
// debug flag. (The data file's entries are data/'s, the world is world/'s.)

struct BITMAP;

/// The 640 x 480 picture that every frame is composed in.
extern BITMAP* backBuffer;
/// True while the debug overlay is shown; flipped by Backspace.
extern bool debugOverlay;
