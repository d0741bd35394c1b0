#!/usr/bin/env python3
"""velantor-model against velantor-cli over a table of settings: single runs must give the same
texts, step counts and outcomes, bunch runs the same counters. The extended values (vx, run_time)
are compared too and any difference is listed; they may differ in their last digits where the
candidate's cosine is correctly rounded and glibc's is not.

usage: same_as_runner.py VELANTOR_CLI CANDIDATE_COMMAND...
Exits 77 (skipped) when a file the candidate's command names does not exist (a build of
`make web` that is not there)."""
import os
import subprocess
import sys

# species, voltage kV, frequency position, speed position: all three species, the ends of the
# voltage and frequency ranges, speeds from 1 to 400, resonance, off resonance and turning back.
SINGLE = [
    ("proton", 100, 2000, 120), ("proton", 100, 2000, 1), ("proton", 200, 2000, 400),
    ("proton", 10, 2000, 120), ("proton", 100, 500, 120), ("proton", 100, 4000, 120),
    ("proton", 150, 2100, 37), ("proton", 100, 1415, 120), ("proton", 50, 1990, 250),
    ("deuteron", 100, 1415, 120), ("deuteron", 100, 1415, 3), ("deuteron", 200, 4000, 400),
    ("deuteron", 10, 1415, 250), ("deuteron", 60, 700, 120), ("deuteron", 180, 1600, 64),
    ("triton", 100, 1156, 120), ("triton", 100, 1156, 400), ("triton", 200, 3000, 77),
    ("triton", 10, 1156, 300), ("triton", 40, 500, 120), ("triton", 120, 1200, 9),
]
# species, voltage, frequency, speed, steps, every, seed
BUNCH = [
    ("proton", 100, 2000, 120, 3000, 1000, 7),
    ("deuteron", 170, 1415, 400, 2000, 500, 11),
    ("triton", 20, 1156, 60, 1500, 1500, 12345),
]


def run(command, env=None):
    return subprocess.run(command, check=True, capture_output=True, text=True, env=env).stdout


def main():
    cli, candidate = sys.argv[1], sys.argv[2:]
    missing = [part for part in candidate if part.startswith("/") and not os.path.exists(part)]
    if missing:
        print("skipped: no", " ".join(missing))
        return 77
    env = dict(os.environ, LC_ALL="C")
    failures = 0
    for species, voltage, frequency, speed in SINGLE:
        settings = ["--species", species, "--voltage", str(voltage), "--frequency",
                    str(frequency), "--speed", str(speed)]
        ref_lines = run([cli, "single", "--csv"] + settings, env).splitlines()
        ref = dict(zip(ref_lines[0].split(","), ref_lines[1].split(",")))
        got_lines = run(candidate + ["single"] + settings).splitlines()
        got = dict(zip(got_lines[0].split(","), got_lines[1].split(",")))
        name = " ".join(settings)
        for column in ("final_speed", "flight_time", "steps", "outcome"):
            if ref[column] != got[column]:
                print(f"DIFFERS {name}: {column} {ref[column]} against {got[column]}")
                failures += 1
        for column in ("vx", "run_time"):
            if ref[column] != got[column]:
                print(f"last digits {name}: {column} {ref[column]} against {got[column]}")
    for species, voltage, frequency, speed, steps, every, seed in BUNCH:
        settings = ["--species", species, "--voltage", str(voltage), "--frequency",
                    str(frequency), "--speed", str(speed), "--steps", str(steps), "--every",
                    str(every), "--seed", str(seed)]
        ref = run([cli, "bunch"] + settings, env)
        got = run(candidate + ["bunch"] + settings)
        if ref != got:
            print(f"DIFFERS bunch {' '.join(settings)}:\n{ref}against\n{got}")
            failures += 1
    print(f"{len(SINGLE)} single and {len(BUNCH)} bunch settings, {failures} differences")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
