# Where an installation puts things, the way Debian lays out a game: the programs in
# games/, the data file in share/games/vorlanth/. Included before any target, since the
# game's code reads these folders (and the version) from a generated header.
include(GNUInstallDirs)

set(VORLANTH_PROGRAM_DIR games)
set(VORLANTH_DATA_DIR ${CMAKE_INSTALL_DATADIR}/games/vorlanth)
set(VORLANTH_INSTALLED_DATA_DIR ${CMAKE_INSTALL_PREFIX}/${VORLANTH_DATA_DIR})
# The installed programs find the data relative to themselves, so any prefix works.
file(RELATIVE_PATH VORLANTH_DATA_FROM_PROGRAMS /p/${VORLANTH_PROGRAM_DIR} /p/${VORLANTH_DATA_DIR})

configure_file(${CMAKE_CURRENT_LIST_DIR}/build_config.h.in ${CMAKE_BINARY_DIR}/generated/shell/build_config.h @ONLY)
include_directories(${CMAKE_BINARY_DIR}/generated)
