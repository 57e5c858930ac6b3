#!/bin/sh
# Builds the Debian package BUILD/vorlanth_VERSION_ARCH.deb from the sources in SOURCE,
# in a tree of its own (BUILD/deb) configured for the prefix /usr with Debian's build
# flags (hardening included). Only the installed programs and files are built there:
# without CMAKE_SKIP_INSTALL_ALL_DEPENDENCY, cpack would first build every test too.
#
#   build_deb.sh SOURCE BUILD [JOBS]
set -eu
src=$(cd "$1" && pwd)
mkdir -p "$2"
build=$(cd "$2" && pwd)
jobs=${3:-4}
tree=$build/deb

# dpkg-buildflags maps the folder it runs in to "." in the debugging information.
cd "$src"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cmake -S "$src" -B "$tree" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $cppflags" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $cppflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build "$tree" -j "$jobs" --target vorlanth vorlanth-replay vorlanth_datafile vorlanth_install_docs

rm -f "$tree"/vorlanth_*.deb "$build"/vorlanth_*.deb
(cd "$tree" && cpack -G DEB >/dev/null)
cp "$tree"/vorlanth_*.deb "$build"/
ls "$build"/vorlanth_*.deb
