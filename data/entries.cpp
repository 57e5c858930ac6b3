/*
 * Defines the shared entry pointers, null until loadGameData has checked the file and fills them.
 */
#include "data/entries.h"

BITMAP* hudStrip1 = nullptr;
BITMAP* hudStrip2 = nullptr;
SAMPLE* impactSample = nullptr;
SAMPLE* thrustSample = nullptr;
BITMAP* explosionSprite = nullptr;
BITMAP* rockSprite = nullptr;
BITMAP* shipSprite1 = nullptr;
BITMAP* shipSprite2 = nullptr;
SAMPLE* shotSample = nullptr;
