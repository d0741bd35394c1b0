#!/usr/bin/env python3
"""The runner's headless ratios: velantor-cli against velantor-plain-model on the same runs.

Each pair runs in turns, the runner first, as often as --repeat says (default 5); the best CPU
time (user and system of the process and its children) and the best wall time of each are kept.
The load average is printed beside them, as a busy machine moves both figures.

    tools/plain_model/ratios.py [--build build] [--repeat 5] [single bunch scan scan-jobs]
"""
import argparse
import os
import subprocess
import time

# The runs compared, as the runner and the plain model each take them. The scan is the
# benchmark's: 1000 frequency positions around the proton's resonance at the window's start
# settings, the runner with one job, as the plain model runs in one loop, and with its default of
# one job per core, whose wall time is the figure to read.
RUNS = {
    "single": (["single", "--speed", "1"], ["single", "--speed", "1"]),
    "bunch": (["bunch", "--species", "proton", "--voltage", "10", "--frequency", "500",
               "--speed", "120", "--steps", "60000", "--seed", "1"],
              ["bunch", "--species", "p", "--voltage", "10", "--frequency", "500",
               "--speed", "120", "--steps", "60000", "--seed", "1"]),
    "scan": (["scan", "--from", "1500", "--to", "2499", "--jobs", "1"],
             ["scan", "--from", "1500", "--to", "2499"]),
    "scan-jobs": (["scan", "--from", "1500", "--to", "2499"],
                  ["scan", "--from", "1500", "--to", "2499"]),
}


def measure(command):
    """CPU seconds (with children) and wall seconds of one run, its output discarded."""
    start = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.monotonic() - start
    if status != 0:
        raise SystemExit(f"{' '.join(command)}: exit status {status}")
    return usage.ru_utime + usage.ru_stime, wall


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("runs", nargs="*", default=list(RUNS))
    options = parser.parse_args()
    runner = os.path.join(options.build, "velantor-cli", "velantor-cli")
    plain = os.path.join(options.build, "tools", "plain_model", "velantor-plain-model")
    for name in options.runs:
        runner_args, plain_args = RUNS[name]
        best = {"runner": [float("inf")] * 2, "plain": [float("inf")] * 2}
        for _ in range(options.repeat):
            for who, command in (("runner", [runner] + runner_args), ("plain", [plain] + plain_args)):
                cpu, wall = measure(command)
                best[who] = [min(best[who][0], cpu), min(best[who][1], wall)]
        (rc, rw), (pc, pw) = best["runner"], best["plain"]
        load = os.getloadavg()[0]
        print(f"{name:7} CPU {rc:.4f} s / {pc:.4f} s = {rc / pc:.3f}   "
              f"wall {rw:.4f} s / {pw:.4f} s = {rw / pw:.3f}   load {load:.1f}")


if __name__ == "__main__":
    main()
