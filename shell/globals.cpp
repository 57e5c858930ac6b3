/*
 * Defines the shell's shared state: no back buffer, overlay off.
 */
#include "shell/globals.h"

BITMAP* backBuffer = nullptr;
bool debugOverlay = false;
