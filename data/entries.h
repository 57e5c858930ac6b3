#pragma once
// The data file's entries that the game reads, once it is loaded. The file is loaded
// once and never unloaded, so these pointers stay valid until the process ends; nothing
// else owns or frees what they point to.

struct BITMAP;
struct SAMPLE;

extern BITMAP* hudStrip1;        ///< rung of player 1's integrity ladder (entry 2)
extern BITMAP* hudStrip2;        ///< rung of player 2's integrity ladder (entry 3)
extern SAMPLE* impactSample;     ///< entry 4
extern SAMPLE* thrustSample;     ///< entry 5
extern BITMAP* explosionSprite;  ///< entry 6
extern BITMAP* rockSprite;       ///< entry 9, rocks and shots
extern BITMAP* shipSprite1;      ///< entry 10, the ship of owner 1
extern BITMAP* shipSprite2;      ///< entry 11, any other ship
extern SAMPLE* shotSample;       ///< entry 12
