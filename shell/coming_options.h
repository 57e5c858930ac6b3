#pragma once
// The computer players are read from the command line already, but not built yet:
// asking for them is refused in one line rather than ignored.

#include <string>

#include "shell/match_options.h"

/// For the first of --cpu and --cpu-seed that options hold (one left at its default
/// value changes nothing and passes), the line
/// "PROGRAM: OPTION: is not available yet (see PROGRAM --help)"; empty when none.
std::string comingOptionError(const char* program, const MatchOptions& options);
