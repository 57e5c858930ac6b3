// vorlanth-bench: what one frame of the game costs, part by part, in real matches
// played from key scripts, and how the world step grows with the number of objects.
//
//   vorlanth-bench DATAFILE SCENES_DIR [benchmark options]
//   vorlanth-bench DATAFILE SCENES_DIR --scene-trace NAME
//   vorlanth-bench DATAFILE SCENES_DIR --list-scenes
//
// The second form prints the replay tool's trace line of the last frame played while
// building the scene, so that the scene can be checked against vorlanth-replay; the
// third lists the scenes, one JSON object a line.
//
// Every frame figure is reported beside the floor that any implementation of this
// design pays each frame: clearing the back buffer and the one stretch to the window.
// Absolute times on a shared machine drift; the ratios, measured in the same run, are
// the result.

#include <allegro.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/scene.h"
#include "bench/trig_cost.h"
#include "cpu/cpu_player.h"
#include "entities/picture_size.h"
#include "match/match_rollback.h"
#include "match/match_rounds.h"
#include "match/match_state.h"
#include "present/renderer.h"
#include "shell/frame.h"
#include "shell/globals.h"
#include "world/world.h"

namespace {

using Clock = std::chrono::steady_clock;

double nanosSince(Clock::time_point start) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

struct SceneRun {
    SceneSetup setup;
    int windows;          ///< passes over the window per benchmark run
    int stepRepeats = 0;  ///< repetitions of the step benchmarks, when more than the run's
};

// Stepping changes the world, so no benchmark steps one world over and over: each
// iteration is one frame of a fixed window of frames, timed by hand around the calls
// it measures, and once the window has run the scene is built again from its script
// (outside the timed calls). Every pass thus measures exactly the same frames, and a
// run is a fixed number of passes, so that every figure of a scene covers the same work.
//
// The battle's match is also saved and restored as a whole, for what a network game
// would pay to go back some frames.
//
// The opening is exactly frame 60 of an idle match. The battle is measured over 50
// frames in the thick of it (91 objects at frame 300, dozens of shots, fragments and
// explosions); the long fight over 20 frames once some five hundred objects are alive.
// The round start is the one frame of a match of rounds that empties the world and sets
// up the next round (frame 744 of its script), passed over often since each pass plays
// the 743 frames before it untimed.
// The stress family is the idle opening with rocks added, over a few frames, before
// their contacts have changed the count by much; the two whose steps are compared with
// each other (256 and 1,024 rocks) are passed over more often, since a few windows of
// a few frames each are at the mercy of whatever else the machine is doing.
const SceneRun SCENES[] = {
    {{"opening", "opening.keys", 60, 1}, 300, 21},
    {{"battle", "battle.keys", 300, 50}, 8},
    {{"long_fight", "long_fight.keys", 1150, 20}, 4},
    {{"round_start", "round_start.keys", 744, 1}, 200},
    {{"rocks3", "stress.keys", 61, 20, 3}, 20, 21},
    {{"rocks16", "stress.keys", 61, 20, 16}, 20},
    {{"rocks64", "stress.keys", 61, 20, 64}, 10},
    {{"rocks128", "stress.keys", 61, 10, 128}, 10},
    {{"rocks256", "stress.keys", 61, 10, 256}, 20},
    {{"rocks512", "stress.keys", 61, 5, 512}, 8},
    {{"rocks1024", "stress.keys", 61, 5, 1024}, 8},
    {{"rocks2048", "stress.keys", 61, 3, 2048}, 3},
};

std::vector<std::unique_ptr<Scene>> scenes;

/// The floor: what the frame must do to the picture whatever the world holds.
void clearAndStretch(BITMAP* window) {
    clearPicture();
    stretchPicture(window);
}

/// Builds the scene before the first frame and whenever its window has run.
void startPass(Scene& scene, bool& fresh) {
    if (fresh || scene.windowDone()) {
        scene.build();
        fresh = false;
    }
}

void sceneCounters(benchmark::State& state, const Scene& scene, double objectsAtStart) {
    state.counters["objects"] = objectsAtStart;
    state.counters["window"] = scene.setup().window;
    state.counters["first_frame"] = scene.setup().firstFrame;
}

/// One frame of the game in the order its frame function runs it, each stage the
/// frame's own call, timed on its own: the world step, the camera, the wrap, the clear,
/// the bars, the world picture with the overlay off and on, the stretch, the telemetry
/// and, in a match of rounds, the rules and the round's words.
void framePartsBenchmark(benchmark::State& state, Scene* scene) {
    BITMAP* window = benchWindow();
    enum { STEP, CAMERA, WRAP, ROUNDS, CLEAR, BARS, WORLD, WORLD_OVERLAY, STRETCH, TELEMETRY, PARTS };
    double total[PARTS] = {};
    bool fresh = true;
    double objects = 0;
    for (auto _ : state) {
        startPass(*scene, fresh);
        if (scene->nextFrame() == scene->setup().firstFrame) {
            objects = static_cast<double>(scene->shown().match.world.objects.size());
        }
        ShownMatch& shown = scene->shown();
        SoundCallLog& sound = scene->sound();
        const FrameInput keys = scene->nextKeys();
        sound.calls.clear();
        double t[PARTS];

        // No Backspace in a measured window: the toggle changes nothing and is not timed.
        Match& match = shown.match;
        toggleOverlay(match, keys);
        Clock::time_point start = Clock::now();
        stepMatch(match, keys);
        t[STEP] = nanosSince(start);

        // One camera move is too short for the clock: time a run of them on a copy,
        // then make the frame's own move.
        {
            constexpr int MOVES = 64;
            Camera copy = match.camera;
            start = Clock::now();
            for (int i = 0; i < MOVES; ++i) {
                copy.followShips();
                benchmark::DoNotOptimize(copy.cx);
            }
            t[CAMERA] = nanosSince(start) / MOVES;
            moveCamera(match);
        }

        start = Clock::now();
        wrapPositions(match.world);
        t[WRAP] = nanosSince(start);

        start = Clock::now();
        playRounds(match);
        t[ROUNDS] = nanosSince(start);

        start = Clock::now();
        clearPicture();
        t[CLEAR] = nanosSince(start);

        start = Clock::now();
        drawBars(shown);
        t[BARS] = nanosSince(start);

        RenderTarget target = frameTarget(shown, FrameOutput{window, false, &sound, nullptr});
        start = Clock::now();
        drawMatchWorld(shown, target);
        t[WORLD] = nanosSince(start);

        // The same picture once more with the overlay: drawing changes nothing in the
        // match, and the sound log is only a record.
        clearPicture();
        drawBars(shown);
        target.overlay = true;
        start = Clock::now();
        drawMatchWorld(shown, target);
        t[WORLD_OVERLAY] = nanosSince(start);

        start = Clock::now();
        stretchPicture(window);
        t[STRETCH] = nanosSince(start);

        start = Clock::now();
        printTelemetry(shown, window);
        printRounds(shown, window);
        t[TELEMETRY] = nanosSince(start);

        scene->frameDone();
        for (int i = 0; i < PARTS; ++i) total[i] += t[i];
        state.SetIterationTime(
            (t[STEP] + t[CAMERA] + t[WRAP] + t[ROUNDS] + t[CLEAR] + t[BARS] + t[WORLD] + t[STRETCH] + t[TELEMETRY]) *
            1e-9);
    }
    const char* names[PARTS] = {"step_ns",      "camera_ns",  "wrap_ns",    "rounds_ns", "clear_ns",
                                "bars_ns",      "world_ns",   "world_overlay_ns", "stretch_ns",
                                "telemetry_ns"};
    for (int i = 0; i < PARTS; ++i) {
        state.counters[names[i]] = benchmark::Counter(total[i], benchmark::Counter::kAvgIterations);
    }
    state.counters["draw_ns"] = benchmark::Counter(total[BARS] + total[WORLD], benchmark::Counter::kAvgIterations);
    state.counters["draw_overlay_ns"] =
        benchmark::Counter(total[BARS] + total[WORLD_OVERLAY], benchmark::Counter::kAvgIterations);
    sceneCounters(state, *scene, objects);
}

/// The world step alone, through the grid the game uses or through the walk over every
/// pair that it is held to; the rest of the frame runs untimed, as the game runs it, so
/// that both walks see the same frames and the same state of the machine.
void stepBenchmark(benchmark::State& state, Scene* scene, bool allPairs) {
    BITMAP* window = benchWindow();
    double total = 0;
    bool fresh = true;
    double objects = 0;
    for (auto _ : state) {
        startPass(*scene, fresh);
        if (scene->nextFrame() == scene->setup().firstFrame) {
            objects = static_cast<double>(scene->shown().match.world.objects.size());
        }
        ShownMatch& shown = scene->shown();
        const FrameInput keys = scene->nextKeys();
        scene->sound().calls.clear();
        Match& match = shown.match;
        toggleOverlay(match, keys);

        const Clock::time_point start = Clock::now();
        allPairs ? match.world.stepWorldAllPairs(keys) : stepMatch(match, keys);
        const double step = nanosSince(start);

        moveCamera(match);
        wrapPositions(match.world);
        playRounds(match);
        const FrameOutput output{window, false, &scene->sound(), nullptr};
        drawFrame(shown, frameTarget(shown, output));
        presentFrame(shown, output);
        scene->frameDone();
        total += step;
        state.SetIterationTime(step * 1e-9);
    }
    state.counters["step_ns"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
    sceneCounters(state, *scene, objects);
}

/// The whole frame through the game's own frame function, into the window bitmap, with
/// no retrace wait; after each frame the floor, timed on its own, so that frame and
/// floor share the machine's state from moment to moment.
void wholeFrameBenchmark(benchmark::State& state, Scene* scene) {
    BITMAP* window = benchWindow();
    double frameTotal = 0, floorTotal = 0;
    bool fresh = true;
    double objects = 0;
    for (auto _ : state) {
        startPass(*scene, fresh);
        if (scene->nextFrame() == scene->setup().firstFrame) {
            objects = static_cast<double>(scene->shown().match.world.objects.size());
        }
        const FrameInput keys = scene->nextKeys();
        scene->sound().calls.clear();

        Clock::time_point start = Clock::now();
        runFrame(scene->shown(), keys, FrameOutput{window, false, &scene->sound(), nullptr});
        const double frame = nanosSince(start);
        scene->frameDone();

        // The floor overwrites the back buffer, which the next frame clears anyway.
        start = Clock::now();
        clearAndStretch(window);
        const double floor = nanosSince(start);

        frameTotal += frame;
        floorTotal += floor;
        state.SetIterationTime(frame * 1e-9);
    }
    state.counters["floor_ns"] = benchmark::Counter(floorTotal, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = floorTotal > 0 ? frameTotal / floorTotal : 0;
    sceneCounters(state, *scene, objects);
}

/// Saving the match as it stands at the scene's first measured frame, and restoring
/// what was saved: each iteration one of each, timed apart. A restore puts back the
/// very match it replaces, so every iteration does the same work.
void stateBenchmark(benchmark::State& state, Scene* scene) {
    scene->build();
    ShownMatch& shown = scene->shown();
    const double objects = static_cast<double>(scene->shown().match.world.objects.size());
    double saveTotal = 0, restoreTotal = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        const MatchState saved = saveMatch(shown.match);
        const double save = nanosSince(start);
        start = Clock::now();
        restoreMatch(shown.match, saved);
        const double restore = nanosSince(start);
        saveTotal += save;
        restoreTotal += restore;
        state.SetIterationTime((save + restore) * 1e-9);
    }
    state.counters["state_save_ns"] = benchmark::Counter(saveTotal, benchmark::Counter::kAvgIterations);
    state.counters["state_restore_ns"] = benchmark::Counter(restoreTotal, benchmark::Counter::kAvgIterations);
    state.counters["objects"] = objects;
}

/// One decision of the computer at each level, for each player in turn, on the scene's
/// frames as the game's frame leaves them; the frames themselves run untimed between
/// the decisions. The players start afresh with the scene, as in a match.
void cpuDecisionBenchmark(benchmark::State& state, Scene* scene) {
    BITMAP* window = benchWindow();
    const cpu::CpuLevel levels[] = {cpu::CpuLevel::Easy, cpu::CpuLevel::Normal, cpu::CpuLevel::Hard};
    constexpr int LEVELS = 3;
    std::vector<cpu::CpuPlayer> players;
    double total[LEVELS] = {};
    bool fresh = true;
    for (auto _ : state) {
        if (fresh || scene->windowDone()) {
            scene->build();
            players.clear();
            for (cpu::CpuLevel level : levels) {
                for (int player = 1; player <= 2; ++player) players.emplace_back(player, level, 1);
            }
            fresh = false;
        }
        double t[LEVELS];
        for (int i = 0; i < LEVELS; ++i) {
            const Clock::time_point start = Clock::now();
            benchmark::DoNotOptimize(players[2 * i].decide(scene->shown().match.world));
            benchmark::DoNotOptimize(players[2 * i + 1].decide(scene->shown().match.world));
            t[i] = nanosSince(start) / 2;
        }
        scene->sound().calls.clear();
        runFrame(scene->shown(), scene->nextKeys(), FrameOutput{window, false, &scene->sound(), nullptr});
        scene->frameDone();
        for (int i = 0; i < LEVELS; ++i) total[i] += t[i];
        state.SetIterationTime((t[0] + t[1] + t[2]) * 1e-9);
    }
    const char* names[LEVELS] = {"cpu_easy_ns", "cpu_normal_ns", "cpu_hard_ns"};
    for (int i = 0; i < LEVELS; ++i) {
        state.counters[names[i]] = benchmark::Counter(total[i], benchmark::Counter::kAvgIterations);
    }
}

/// Going back 8 frames as the rollback engine does at its deepest: the battle's match put
/// back as it stood before the scene's first measured frame, then those 8 frames run
/// again unseen and unheard, each but the first saved before it runs (they are still
/// predictions) and the checksum taken once. Every iteration goes back to the same state.
void rollbackBenchmark(benchmark::State& state, Scene* scene) {
    constexpr int DEPTH = 8;
    scene->build();
    Match& match = scene->shown().match;
    const MatchState before = saveMatch(match);
    FrameInput keys[DEPTH];
    for (FrameInput& k : keys) {
        k = scene->nextKeys();
        scene->frameDone();
    }
    std::vector<MatchState> slots(DEPTH);
    double total = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        restoreMatch(match, before);
        for (int i = 0; i < DEPTH; ++i) {
            if (i > 0) slots[static_cast<std::size_t>(i)] = saveMatch(match);
            runFrameUnseen(match, keys[i]);
        }
        benchmark::DoNotOptimize(matchChecksum(match, false));
        const double took = nanosSince(start);
        total += took;
        state.SetIterationTime(took * 1e-9);
    }
    state.counters["rollback_8_frames_ns"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
}

/// The floor alone, back to back.
void floorBenchmark(benchmark::State& state) {
    BITMAP* window = benchWindow();
    for (auto _ : state) {
        clearAndStretch(window);
        benchmark::ClobberMemory();
    }
}

int usage() {
    std::fprintf(stderr,
                 "usage: vorlanth-bench DATAFILE SCENES_DIR [benchmark options]\n"
                 "       vorlanth-bench DATAFILE SCENES_DIR --scene-trace NAME\n"
                 "       vorlanth-bench DATAFILE SCENES_DIR --list-scenes\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const char* dataPath = argv[1];
    const std::string scenesDir = argv[2];

    std::string message;
    if (!startBench(dataPath, message)) {
        std::fputs(message.c_str(), stderr);
        return 1;
    }
    for (const SceneRun& run : SCENES) {
        auto scene = std::make_unique<Scene>();
        std::string error;
        if (!scene->load(run.setup, scenesDir, error)) {
            std::fprintf(stderr, "vorlanth-bench: %s\n", error.c_str());
            return 1;
        }
        scenes.push_back(std::move(scene));
    }

    if (argc == 4 && std::strcmp(argv[3], "--list-scenes") == 0) {
        for (const SceneRun& run : SCENES) {
            std::printf("{\"name\":\"%s\",\"script\":\"%s\",\"first_frame\":%d,\"window\":%d,\"rocks\":%d}\n",
                        run.setup.name.c_str(), run.setup.script.c_str(), run.setup.firstFrame, run.setup.window,
                        run.setup.rocks);
        }
        return 0;
    }
    if (argc == 5 && std::strcmp(argv[3], "--scene-trace") == 0) {
        // Every scene first, so that the one asked for is built the way the benchmarks
        // build it: after other matches have run in the same process.
        for (const auto& scene : scenes) scene->build();
        for (const auto& scene : scenes) {
            if (scene->setup().name != argv[4]) continue;
            std::string line;
            scene->build(&line);
            std::fputs(line.c_str(), stdout);
            return 0;
        }
        std::fprintf(stderr, "vorlanth-bench: no scene '%s'\n", argv[4]);
        return 2;
    }

    benchmark::RegisterBenchmark("floor", floorBenchmark)->Unit(benchmark::kMicrosecond);
    registerTrigBenchmarks();
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        Scene* scene = scenes[i].get();
        const benchmark::IterationCount frames = static_cast<benchmark::IterationCount>(SCENES[i].windows) *
                                                 SCENES[i].setup.window;
        const std::string& name = scene->setup().name;
        benchmark::RegisterBenchmark((name + "/parts").c_str(), framePartsBenchmark, scene)
            ->UseManualTime()
            ->Iterations(frames)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((name + "/frame").c_str(), wholeFrameBenchmark, scene)
            ->UseManualTime()
            ->Iterations(frames)
            ->Unit(benchmark::kMicrosecond);
        if (name == "battle") {
            benchmark::RegisterBenchmark((name + "/state").c_str(), stateBenchmark, scene)
                ->UseManualTime()
                ->Iterations(2000)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark((name + "/cpu").c_str(), cpuDecisionBenchmark, scene)
                ->UseManualTime()
                ->Iterations(frames)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark((name + "/rollback").c_str(), rollbackBenchmark, scene)
                ->UseManualTime()
                ->Iterations(500)
                ->Unit(benchmark::kMicrosecond);
        }
        // The smallest scenes' steps take a few hundred nanoseconds, where the machine's
        // noise is as big as any difference: they are repeated more often.
        for (const bool allPairs : {false, true}) {
            benchmark::internal::Benchmark* step =
                benchmark::RegisterBenchmark((name + (allPairs ? "/step_all_pairs" : "/step_grid")).c_str(),
                                             stepBenchmark, scene, allPairs)
                    ->UseManualTime()
                    ->Iterations(frames)
                    ->Unit(benchmark::kMicrosecond);
            if (SCENES[i].stepRepeats > 0) step->Repetitions(SCENES[i].stepRepeats);
        }
    }

    // Google Benchmark's own options follow the two paths.
    int benchArgc = argc - 2;
    std::vector<char*> benchArgv{argv[0]};
    for (int i = 3; i < argc; ++i) benchArgv.push_back(argv[i]);
    benchArgv.push_back(nullptr);
    benchmark::Initialize(&benchArgc, benchArgv.data());
    if (benchmark::ReportUnrecognizedArguments(benchArgc, benchArgv.data())) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
END_OF_MAIN()
