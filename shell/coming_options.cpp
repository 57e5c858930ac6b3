/*
 * Finds computer-player options by comparison with a default-constructed MatchOptions; --cpu is
 * tested first, so it alone is named when both are set.
 */
#include "shell/coming_options.h"

#include "shell/command_line.h"

std::string comingOptionError(const char* program, const MatchOptions& options) {
    const MatchOptions plain;
    const char* option = !options.cpu.empty()                ? "--cpu"
                         : options.cpuSeed != plain.cpuSeed  ? "--cpu-seed"
                                                             : nullptr;
    return option ? optionError(program, option, "is not available yet") : std::string();
}
