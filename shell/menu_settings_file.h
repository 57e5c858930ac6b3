#pragma once
// The menu's settings as a file of "key = value" lines (blue, red, rounds, network,
// address, window), read at start-up and written whenever a match is started and at
// quit. Nothing about the file is ever fatal: a missing file gives the defaults, a line
// that cannot be read is skipped with a word, and a write goes to a temporary file that
// is renamed over the old one, so the file is never half-written.

#include <string>
#include <vector>

#include "shell/menu_lines.h"

/// Reads the lines of text over settings (which hold the defaults, or what the caller
/// starts from). Blank lines and lines starting with '#' are passed over; every other
/// line that is not a known key with a good value is skipped, with one message for it
/// in problems ("line 3: ...").
void readSettingsText(const std::string& text, MenuSettings& settings, std::vector<std::string>& problems);

/// The file's text for settings: every key, one line each.
std::string settingsText(const MenuSettings& settings);

/// Reads the file at path over settings; a missing file leaves them as they are. Each
/// thing worth saying (a line skipped, a file that cannot be read) is one line in
/// problems, naming the path.
void loadSettings(const std::string& path, MenuSettings& settings, std::vector<std::string>& problems);

/// Writes settings to path through a temporary file beside it, renamed over it once
/// complete; the folder is made when missing. False with error set when it could not
/// be written, the old file then left as it was.
bool saveSettings(const std::string& path, const MenuSettings& settings, std::string& error);
