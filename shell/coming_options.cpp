#include "shell/coming_options.h"

#include "shell/command_line.h"

std::string comingOptionError(const char* program, const MatchOptions& options) {
    const MatchOptions plain;
    const char* option = options.host                              ? "--host"
                         : options.joining()                       ? "--join"
                         : options.port != plain.port              ? "--port"
                         : options.inputDelay != plain.inputDelay  ? "--input-delay"
                                                                   : nullptr;
    return option ? optionError(program, option, "is not available yet") : std::string();
}
