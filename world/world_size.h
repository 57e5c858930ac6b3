#pragma once
// The playing area: a closed rectangle of world units that positions wrap around.

constexpr int WORLD_WIDTH = 640;   ///< world units
constexpr int WORLD_HEIGHT = 480;  ///< world units
