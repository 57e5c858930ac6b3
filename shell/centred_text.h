#pragma once
// A line of text alone in the middle of a frame's window, for what the player waits on
// before a network match shows its first frame.

#include <string>

#include "shell/frame.h"

/// Clears output's window to black and prints text, white, in its middle; shows the
/// window's enlargement where there is one.
void showCentredText(const FrameOutput& output, const std::string& text);
