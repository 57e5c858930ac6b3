#pragma once
// Size of the picture the world is composed in, before the one stretch to the window.

constexpr int PICTURE_WIDTH = 640;   ///< back buffer width, pixels
constexpr int PICTURE_HEIGHT = 480;  ///< back buffer height, pixels
constexpr int WINDOW_WIDTH = 800;    ///< the game's window, pixels
constexpr int WINDOW_HEIGHT = 600;   ///< the game's window, pixels
