#pragma once
// Watching a key script in the window: the viewer's keys between the frames.

#include <cstdint>

#include "shell/watch_control.h"
#include "world/input_source.h"

/// Holds the match while the viewer pauses it, looking at keyboard once a retrace;
/// false once the viewer or a stop signal ends it.
bool viewerLetsPlay(WatchControl& viewer, InputSource& keyboard, std::int64_t frame);
