/*
 * Defines the shared back buffer pointer, null until a bitmap is assigned.
 */
#include "shell/globals.h"

BITMAP* backBuffer = nullptr;
