#!/usr/bin/env python3
"""damaged_files.py PVTOOL KEEP_DIR SEED_FILE...: a damaged-file campaign. Each case takes one
of the valid seed files, damages it with seeded mutations (bit flips, truncations, inserted,
repeated and removed chunks, huge sizes and counts) and runs the pvtool commands that read its
kind. Every run must end within the time limit with an exit status of 0, 1 or 3 (a status
other than 0 with a message), never by a signal, and leave nothing behind but the output it
names, and that only when it did not fail. A failing case's damaged file is kept in KEEP_DIR
under its seed, and the case is told with its seed and command.

PV_DAMAGED_CASES (default 2000) sets the number of cases, PV_DAMAGED_SEED (default 1) the first
seed, PV_DAMAGED_SECONDS (default 60) the time limit of one run; a deeper run sets more cases."""

import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

# The commands of each kind of file; IN is the damaged file, OUT an output in the case's folder.
COMMANDS = {
    ".pci": [["info", "IN"], ["flatten", "IN", "-o", "OUT.png"], ["thumbnail", "IN", "-o", "OUT.png"],
             ["replay", "IN", "-o", "OUT.png"], ["convert", "IN", "OUT.psd"]],
    ".wpb": [["convert", "IN", "OUT.pci"], ["convert", "IN", "OUT.png"]],
    ".pe3": [["info", "IN"], ["check", "IN"], ["dump", "IN"], ["replay", "IN", "-o", "OUT.png"],
             ["thumbnail", "IN", "-o", "OUT.png"]],
    ".psd": [["psd", "info", "IN"], ["psd", "check", "IN"], ["convert", "IN", "OUT.pci"]],
    ".png": [["convert", "IN", "OUT.bmp"]],
    ".jpg": [["convert", "IN", "OUT.png"]],
    ".bmp": [["convert", "IN", "OUT.jpg"]],
}
# A replay may write the picture of a recording's whole steps and still fail (cut short).
WRITES_ON_FAILURE = {"replay"}
HUGE = [0xFFFFFFFF, 0x7FFFFFFF, 0x80000000, 0x00010000, 0x40000000, 0xFFFF, 0x8000]


def mutate(data: bytes, rng: random.Random) -> bytes:
    out = bytearray(data)
    for _ in range(rng.randint(1, 3)):
        kind = rng.randrange(6)
        if not out:
            out += bytes(rng.randrange(256) for _ in range(rng.randint(1, 16)))
        elif kind == 0:  # bit flips
            for _ in range(rng.randint(1, 8)):
                at = rng.randrange(len(out))
                out[at] ^= 1 << rng.randrange(8)
        elif kind == 1:  # cut short
            del out[rng.randrange(len(out)):]
        elif kind == 2:  # a chunk repeated in place or inserted elsewhere
            start = rng.randrange(len(out))
            piece = out[start:start + rng.randint(1, 512)]
            at = start if rng.random() < 0.5 else rng.randrange(len(out) + 1)
            out[at:at] = piece * rng.randint(1, 4)
        elif kind == 3:  # a size or a count made huge, in either byte order
            if len(out) >= 4:
                at = rng.randrange(len(out) - 3)
                out[at:at + 4] = struct.pack(rng.choice("<>") + "I", rng.choice(HUGE))
        elif kind == 4:  # a chunk taken out
            start = rng.randrange(len(out))
            del out[start:start + rng.randint(1, 256)]
        else:  # a run of bytes set to one value
            start = rng.randrange(len(out))
            value = rng.choice([0, 0xFF, rng.randrange(256)])
            end = min(len(out), start + rng.randint(1, 64))
            out[start:end] = bytes([value]) * (end - start)
    return bytes(out)


def run_case(pvtool, seeds, keep, seed, seconds):
    rng = random.Random(seed)
    path = rng.choice(seeds)
    kind = os.path.splitext(path)[1].lower()
    command = rng.choice(COMMANDS[kind])
    with open(path, "rb") as f:
        damaged = mutate(f.read(), rng)
    folder = tempfile.mkdtemp(prefix="damaged-")
    try:
        source = os.path.join(folder, "in" + kind)
        with open(source, "wb") as f:
            f.write(damaged)
        args = [a.replace("IN", source).replace("OUT", os.path.join(folder, "out")) for a in command]
        outputs = {os.path.basename(a) for a in args if os.path.basename(a).startswith("out.")}
        problem = None
        try:
            done = subprocess.run([pvtool] + args, capture_output=True, timeout=seconds, cwd=folder)
        except subprocess.TimeoutExpired:
            problem = "no end within %d s" % seconds
        else:
            status = done.returncode
            left = set(os.listdir(folder)) - {"in" + kind}
            if status < 0:
                problem = "ended by signal %d" % -status
            elif status not in (0, 1, 3):
                problem = "exit status %d" % status
            elif status != 0 and not (done.stderr.strip() or done.stdout.strip()):
                problem = "exit status %d without a message" % status
            elif left - outputs:
                problem = "left behind: %s" % ", ".join(sorted(left - outputs))
            elif status != 0 and left and command[0] not in WRITES_ON_FAILURE:
                problem = "a failed run wrote %s" % ", ".join(sorted(left))
        if problem is None:
            return None
        kept = os.path.join(keep, "seed-%d%s" % (seed, kind))
        os.makedirs(keep, exist_ok=True)
        with open(kept, "wb") as f:
            f.write(damaged)
        return "seed %d: pvtool %s (from %s, kept as %s): %s" % (
            seed, " ".join(command), os.path.basename(path), kept, problem)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    pvtool, keep, seeds = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3:]
    cases = int(os.environ.get("PV_DAMAGED_CASES", "2000"))
    first = int(os.environ.get("PV_DAMAGED_SEED", "1"))
    seconds = int(os.environ.get("PV_DAMAGED_SECONDS", "60"))
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        results = pool.map(lambda s: run_case(pvtool, seeds, keep, s, seconds), range(first, first + cases))
        failures = [r for r in results if r]
    for failure in failures:
        print(failure)
    print("%d damaged files, %d failed" % (cases, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
