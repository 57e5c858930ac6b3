# make              build the game, its data file, its tools and its tests
# make run          install what is missing, build, and start the game
# make test         install what is missing, build, and run every test, then the unit
#                   tests, golden replays, short soak, fuzz, network and fair-play
#                   cases once more under AddressSanitizer and UndefinedBehaviorSanitizer
# make bench        run the benchmark and write its results
# make arena        play the computer's levels against every opponent and write the
#                   results (ARENA_JOBS matches at once, 8 unless given)
# make soak-long    a million frames of random play, sanitized
# make fuzz-full    the full set of damaged data files, sanitized
# make install      install under PREFIX (default /usr/local); make uninstall removes it
# make package      build the Debian package build/vorlanth_VERSION_ARCH.deb
BUILD := build
ASAN_BUILD := build-asan
PREFIX ?= /usr/local
JOBS := $(shell nproc 2>/dev/null || echo 2)
ARENA_JOBS ?= 8
SANITIZER_ENV := ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=0 \
                 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

.PHONY: all deps configure run test test-fast asan bench arena soak-long fuzz-full install uninstall package clean

# Configures folder $(1), with the CMake options $(2), unless a configure there has
# finished: a folder left by a failed or interrupted configure is configured again,
# and one that never got its build files loses the cache that failure left.
define configure_in
@if [ ! -f $(1)/.configured ] || [ ! -f $(1)/Makefile ]; then \
	  rm -f $(1)/.configured; \
	  [ -f $(1)/Makefile ] || rm -f $(1)/CMakeCache.txt; \
	  cmake -S . -B $(1) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(2) && touch $(1)/.configured; \
	fi
endef

all: configure
	cmake --build $(BUILD) -j $(JOBS)

# Names any Debian package that is missing before the configure fails for want of it.
configure:
	@./tools/install-deps.sh --check || true
	$(call configure_in,$(BUILD),)

deps:
	@./tools/install-deps.sh

# Started in the build folder, the game finds the data file it was built with.
run: deps all
	cd $(BUILD) && ./vorlanth

test: deps all asan
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS) -L 'unit|golden|soak|fuzz|net|arena'

# Everything once, without the sanitized pass.
test-fast: deps all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

asan:
	$(call configure_in,$(ASAN_BUILD),-DVORLANTH_SANITIZE=ON)
	cmake --build $(ASAN_BUILD) -j $(JOBS)

bench: deps all
	cmake --build $(BUILD) --target bench

arena: deps all
	python3 tools/arena/run_arena.py --build $(BUILD) --scripts tools/arena/scripts --out $(BUILD)/arena \
	  --jobs $(ARENA_JOBS)

soak-long: deps asan
	$(SANITIZER_ENV) cmake --build $(ASAN_BUILD) --target soak_long

fuzz-full: deps asan
	$(SANITIZER_ENV) cmake --build $(ASAN_BUILD) --target fuzz_full

install: all
	cmake --install $(BUILD) --prefix $(PREFIX)

uninstall:
	@test -f $(BUILD)/install_manifest.txt || { echo "nothing installed from $(BUILD)"; exit 1; }
	xargs -d '\n' rm -f < $(BUILD)/install_manifest.txt
	rm -f $(BUILD)/install_manifest.txt

# In a tree of its own (build/deb) for the prefix /usr, with Debian's build flags.
package: deps
	./tools/install/build_deb.sh . $(BUILD) $(JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
