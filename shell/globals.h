#pragma once
// Program-wide state the game's design names: the back buffer, the data file's entries
// and the debug flag. The data file is loaded once and never unloaded, so these
// pointers stay valid until the process ends.

struct BITMAP;
struct SAMPLE;

/// The 640 x 480 picture that every frame is composed in.
extern BITMAP* backBuffer;
/// True while the debug overlay is shown; flipped by Backspace.
extern bool debugOverlay;

extern BITMAP* hudStrip1;        ///< rung of player 1's integrity ladder (entry 2)
extern BITMAP* hudStrip2;        ///< rung of player 2's integrity ladder (entry 3)
extern SAMPLE* impactSample;     ///< entry 4
extern SAMPLE* thrustSample;     ///< entry 5
extern BITMAP* explosionSprite;  ///< entry 6
extern BITMAP* rockSprite;       ///< entry 9, rocks and shots
extern BITMAP* shipSprite1;      ///< entry 10, the ship of owner 1
extern BITMAP* shipSprite2;      ///< entry 11, any other ship
extern SAMPLE* shotSample;       ///< entry 12
