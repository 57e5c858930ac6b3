#!/usr/bin/env python3
"""The arena: every level of the computer against every opponent and against the
other levels, sides swapped, over many seeds, each match a process of its own.

Writes OUT/results.json (every match and the summary), OUT/results.md (the table)
and OUT/arena.png (the plot), prints the table and the checks, and exits 1 when
a figure the computer must reach is missed.
"""

import argparse
import concurrent.futures
import json
import os
import statistics
import subprocess
import sys

LEVELS = ["easy", "normal", "hard"]
SCRIPTS = ["turret", "charger", "weaver"]
# Looped tricks that beat a computer that only reacts: each holds its keys for good.
TRICKS = ["looper", "pivot", "rammer"]
# Levels that must also beat the fixed scripts.
BEAT_SCRIPTS = ["normal", "hard"]
MATCH_FRAMES = 12600
FRAMES_PER_SECOND = 70
# A person's hands: at most this many changes of the five keys a second (the median of
# a pairing's matches), and at most this share of presses shorter than three frames.
MAX_CHANGES_PER_SECOND = 12
MAX_SHORT_SHARE = 0.30


def opponents():
    return ["idle", "random"] + ["script:" + s for s in SCRIPTS + TRICKS] + ["newbie"]


def label(pilot):
    return pilot.split(":", 1)[1] if pilot.startswith("script:") else pilot


def schedule(seeds):
    """(pilot, opponent, side of the pilot) triples with their seeds."""
    pairs = []
    for level in LEVELS:
        for opponent in opponents():
            pairs.append((level, opponent))
    for strong, weak in [("hard", "normal"), ("normal", "easy"), ("hard", "easy")]:
        pairs.append((strong, weak))
    pairs.append(("random", "idle"))  # the baseline the levels are measured against
    matches = []
    for pilot, opponent in pairs:
        for side in (1, 2):
            for seed in range(1, seeds + 1):
                matches.append((pilot, opponent, side, seed))
    return matches


def play(args, match):
    pilot, opponent, side, seed = match
    argument = {}
    for name in (pilot, opponent):
        argument[name] = name
        if name.startswith("script:"):
            argument[name] = "script:" + os.path.join(args.scripts, name.split(":", 1)[1] + ".keys")
    p1, p2 = (pilot, opponent) if side == 1 else (opponent, pilot)
    command = [os.path.join(args.build, "vorlanth-arena-match"), "--data", os.path.join(args.build, "vorlanth.dat"),
               "--p1", argument[p1], "--p2", argument[p2], "--seed", str(seed), "--frames", str(args.frames)]
    if opponent == "idle":
        command.append("--trace-hash")
    done = subprocess.run(command, capture_output=True, text=True, check=False)
    if done.returncode != 0:
        raise RuntimeError(" ".join(command) + ": " + done.stderr.strip())
    result = json.loads(done.stdout)
    winner = result["winner"]
    other = 3 - side
    # Each side's hands and what its own fire cost it, told apart by who flew it.
    for tag, s in (("pilot", side), ("opponent", other)):
        result[tag + "_hands"] = {"changes": result[f"changes{s}"], "presses": result[f"presses{s}"],
                                  "short": result[f"short{s}"], "own_fire": result[f"own_fire{s}"]}
    result.update({"pilot": pilot, "opponent": opponent, "side": side,
                   "outcome": "draw" if winner == 0 else ("win" if winner == side else "loss")})
    return result


def hands(results):
    """Each level's hands against the idle ship and against each other level, and the
    integrity its own fire cost it per match against the opponents every level meets."""
    rows = {}
    own = {}
    for r in results:
        for tag, me, them in (("pilot", r["pilot"], label(r["opponent"])), ("opponent", label(r["opponent"]),
                                                                             r["pilot"])):
            if me not in LEVELS:
                continue
            h = r[tag + "_hands"]
            if them not in LEVELS:
                own.setdefault(me, []).append(h["own_fire"])
            if them != "idle" and them not in LEVELS:
                continue
            row = rows.setdefault((me, them), {"level": me, "opponent": them, "matches": 0, "rates": [],
                                               "presses": 0, "short": 0})
            row["matches"] += 1
            row["rates"].append(h["changes"] * FRAMES_PER_SECOND / max(1, r["frames"]))
            row["presses"] += h["presses"]
            row["short"] += h["short"]
    out = []
    for row in rows.values():
        rates = row.pop("rates")
        row["median_changes_per_second"] = statistics.median(rates)
        row["most_changes_per_second"] = max(rates)
        row["short_share"] = row["short"] / row["presses"] if row["presses"] else 0.0
        out.append(row)
    order = {p: i for i, p in enumerate(["idle"] + LEVELS)}
    out.sort(key=lambda row: (LEVELS.index(row["level"]), order[row["opponent"]]))
    own_fire = {level: statistics.mean(v) for level, v in own.items()}
    return out, own_fire


