/*
 * Any value other than exactly "baseline", or none, allows wide code.
 */
#include "physics/wide_code.h"

#include <cstdlib>
#include <cstring>

bool wideCodeAllowed() {
    const char* cpu = std::getenv("VORLANTH_CPU");
    return !(cpu && std::strcmp(cpu, "baseline") == 0);
}
