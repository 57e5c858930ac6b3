# The Debian package, made by CPack's DEB generator from the install rules. Build it
# with `make package` (tools/install/build_deb.sh): that configures a tree of its own
# for the prefix /usr with Debian's build flags, so the folders the programs were built
# for are the ones the package puts them in.

set(VORLANTH_MAINTAINER "vorlanth developers <vorlanth@example.org>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorlanth)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the vorlanth developers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The install rules see the real prefix, so the desktop entry names /usr/games/vorlanth.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VORLANTH_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "two-player space duel for one shared keyboard
Two ships and a big drifting rock share a closed, wrapping field. Shots are
small rocks; every contact between ships and rocks is an elastic collision
weighted by mass that also sets the bodies spinning and costs them
integrity. The camera widens to show the whole field while both ships fly.
Both players share one keyboard.

The package also holds vorlanth-replay, which plays a match from a written
key script without a window and prints the state of every frame.")

include(CPack)
