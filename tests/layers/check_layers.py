#!/usr/bin/env python3
"""The layers of the game's code look only down.

    check_layers.py SOURCE_DIR

Scans every #include of every source file in the game's folders and checks it
against the table below: a folder includes only itself and the folders under it;
physics/ includes only the C++ standard library, the compiler's own vector
operations (part of every x86 compiler, not a library) and GNU MPFR, which rounds its
sin, cos and atan2 where the quick path cannot; physics/ and world/ never
include the Allegro library. Then checks that no two units (a header and its source, such
as world/world.h and world/world.cpp) include each other, directly or round a
circle. Prints every breach and exits 1 when there is one.
"""

import os
import re
import sys

# What each folder may include of the game's folders, itself included. cpu/ and net/
# stand beside present/, cpu/ on entities/ and net/ on world/; match/ stands on
# present/ and net/.
BELOW = {
    "physics": {"physics"},
    "world": {"physics", "world"},
    "entities": {"physics", "world", "entities"},
    "data": {"data"},
    "present": {"physics", "world", "entities", "data", "present"},
    "cpu": {"physics", "world", "entities", "cpu"},
    "net": {"physics", "world", "net"},
}
BELOW["match"] = BELOW["present"] | BELOW["net"] | {"match"}
BELOW["shell"] = set().union(*BELOW.values()) | {"shell"}

WITHOUT_LIBRARY = {"physics", "world"}
STANDARD_ONLY = {"physics"}

STANDARD_HEADERS = set("""
algorithm any array atomic bit bitset cassert cctype cerrno cfenv cfloat charconv chrono cinttypes
climits clocale cmath codecvt complex condition_variable csetjmp csignal cstdarg cstddef cstdint
cstdio cstdlib cstring ctime cuchar cwchar cwctype deque exception execution filesystem forward_list
fstream functional future initializer_list iomanip ios iosfwd iostream istream iterator limits list
locale map memory memory_resource mutex new numeric optional ostream queue random ratio regex
scoped_allocator set shared_mutex sstream stack stdexcept streambuf string string_view system_error
thread tuple type_traits typeindex typeinfo unordered_map unordered_set utility valarray variant
vector
""".split())

# The compiler's own SSE2 and AVX operations: part of the compiler, not a library.
COMPILER_HEADERS = {"emmintrin.h", "immintrin.h"}
# The one library physics/ uses: MPFR, for correctly rounded sin, cos and atan2.
PHYSICS_LIBRARY_HEADERS = {"mpfr.h"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def sources(root):
    for folder in sorted(BELOW):
        path = os.path.join(root, folder)
        if not os.path.isdir(path):
            continue
        for name in sorted(os.listdir(path)):
            if name.endswith((".h", ".cpp")):
                yield folder, os.path.join(folder, name)


def unit(path):
    return os.path.splitext(path)[0]


def circles(edges):
    """Strongly connected groups of more than one unit (Tarjan)."""
    index, low, stack, on, groups = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in edges.get(v, ()):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for v in sorted(edges):
        if v not in index:
            visit(v)
    return groups


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = sys.argv[1]
    problems = []
    edges = {}
    files = 0
    for folder, path in sources(root):
        files += 1
        with open(os.path.join(root, path)) as f:
            lines = f.readlines()
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            bracket, target = match.groups()
            where = "%s:%d: #include %s%s%s" % (path, number, bracket, target, ">" if bracket == "<" else '"')
            if bracket == "<":
                if folder in WITHOUT_LIBRARY and target.startswith("allegro"):
                    problems.append(where + ": %s/ does not use the library" % folder)
                elif folder in STANDARD_ONLY and target not in STANDARD_HEADERS | COMPILER_HEADERS | PHYSICS_LIBRARY_HEADERS:
                    problems.append(where + ": %s/ uses the standard library and MPFR only" % folder)
                continue
            top = target.split("/")[0] if "/" in target else None
            if top is None:
                problems.append(where + ": name the folder")
                continue
            if top not in BELOW[folder]:
                problems.append(where + ": %s/ may include only %s" % (folder, ", ".join(sorted(BELOW[folder]))))
            if unit(target) != unit(path):
                edges.setdefault(unit(path), set()).add(unit(target))
    for group in circles(edges):
        problems.append("a circle of includes: " + " -> ".join(group))
    if files == 0:
        problems.append("no source files under %s" % root)
    for problem in problems:
        print(problem)
    if problems:
        return 1
    print("layers: %d files, every include looks down, no circles" % files)
    return 0


if __name__ == "__main__":
    sys.exit(main())
