#!/usr/bin/env python3
"""What a frame of the game costs, measured in one run.

    run_bench.py --build DIR --scenes DIR --out DIR [--repetitions N]
    run_bench.py --build DIR --scenes DIR --check-scenes
    run_bench.py plot RESULTS.json OUT.png

The first form checks the benchmark's scenes against the replay tool, runs
vorlanth-bench, times the replay tool and watches its memory, prints a short table,
writes OUT/results.json and draws OUT/step-time.png. The second only checks the
scenes. The third draws the plot of step time against object count from a results
file.

Times on a shared machine drift with whatever else runs, so every frame figure is
given as a ratio to the floor measured beside it in the same run; each figure is the
median over the repetitions. The world step is also timed through the walk over every
pair that the grid replaced, frame for frame beside the grid, for the plot.
"""

import argparse
import json
import math
import os
import platform
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))

# A tenth of a frame at 70 Hz.
STEP_BUDGET_NS = 1e9 / 70 / 10
FRAME_BUDGET_NS = 1e9 / 70

# Each target: its limit and whether the value must stay at or below it ("max"), strictly
# below it ("below") or at or above it ("min").
TARGETS = {
    "opening_frame_to_floor": (1.15, "max"),
    "battle_frame_to_floor": (1.3, "max"),
    # The frame that empties the world and sets up a match of rounds' next round.
    "round_start_frame_to_floor": (1.3, "max"),
    "battle_step_share": (0.01, "below"),
    "battle_state_save_share": (0.05, "below"),
    "cpu_decision_share": (0.02, "below"),
    "rollback_8_frames_share_of_budget": (0.25, "below"),
    "rocks1024_step_to_floor": (0.5, "max"),
    "step_1024_over_256": (5, "max"),
    # Below 32 objects the game walks every pair itself; the limit leaves room for
    # the noise of timing the same walk twice (compared on the least of the repetitions).
    "small_scenes_step_to_all_pairs": (1.05, "max"),
    "replay_fps": (50000, "min"),
    # The game's sin and cos of one angle, correctly rounded, against the C library's.
    "sin_cos_to_c_library": (3, "max"),
    "replay_memory_growth_kib": (1024, "max"),
}

# Scenes of at most this many objects count as small.
SMALL_SCENE = 8

LONG_FRAMES = 100000


def fail(message):
    sys.stderr.write("run_bench: %s\n" % message)
    sys.exit(1)


def script_frames(path):
    """Frames a key script covers: the sum of its counts."""
    total = 0
    with open(path) as f:
        for line in f:
            words = line.split("#", 1)[0].split()
            if words:
                total += int(words[0])
    return total


def list_scenes(bench, data, scenes_dir):
    out = subprocess.run([bench, data, scenes_dir, "--list-scenes"], check=True, capture_output=True, text=True,
                         timeout=60).stdout
    return [json.loads(line) for line in out.splitlines() if line.strip()]


def check_scenes(build, scenes_dir):
    """Each scene as the benchmark builds it, after other matches in the same process,
    must be the replay tool's match at the same frame, byte for byte."""
    bench, replay, data = tools(build)
    seen = set()
    for scene in list_scenes(bench, data, scenes_dir):
        key = (scene["script"], scene["first_frame"])
        if key in seen:
            continue
        seen.add(key)
        last = scene["first_frame"] - 1
        ours = subprocess.run([bench, data, scenes_dir, "--scene-trace", scene["name"]], check=True,
                              capture_output=True, text=True, timeout=120).stdout
        theirs = subprocess.run([replay, "--data", data, "--frames", str(last),
                                 os.path.join(scenes_dir, scene["script"])],
                                check=True, capture_output=True, text=True, timeout=120).stdout
        theirs = theirs.splitlines()[-1] + "\n" if theirs else ""
        if ours != theirs:
            fail("scene %s at frame %d differs from vorlanth-replay's trace" % (scene["name"], last))
    print("scenes: each is the replay tool's match at the same frame")


def tools(build):
    paths = [os.path.join(build, name) for name in ("vorlanth-bench", "vorlanth-replay", "vorlanth.dat")]
    for path in paths:
        if not os.path.exists(path):
            fail("%s is missing; build first" % path)
    return paths


