/*
 * Wraps Allegro's global key array; a code must lie from 0 to below KEY_MAX.
 */
#include "entities/keys.h"

#include <allegro.h>

bool keyHeld(int code) { return key[code] != 0; }

void setKeyHeld(int code, bool down) { key[code] = down ? 1 : 0; }

void releaseAllKeys() {
    for (int code = 0; code < KEY_MAX; ++code) key[code] = 0;
}