def summarise(results):
    rows = {}
    for r in results:
        key = (r["pilot"], r["opponent"])
        row = rows.setdefault(key, {"pilot": r["pilot"], "opponent": label(r["opponent"]), "matches": 0,
                                    "wins": 0, "draws": 0, "losses": 0, "win_frames": [], "traces": {}})
        row["matches"] += 1
        row[{"win": "wins", "draw": "draws", "loss": "losses"}[r["outcome"]]] += 1
        if r["outcome"] == "win":
            row["win_frames"].append(r["frames"])
        if "trace" in r:
            row["traces"].setdefault(r["side"], set()).add(r["trace"])
    summary = []
    for row in rows.values():
        frames = row.pop("win_frames")
        traces = row.pop("traces")
        row["win_rate"] = row["wins"] / row["matches"]
        row["median_frames_to_win"] = statistics.median(frames) if frames else None
        if traces:
            # The fewest different traces on either side, over that side's seeds.
            row["different_traces"] = min(len(t) for t in traces.values())
        summary.append(row)
    return summary


def checks(summary, seeds, hand_rows, own_fire):
    by = {(row["pilot"], row["opponent"]): row for row in summary}
    baseline = by[("random", "idle")]["median_frames_to_win"]
    out = []

    def check(text, ok):
        out.append({"check": text, "ok": bool(ok)})

    for level in LEVELS:
        for opponent in ["idle", "random"] + (SCRIPTS if level in BEAT_SCRIPTS else []):
            row = by[(level, opponent)]
            check(f"{level} wins >= 95 % against {opponent} ({row['win_rate'] * 100:.1f} %)", row["win_rate"] >= 0.95)
    for level, share in [("easy", 0.5), ("normal", 0.5), ("hard", 0.25)]:
        median = by[(level, "idle")]["median_frames_to_win"]
        check(f"{level} beats idle in a median under {share} x random keys' ({median} against {baseline})",
              median is not None and baseline is not None and median < share * baseline)
    for strong, weak in [("hard", "normal"), ("normal", "easy")]:
        row = by[(strong, weak)]
        check(f"{strong} wins >= 70 % against {weak} over {row['matches']} matches ({row['win_rate'] * 100:.1f} %)",
              row["win_rate"] >= 0.7 and row["matches"] >= 40)
    newbie = by[("easy", "newbie")]
    share = newbie["losses"] / newbie["matches"]
    check(f"the new player wins 30 to 85 % against easy ({share * 100:.1f} %)", 0.30 <= share <= 0.85)
    for level, least in [("normal", 0.8), ("hard", 0.95)]:
        row = by[(level, "newbie")]
        check(f"{level} wins >= {least * 100:.0f} % against the new player ({row['win_rate'] * 100:.1f} %)",
              row["win_rate"] >= least)
    for level, least in [("easy", 0.7), ("normal", 0.95), ("hard", 0.95)]:
        for trick in TRICKS:
            row = by[(level, trick)]
            check(f"{level} wins >= {least * 100:.0f} % against {trick} ({row['win_rate'] * 100:.1f} %)",
                  row["win_rate"] >= least)
    for row in hand_rows:
        check(f"{row['level']} against {row['opponent']}: {row['median_changes_per_second']:.1f} changes of its keys "
              f"a second (median), {row['short_share'] * 100:.1f} % of presses under 3 frames",
              row["median_changes_per_second"] <= MAX_CHANGES_PER_SECOND and row["short_share"] <= MAX_SHORT_SHARE)
    check(f"hard loses less to its own fire than normal ({own_fire.get('hard', 0):.1f} against "
          f"{own_fire.get('normal', 0):.1f} integrity a match)", own_fire.get("hard", 0) < own_fire.get("normal", 0))
    for level in LEVELS:
        row = by[(level, "idle")]
        wanted = (15 * seeds + 19) // 20
        check(f"{level} against idle: {row.get('different_traces')} different traces over {seeds} seeds",
              row.get("different_traces", 0) >= wanted)
    return out


