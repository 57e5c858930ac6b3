# make        build the game, its data file and its tests
# make run    install what is missing, build, and start the game
# make test   install what is missing, build, and run every test
BUILD := build
JOBS := $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure run test bench install clean

all: configure
	cmake --build $(BUILD) -j $(JOBS)

configure:
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

deps:
	@./tools/install-deps.sh

# The game opens vorlanth.dat by its bare name, so it runs in the build folder.
run: deps all
	cd $(BUILD) && ./vorlanth

test: deps all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)
