#pragma once
// A match the menu starts, and the menu's watching of the last one: each from the
// opening position in the window the menu shows, back to the menu when it ends.

#include <string>

#include "shell/frame.h"
#include "shell/game_options.h"
#include "shell/pad_reader.h"

class LibrarySound;

/// Plays the match options describe (one the menu made: no --watch, no --record) in
/// output, recorded into the recordings folder (unrecorded, with one line on standard
/// error, where that folder cannot be written). A match off the network pauses and
/// resumes with P. Returns what the menu shows of it: its result, or why it could not
/// be played or went no further.
std::string playMenuMatch(const GameOptions& options, ShownMatch& shown, LibrarySound& sound,
                          const FrameOutput& output, PadReader& pads);

/// Watches the newest recording as --watch does (Space pauses, Right steps, Escape
/// ends it). Returns what the menu shows afterwards: empty, or why there was nothing
/// to watch.
std::string watchLastMatch(const GameOptions& options, ShownMatch& shown, const FrameOutput& output);