def table(summary):
    lines = ["| pilot | opponent | matches | wins | draws | losses | win rate | median frames to win |",
             "| --- | --- | ---: | ---: | ---: | ---: | ---: | ---: |"]
    order = {p: i for i, p in enumerate(LEVELS + ["random"])}
    opp = {label(o): i for i, o in enumerate(opponents() + LEVELS)}
    for row in sorted(summary, key=lambda r: (order[r["pilot"]], opp[r["opponent"]])):
        median = row["median_frames_to_win"]
        lines.append(f"| {row['pilot']} | {row['opponent']} | {row['matches']} | {row['wins']} | {row['draws']} | "
                     f"{row['losses']} | {row['win_rate'] * 100:.1f} % | "
                     f"{'-' if median is None else int(median)} |")
    return "\n".join(lines) + "\n"


def hands_table(hand_rows, own_fire):
    lines = ["| level | opponent | matches | key changes a second (median) | most | presses under 3 frames |",
             "| --- | --- | ---: | ---: | ---: | ---: |"]
    for row in hand_rows:
        lines.append(f"| {row['level']} | {row['opponent']} | {row['matches']} | "
                     f"{row['median_changes_per_second']:.1f} | {row['most_changes_per_second']:.1f} | "
                     f"{row['short_share'] * 100:.1f} % |")
    lines.append("")
    lines.append("| level | integrity lost to its own fire, a match |")
    lines.append("| --- | ---: |")
    for level in LEVELS:
        if level in own_fire:
            lines.append(f"| {level} | {own_fire[level]:.1f} |")
    return "\n".join(lines) + "\n"


def plot(summary, out, gnuplot_script):
    by = {(row["pilot"], row["opponent"]): row for row in summary}
    columns = ["idle", "random"] + SCRIPTS + TRICKS + ["newbie"] + LEVELS[:-1]
    data = os.path.join(out, "arena-plot.dat")
    with open(data, "w", encoding="utf-8") as f:
        f.write("opponent " + " ".join(LEVELS) + " " + " ".join(LEVELS) + "\n")
        for column in columns:
            rates, medians = [], []
            for level in LEVELS:
                row = by.get((level, column))
                rates.append(f"{row['win_rate'] * 100:.1f}" if row else "NaN")
                median = row["median_frames_to_win"] if row else None
                medians.append("NaN" if median is None else f"{median:.0f}")
            f.write(column + " " + " ".join(rates) + " " + " ".join(medians) + "\n")
    baseline = by.get(("random", "idle"), {}).get("median_frames_to_win") or 0
    picture = os.path.join(out, "arena.png")
    try:
        subprocess.run(["gnuplot", "-e", f"data='{data}'; picture='{picture}'; baseline={baseline}", gnuplot_script],
                       check=True)
    except (OSError, subprocess.CalledProcessError) as e:
        print(f"arena: no plot ({e})", file=sys.stderr)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", required=True)
    parser.add_argument("--scripts", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--jobs", type=int, default=8)
    parser.add_argument("--seeds", type=int, default=20)
    parser.add_argument("--frames", type=int, default=MATCH_FRAMES)
    parser.add_argument("--only", action="append",
                        help="play only matches whose pilot or opponent is this (repeatable)")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)

    matches = schedule(args.seeds)
    if args.only:
        matches = [m for m in matches if m[0] in args.only or label(m[1]) in args.only]
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        results = list(pool.map(lambda m: play(args, m), matches))

    summary = summarise(results)
    hand_rows, own_fire = hands(results)
    report = {"seeds": args.seeds, "frames": args.frames, "summary": summary, "hands": hand_rows,
              "own_fire_per_match": own_fire, "matches": results}
    if not args.only:
        report["checks"] = checks(summary, args.seeds, hand_rows, own_fire)
    with open(os.path.join(args.out, "results.json"), "w", encoding="utf-8") as f:
        json.dump(report, f, indent=1)
    text = table(summary) + "\n" + hands_table(hand_rows, own_fire)
    with open(os.path.join(args.out, "results.md"), "w", encoding="utf-8") as f:
        f.write(text)
    print(text)
    plot(summary, args.out, os.path.join(os.path.dirname(os.path.abspath(__file__)), "arena_plot.gp"))
    failed = 0
    for c in report.get("checks", []):
        print(("ok    " if c["ok"] else "MISSED") + " " + c["check"])
        failed += not c["ok"]
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