def machine():
    model, cores = "unknown", os.cpu_count()
    try:
        out = subprocess.run(["lscpu"], capture_output=True, text=True, timeout=10).stdout
        for line in out.splitlines():
            name, _, value = line.partition(":")
            if name.strip() == "Model name":
                model = value.strip()
    except (OSError, subprocess.SubprocessError):
        pass
    return {
        "cpu": model,
        "cores": cores,
        "system": "%s %s" % (platform.system(), platform.release()),
        "load_average_at_start": [round(x, 2) for x in os.getloadavg()],
    }


def build_info(build):
    info = {}
    try:
        with open(os.path.join(build, "CMakeCache.txt")) as f:
            for line in f:
                for key in ("CMAKE_BUILD_TYPE", "CMAKE_CXX_COMPILER"):
                    if line.startswith(key + ":"):
                        info[key] = line.split("=", 1)[1].strip()
    except OSError:
        pass
    return info


def run_benchmark(bench, data, scenes_dir, out, repetitions):
    raw = os.path.join(out, "benchmark.json")
    log = os.path.join(out, "benchmark.txt")
    print("benchmark: %d repetitions of every scene, interleaved (about a minute and a half) ..." % repetitions, flush=True)
    with open(log, "w") as console:
        subprocess.run([bench, data, scenes_dir, "--benchmark_out=" + raw, "--benchmark_out_format=json",
                        "--benchmark_repetitions=%d" % repetitions, "--benchmark_enable_random_interleaving=true",
                        "--benchmark_counters_tabular=true"],
                       check=True, stdout=console, stderr=subprocess.STDOUT, timeout=900)
    with open(raw) as f:
        return json.load(f)


