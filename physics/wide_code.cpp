#include "physics/wide_code.h"

#include <cstdlib>
#include <cstring>

bool wideCodeAllowed() {
    static const bool allowed = [] {
        const char* cpu = std::getenv("VORLANTH_CPU");
        return !(cpu && std::strcmp(cpu, "baseline") == 0);
    }();
    return allowed;
}
