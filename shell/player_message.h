#pragma once
// What the game tells the player when it cannot start or go on: one text, on standard
// error and in a message box, so a run started from a script says it too.

#include <string>

/// Writes text to standard error after "vorlanth: ", then shows it in a message box
/// (xmessage, as the library does) when there is a display, and waits until the box is
/// closed, or until a stop signal comes (see stop_signals.h), which closes the box.
void tellPlayer(const std::string& text);