def to_ns(value, unit):
    return value * {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[unit]


def summarise(raw, scene_list):
    """Medians over the repetitions, per scene and figure."""
    runs = {}
    for entry in raw["benchmarks"]:
        if entry.get("run_type") != "iteration":
            continue
        runs.setdefault(entry["run_name"], []).append(entry)

    def median(name, key):
        return statistics.median(e[key] for e in runs[name])

    floor_name = next(n for n in runs if n.split("/")[0] == "floor")
    floor_alone = statistics.median(to_ns(e["real_time"], e["time_unit"]) for e in runs[floor_name])

    scenes = {}
    for entry in scene_list:
        name = entry["name"]
        parts = next(n for n in runs if n.startswith(name + "/parts/"))
        state = next((n for n in runs if n.startswith(name + "/state/")), None)
        frame = next(n for n in runs if n.startswith(name + "/frame/"))
        grid = next(n for n in runs if n.startswith(name + "/step_grid/"))
        all_pairs = next(n for n in runs if n.startswith(name + "/step_all_pairs/"))
        figures = {key[:-3]: median(parts, key) for key in runs[parts][0] if key.endswith("_ns")}
        frame_ns = statistics.median(to_ns(e["real_time"], e["time_unit"]) for e in runs[frame])
        floor_ns = median(frame, "floor_ns")
        scenes[name] = {
            "script": entry["script"],
            "first_frame": entry["first_frame"],
            "window": entry["window"],
            "rocks_added_to": entry["rocks"],
            "objects": round(runs[parts][0]["objects"]),
            "repetitions": len(runs[frame]),
            "figures_ns": figures,
            "frame_ns": frame_ns,
            "floor_ns": floor_ns,
            "frame_to_floor": median(frame, "ratio"),
            "step_share_of_frame": figures["step"] / frame_ns,
            "step_grid_ns": median(grid, "step_ns"),
            "step_all_pairs_ns": median(all_pairs, "step_ns"),
            # Noise only ever adds time: the least of the repetitions compares two walks
            # that take a few hundred nanoseconds.
            "step_grid_least_ns": min(e["step_ns"] for e in runs[grid]),
            "step_all_pairs_least_ns": min(e["step_ns"] for e in runs[all_pairs]),
        }
        cpu = next((n for n in runs if n.startswith(name + "/cpu/")), None)
        if cpu:
            # A decision of the computer at each level; the dearest is the figure.
            levels = {level: median(cpu, "cpu_%s_ns" % level) for level in ("easy", "normal", "hard")}
            scenes[name]["cpu_decision_by_level_ns"] = levels
            scenes[name]["cpu_decision_ns"] = max(levels.values())
            scenes[name]["cpu_decision_share_of_frame"] = scenes[name]["cpu_decision_ns"] / frame_ns
        rollback = next((n for n in runs if n.startswith(name + "/rollback/")), None)
        if rollback:
            scenes[name]["rollback_8_frames_ns"] = median(rollback, "rollback_8_frames_ns")
        if state:
            scenes[name]["state_save_ns"] = median(state, "state_save_ns")
            scenes[name]["state_restore_ns"] = median(state, "state_restore_ns")
            scenes[name]["state_save_share_of_frame"] = scenes[name]["state_save_ns"] / frame_ns
    return floor_alone, scenes


def trig_figures(raw):
    """Medians of one call's time, ns, for each trig benchmark."""
    calls = {}
    for entry in raw["benchmarks"]:
        if entry.get("run_type") == "iteration" and entry["run_name"].startswith("trig/"):
            # The counter is an inverted rate: seconds a call.
            calls.setdefault(entry["run_name"][len("trig/"):], []).append(entry["calls_ns"] * 1e9)
    figures = {name: statistics.median(values) for name, values in calls.items()}
    library = figures["sin_cos_c_library"]
    return {
        "calls_ns": figures,
        # As the game calls them: sinCosRounded for the two of one angle.
        "sin_cos_to_c_library": figures["sin_cos_rounded_pair"] / library,
        "sin_and_cos_apart_to_c_library": figures["sin_cos_rounded"] / library,
        "atan2_to_c_library": figures["atan2_rounded"] / figures["atan2_c_library"],
    }


def fit(points):
    """t = p * pairs + q * n over (n, t) points, each weighed by its own size, with the
    power law's exponents beside it and where t reaches the step budget."""
    pairs = [n * (n - 1) / 2 for n, _ in points]
    # Least squares on the relative errors: rows (pairs / t, n / t), right side 1.
    rows = [(m / t, n / t) for (n, t), m in zip(points, pairs)]
    s11 = sum(a * a for a, _ in rows)
    s12 = sum(a * b for a, b in rows)
    s22 = sum(b * b for _, b in rows)
    r1 = sum(a for a, _ in rows)
    r2 = sum(b for _, b in rows)
    det = s11 * s22 - s12 * s12
    p = (r1 * s22 - r2 * s12) / det
    q = (s11 * r2 - s12 * r1) / det
    if q < 0:  # noise at the small end; the pairs alone then
        p, q = r1 / s11, 0.0
    if p < 0:  # no sign of the pairs: the objects alone
        p, q = 0.0, r2 / s22

    # Where p n (n - 1) / 2 + q n reaches the budget.
    if p > 0:
        half = p / 2
        lin = q - half
        n_budget = (-lin + math.sqrt(lin * lin + 4 * half * STEP_BUDGET_NS)) / (2 * half)
    else:
        n_budget = STEP_BUDGET_NS / q

    xs = [math.log(n) for n, _ in points]
    ys = [math.log(t) for _, t in points]
    mx, my = statistics.mean(xs), statistics.mean(ys)
    exponent = sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sum((x - mx) ** 2 for x in xs)
    (n1, t1), (n2, t2) = points[-2], points[-1]
    return {
        "points": [{"objects": n, "step_ns": t, "pairs": int(m)} for (n, t), m in zip(points, pairs)],
        "ns_per_pair": p,
        "ns_per_object": q,
        "power_law_exponent": exponent,
        "exponent_between_largest_two": math.log(t2 / t1) / math.log(n2 / n1),
        "objects_at_step_budget": n_budget,
    }


def growth(scenes):
    """How the stress family's step time grows with the object count n, through the
    grid and through the walk over every pair, fitted as t = p * pairs + q * n."""
    family = sorted((s for name, s in scenes.items() if name.startswith("rocks")), key=lambda s: s["objects"])
    return {
        "step_budget_ns": STEP_BUDGET_NS,
        "grid": fit([(s["objects"], s["step_grid_ns"]) for s in family]),
        "all_pairs": fit([(s["objects"], s["step_all_pairs_ns"]) for s in family]),
    }


def run_replay(launcher, replay, data, script, frames=None, timeout=600):
    """Wall time and peak resident memory of one quiet replay."""
    args = [replay, "--quiet", "--data", data]
    if frames is not None:
        args += ["--frames", str(frames)]
    args.append(script)
    done = subprocess.run([launcher] + args, capture_output=True, text=True, timeout=timeout)
    if done.returncode != 0:
        fail("%s failed: %s" % (launcher, done.stderr))
    measured = json.loads(done.stdout.splitlines()[-1])
    if measured["exit"] != 0:
        fail("%s exited with %d: %s" % (" ".join(args), measured["exit"], done.stderr))
    return measured["seconds"], measured["peak_kib"]


def long_script(scenes_dir, out):
    """The battle's fighting, over and over, for LONG_FRAMES frames."""
    with open(os.path.join(scenes_dir, "battle.keys")) as f:
        lines = [line.split("#", 1)[0].strip() for line in f]
    lines = [line for line in lines if line]
    opening, fight = lines[0], lines[1:]
    path = os.path.join(out, "long-battle.keys")
    with open(path, "w") as f:
        f.write("# generated by run_bench.py: the battle's fighting repeated\n%s\n" % opening)
        total = int(opening.split()[0])
        while total < LONG_FRAMES:
            for line in fight:
                f.write(line + "\n")
                total += int(line.split()[0])
    return path


def idle_lead(path):
    """Frames of the script's first line when it holds no keys, else 0."""
    with open(path) as f:
        for line in f:
            words = line.split("#", 1)[0].split()
            if words:
                return int(words[0]) if len(words) == 1 else 0
    return 0


def replay_figures(launcher, replay, data, scenes_dir, out):
    battle = os.path.join(scenes_dir, "battle.keys")
    frames = script_frames(battle)
    print("replay: speed on the battle, memory over %d frames ..." % LONG_FRAMES, flush=True)
    # The rate of the fighting alone: a run up to the end of the idle opening takes off
    # start-up and the opening. The least time of several runs is the one least
    # disturbed by the rest of the machine.
    lead = max(idle_lead(battle), 1)
    runs = 15
    full = min(run_replay(launcher, replay, data, battle)[0] for _ in range(runs))
    start = min(run_replay(launcher, replay, data, battle, frames=lead)[0] for _ in range(runs))
    fps = (frames - lead) / (full - start) if full > start else float("inf")

    script = long_script(scenes_dir, out)
    memory = {}
    for n in (1000, 10000, LONG_FRAMES):
        elapsed, peak = run_replay(launcher, replay, data, script, frames=n)
        memory[str(n)] = {"peak_kib": peak, "seconds": elapsed}
    return {
        "battle_frames": frames,
        "battle_frames_timed": frames - lead,
        "battle_seconds_best_of_%d" % runs: full,
        "start_up_and_opening_seconds_best_of_%d" % runs: start,
        "battle_fps": fps,
        "long_script": os.path.basename(script),
        "peak_memory_by_frames": memory,
        "memory_growth_kib": memory[str(LONG_FRAMES)]["peak_kib"] - memory["10000"]["peak_kib"],
    }


def judge(scenes, replay, trig):
    small = [s["step_grid_least_ns"] / s["step_all_pairs_least_ns"] for s in scenes.values()
             if s["objects"] <= SMALL_SCENE]
    values = {
        "opening_frame_to_floor": scenes["opening"]["frame_to_floor"],
        "battle_frame_to_floor": scenes["battle"]["frame_to_floor"],
        "round_start_frame_to_floor": scenes["round_start"]["frame_to_floor"],
        "battle_step_share": scenes["battle"]["step_share_of_frame"],
        "battle_state_save_share": scenes["battle"]["state_save_share_of_frame"],
        "cpu_decision_share": scenes["battle"]["cpu_decision_share_of_frame"],
        "rollback_8_frames_share_of_budget": scenes["battle"]["rollback_8_frames_ns"] / FRAME_BUDGET_NS,
        "rocks1024_step_to_floor": scenes["rocks1024"]["figures_ns"]["step"] / scenes["rocks1024"]["floor_ns"],
        "step_1024_over_256": scenes["rocks1024"]["figures_ns"]["step"] / scenes["rocks256"]["figures_ns"]["step"],
        "small_scenes_step_to_all_pairs": max(small),
        "replay_fps": replay["battle_fps"],
        "replay_memory_growth_kib": replay["memory_growth_kib"],
        "sin_cos_to_c_library": trig["sin_cos_to_c_library"],
    }
    targets = []
    for name, (limit, kind) in TARGETS.items():
        value = values[name]
        met = {"max": value <= limit, "below": value < limit, "min": value >= limit}[kind]
        targets.append({"name": name, "value": value, "limit": limit, "kind": kind, "met": met})
    return targets


def table(results):
    """The short table: per scene, each figure as a ratio to the floor beside it."""
    rows = []
    head = ("scene", "objects", "floor us", "step", "step, all pairs", "camera", "draw", "draw+overlay",
            "whole frame")
    rows.append(head)
    for name, s in results["scenes"].items():
        fl = s["floor_ns"]
        f = s["figures_ns"]
        rows.append((name, "%d" % round(s["objects"]), "%.0f" % (fl / 1e3), "%.4f" % (f["step"] / fl),
                     "%.4f" % (s["step_all_pairs_ns"] / fl), "%.5f" % (f["camera"] / fl), "%.3f" % (f["draw"] / fl),
                     "%.3f" % (f["draw_overlay"] / fl), "%.3f" % s["frame_to_floor"]))
    return rows


def format_text(rows):
    widths = [max(len(r[i]) for r in rows) for i in range(len(rows[0]))]
    lines = []
    for k, r in enumerate(rows):
        cells = [r[0].ljust(widths[0])] + [c.rjust(w) for c, w in zip(r[1:], widths[1:])]
        lines.append("  ".join(cells))
        if k == 0:
            lines.append("  ".join("-" * w for w in widths))
    return "\n".join(lines)


def format_markdown(rows):
    head = [cell.replace(" us", " (µs)") for cell in rows[0]]
    lines = ["| " + " | ".join(head) + " |", "|" + "|".join([" --- "] + [" ---: "] * (len(head) - 1)) + "|"]
    lines += ["| " + " | ".join(r) + " |" for r in rows[1:]]
    return "\n".join(lines)


def report(results):
    print()
    print("Each figure as a ratio to the floor (clear + one stretch to 800 x 600) measured beside it:")
    print(format_text(table(results)))
    g = results["growth"]
    print()
    for walk, label in (("grid", "through the grid"), ("all_pairs", "walking every pair")):
        f = g[walk]
        print("world step %s over %s objects: %.2f ns a pair + %.1f ns an object (power law n^%.2f, n^%.2f at "
              "the top); a tenth of a 70 Hz frame (%.2f ms) at %.0f objects"
              % (label, "/".join(str(p["objects"]) for p in f["points"]), f["ns_per_pair"], f["ns_per_object"],
                 f["power_law_exponent"], f["exponent_between_largest_two"], STEP_BUDGET_NS / 1e6,
                 f["objects_at_step_budget"]))
    r = results["replay"]
    mem = r["peak_memory_by_frames"]
    print("replay --quiet: %.0f frames per second on the battle; peak memory %s KiB after %s frames"
          % (r["battle_fps"], " / ".join(str(mem[k]["peak_kib"]) for k in mem), " / ".join(mem)))
    b = results["scenes"]["battle"]
    print("the battle's match (%d objects) saved in %.1f us (%.2f %% of its frame), restored in %.1f us"
          % (b["objects"], results["state_save_ns"] / 1e3, 100 * b["state_save_share_of_frame"],
             results["state_restore_ns"] / 1e3))
    levels = b["cpu_decision_by_level_ns"]
    print("a decision of the computer over the battle's frames: %.1f us (%.2f %% of its frame; %s)"
          % (results["cpu_decision_ns"] / 1e3, 100 * results["cpu_decision_share"],
             ", ".join("%s %.1f us" % (level, ns / 1e3) for level, ns in levels.items())))
    print("going back 8 frames of it and running them again unseen: %.0f us (%.1f %% of a 70 Hz frame)"
          % (results["rollback_8_frames_ns"] / 1e3, 100 * results["rollback_8_frames_ns"] / FRAME_BUDGET_NS))
    t = results["trig"]
    c = t["calls_ns"]
    print("sin and cos of one angle, correctly rounded: %.1f ns a call, %.2f times the C library's %.1f ns "
          "(called apart: %.1f ns, %.2f times); atan2: %.1f ns, %.2f times the C library's %.1f ns"
          % (c["sin_cos_rounded_pair"], t["sin_cos_to_c_library"], c["sin_cos_c_library"], c["sin_cos_rounded"],
             t["sin_and_cos_apart_to_c_library"], c["atan2_rounded"], t["atan2_to_c_library"], c["atan2_c_library"]))
    print()
    for t in results["targets"]:
        print("%-6s %-31s %12.4g  (%s %g)" % ("met" if t["met"] else "MISSED", t["name"], t["value"],
                                             {"max": "at most", "below": "below", "min": "at least"}[t["kind"]],
                                             t["limit"]))


def plot(results_path, png):
    with open(results_path) as f:
        results = json.load(f)
    g = results["growth"]
    with tempfile.TemporaryDirectory() as tmp:
        points = os.path.join(tmp, "step.dat")
        with open(points, "w") as f:
            for a, b in zip(g["grid"]["points"], g["all_pairs"]["points"]):
                f.write("%d %.6g %.6g\n" % (a["objects"], a["step_ns"] / 1e3, b["step_ns"] / 1e3))
        scenes = os.path.join(tmp, "scenes.dat")
        with open(scenes, "w") as f:
            for name in ("opening", "battle", "long_fight"):
                s = results["scenes"].get(name)
                if s:
                    f.write("%d %.6g %.6g \"%s\"\n" % (s["objects"], s["step_grid_ns"] / 1e3,
                                                       s["step_all_pairs_ns"] / 1e3, name.replace("_", " ")))
        title = "%s, %d cores" % (results["machine"]["cpu"], results["machine"]["cores"])
        fits = []
        for walk in ("grid", "all_pairs"):
            fits += ["%s_p=%.10g; %s_q=%.10g; %s_budget=%.10g" % (
                walk, g[walk]["ns_per_pair"] / 1e3, walk, g[walk]["ns_per_object"] / 1e3, walk,
                g[walk]["objects_at_step_budget"])]
        subprocess.run(["gnuplot",
                        "-e", "points='%s'; scenes='%s'; outfile='%s'" % (points, scenes, png),
                        "-e", "; ".join(fits) + "; budget=%.10g" % (g["step_budget_ns"] / 1e3),
                        "-e", "machine='%s'" % title.replace("'", ""),
                        os.path.join(HERE, "step_time.gp")], check=True, timeout=60)


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "plot":
        plot(sys.argv[2], sys.argv[3])
        return
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--scenes", required=True)
    parser.add_argument("--out")
    parser.add_argument("--repetitions", type=int, default=7)
    parser.add_argument("--check-scenes", action="store_true")
    args = parser.parse_args()
    if args.check_scenes:
        check_scenes(args.build, args.scenes)
        return
    if not args.out:
        parser.error("--out is needed")
    os.makedirs(args.out, exist_ok=True)
    bench, replay, data = tools(args.build)
    launcher = os.path.join(args.build, "bench", "vorlanth-peak-memory")
    if not os.path.exists(launcher):
        fail("%s is missing; build first" % launcher)

    started = time.time()
    results = {"machine": machine(), "build": build_info(args.build)}
    check_scenes(args.build, args.scenes)
    scene_list = list_scenes(bench, data, args.scenes)
    raw = run_benchmark(bench, data, args.scenes, args.out, args.repetitions)
    results["floor_alone_ns"], results["scenes"] = summarise(raw, scene_list)
    # Saving and restoring the battle's whole match.
    results["state_save_ns"] = results["scenes"]["battle"]["state_save_ns"]
    results["state_restore_ns"] = results["scenes"]["battle"]["state_restore_ns"]
    # One decision of the computer player, and its share of the battle's whole frame.
    results["cpu_decision_ns"] = results["scenes"]["battle"]["cpu_decision_ns"]
    results["cpu_decision_share"] = results["scenes"]["battle"]["cpu_decision_share_of_frame"]
    # Going back 8 frames of the battle and running them again unseen.
    results["rollback_8_frames_ns"] = results["scenes"]["battle"]["rollback_8_frames_ns"]
    results["growth"] = growth(results["scenes"])
    results["replay"] = replay_figures(launcher, replay, data, args.scenes, args.out)
    results["trig"] = trig_figures(raw)
    results["targets"] = judge(results["scenes"], results["replay"], results["trig"])
    results["seconds"] = time.time() - started
    results["google_benchmark"] = raw

    path = os.path.join(args.out, "results.json")
    with open(path, "w") as f:
        json.dump(results, f, indent=1)
    with open(os.path.join(args.out, "table.md"), "w") as f:
        f.write(format_markdown(table(results)) + "\n")
    png = os.path.join(args.out, "step-time.png")
    plot(path, png)
    report(results)
    print()
    print("results: %s, plot: %s (%.0f s)" % (path, png, results["seconds"]))


if __name__ == "__main__":
    main()
