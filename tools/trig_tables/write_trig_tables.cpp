// Writes physics/trig_tables_data.cpp: the quick path's tables as MPFR makes them, each
// double as a hexadecimal literal, which C++ reads back to the same bits.
//
//     vorlanth-write-trig-tables FILE

#include <cstdio>

#include "physics/trig_tables.h"

namespace {

// Without a precision, %a prints as many digits as the exact value needs: 3.0 may read 0x1.8p+1.
// The caller's end closes the entry.
void pair(std::FILE* out, DoubleDouble d, const char* end) { std::fprintf(out, "{%a, %a}%s", d.hi, d.lo, end); }

// The values are written as positional initialisers, so their order and braces must follow the
// members of SinTable and AtanTable; a change to either struct needs the same change here.
void write(std::FILE* out) {
    const SinTable s = makeSinTable();
    const AtanTable a = makeAtanTable();
    std::fprintf(out,
                 "// Written by tools/trig_tables from MPFR at 200 bits: not to be edited. The unit\n"
                 "// tests make every value afresh and compare the bits.\n\n"
                 "#include \"physics/trig_tables.h\"\n\n"
                 "const SinTable SIN_TABLE = {\n    {\n");
    // Both ends of the range are written, so there are QUARTER_STEPS + 1 rows; the arctangent rows
    // below run likewise to ATAN_STEPS inclusive.
    for (int n = 0; n <= QUARTER_STEPS; ++n) {
        const SinEntry& e = s.s[n];
        std::fprintf(out, "        {%a, %a, %a, %a},\n", e.hi, e.lo, e.hiHigh, e.hiLow);
    }
    std::fprintf(out, "    },\n    %a,\n    %a,\n    %a,\n    %a,\n    %a,\n};\n\n", s.step1, s.step2, s.step3,
                 s.step4, s.stepsPerRadian);
    std::fprintf(out, "const AtanTable ATAN_TABLE = {\n    {\n");
    for (int j = 0; j <= ATAN_STEPS; ++j) {
        std::fprintf(out, "        ");
        pair(out, a.a[j], ",\n");
    }
    std::fprintf(out, "    },\n    {\n");
    for (const DoubleDouble& d : a.offset) {
        std::fprintf(out, "        ");
        pair(out, d, ",\n");
    }
    std::fprintf(out, "    },\n    {%a, %a, %a, %a},\n};\n", a.offsetSign[0], a.offsetSign[1], a.offsetSign[2],
                 a.offsetSign[3]);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vorlanth-write-trig-tables FILE\n");
        // Wrong usage exits with 2, a file that fails to open or close with 1.
        return 2;
    }
    // Opening for writing empties an existing file before the tables are computed.
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    write(out);
    // Buffered text may reach the disk only on closing, so a full disk can first show here.
    if (std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
