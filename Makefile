# make              build the game, the replay tool and the data file
# make run          install what is missing, build, and start the game
# make test         install what is missing, build everything the tests need, and run
#                   every test (naming each one skipped, and why), then the unit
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
# Runs ctest in folder $(1) with the options $(2), then names each test it skipped and why.
define ctest_in
@cd $(1) && { $(3) ctest --output-on-failure -j $(JOBS) --output-junit ctest-results.xml $(2); status=$$?; \
	  python3 $(CURDIR)/tools/skipped_tests.py ctest-results.xml; exit $$status; }
endef
# The build's own folder messages say nothing a player needs.
MAKEFLAGS += --no-print-directory

.PHONY: all everything deps configure run test test-fast asan bench arena soak-long fuzz-full install uninstall package clean

# Configures folder $(1), with the CMake options $(2), unless a configure there has
# finished: a folder left by a failed or interrupted configure is configured again,
# and one that never got its build files loses the cache that failure left. What the
# configure says goes to $(1)/configure.log (its probes report "Failed" for things
# that are simply not there), shown only when the configure fails.
define configure_in
@if [ ! -f $(1)/.configured ] || [ ! -f $(1)/Makefile ]; then \
	  rm -f $(1)/.configured; \
	  [ -f $(1)/Makefile ] || rm -f $(1)/CMakeCache.txt; \
	  mkdir -p $(1); \
	  echo "Configuring $(1)"; \
	  if cmake -S . -B $(1) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(2) >$(1)/configure.log 2>&1; then \
	    touch $(1)/.configured; \
	  else \
	    cat $(1)/configure.log; echo "the configure failed (its report: $(1)/configure.log)" >&2; exit 1; \
	  fi; \
	fi
endef

# Runs CMake again in folder $(1) where its files changed since the last configure, its
# report added to $(1)/configure.log and shown only when it fails.
define refresh_in
@cmake --build $(1) --target cmake_check_build_system >>$(1)/configure.log 2>&1 || \
	  { tail -n 40 $(1)/configure.log; echo "the configure failed (its report: $(1)/configure.log)" >&2; exit 1; }
endef

all: configure
	@cmake --build $(BUILD) -j $(JOBS) --target programs

# Everything the tests need: the tests themselves, the fuzzers, the soak, the benchmark.
everything: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Names any Debian package that is missing before the configure fails for want of it.
# A tree already configured is brought up to date with the CMake files first, quietly.
configure:
	@./tools/install-deps.sh --check || true
	$(call configure_in,$(BUILD),)
	$(call refresh_in,$(BUILD))

deps:
	@./tools/install-deps.sh

# The game finds the data file built beside it.
run: deps all
	@$(BUILD)/vorlanth

test: deps everything asan
	$(call ctest_in,$(BUILD),)
	$(call ctest_in,$(ASAN_BUILD),-L 'unit|golden|soak|fuzz|net|arena',$(SANITIZER_ENV))

# Everything once, without the sanitized pass.
test-fast: deps everything
	$(call ctest_in,$(BUILD),)

asan:
	$(call configure_in,$(ASAN_BUILD),-DVORLANTH_SANITIZE=ON)
	$(call refresh_in,$(ASAN_BUILD))
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

bench: deps all
	cmake --build $(BUILD) --target bench

arena: deps all
	cmake --build $(BUILD) -j $(JOBS) --target vorlanth-arena-match
	python3 tools/arena/run_arena.py --build $(BUILD) --scripts tools/arena/scripts --out $(BUILD)/arena \
	  --jobs $(ARENA_JOBS)

soak-long: deps asan
	$(SANITIZER_ENV) cmake --build $(ASAN_BUILD) --target soak_long

fuzz-full: deps asan
	$(SANITIZER_ENV) cmake --build $(ASAN_BUILD) --target fuzz_full

install: all
	@cmake --build $(BUILD) -j $(JOBS) --target vorlanth_install_docs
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
