#!/usr/bin/env python3
"""Damages copies of the sample stores and runs quoravel's reading commands on each.

Kinds of damage: bytes of a block or a B-tree page changed with the CRC made right again (so
that the damage gets past it), bytes changed with the CRC left as it was, and truncations. For
every damaged copy, `info`, `senders`, `check` and `convert` (into a scratch file) run with a
time limit; a convert that says it succeeded must have written a file `check` calls sound. Each
copy is also split (single, separate and size in turn): a split that exits 0 must have written
only outputs `check` calls sound, holding together as many items as `info` counts in the copy,
and no partial file. Prints one line per kind of damage: how many copies, and what came out.

Usage: scripts/damage_sweep.py QUORAVEL [CASES_PER_KIND] [SEED]
"""

import collections
import os
import random
import shutil
import subprocess
import sys
import tempfile
import zlib

SAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "shared", "samples")
SOURCES = ["aspose-source.pst", "aspose-PersonalStorageFile.pst", "javalibpst-dist-list.pst",
           "pstsdk-sample1.pst", "pstsdk-submessage.pst", "pstsdk-test_ansi.pst"]
TIME_LIMIT = 30


def pst_crc(data):
    """The PST CRC-32: zlib's without its two inversions."""
    return zlib.crc32(data, 0xFFFFFFFF) ^ 0xFFFFFFFF


def le(data, at, size):
    return int.from_bytes(data[at:at + size], "little")


class Layout:
    """The B-tree pages and blocks of a store, as its header and BBT say."""

    def __init__(self, data):
        self.unicode = data[10] >= 21
        u = self.unicode
        self.width = 8 if u else 4
        self.page_trailer = 496 if u else 500
        self.block_trailer = 16 if u else 12
        nbt = le(data, 224, 8) if u else le(data, 188, 4)  # the roots' file offsets
        bbt = le(data, 240, 8) if u else le(data, 196, 4)
        self.pages, self.blocks = [], []
        self.walk(data, nbt, False, 0)
        self.walk(data, bbt, True, 0)

    def walk(self, data, ib, bbt, depth):
        if depth > 8 or ib + 512 > len(data) or ib in self.pages:
            return
        self.pages.append(ib)
        page = data[ib:ib + 512]
        counts = 488 if self.unicode else 496
        count, size, level = page[counts], page[counts + 2], page[counts + 3]
        for i in range(count):
            entry = page[i * size:(i + 1) * size]
            w = self.width
            if level > 0:
                self.walk(data, le(entry, 2 * w, w), bbt, depth + 1)
            elif bbt:
                self.blocks.append((le(entry, w, w), le(entry, 2 * w, 2)))  # (ib, cb)

    def seal_page(self, data, ib):
        t = self.page_trailer
        crc = pst_crc(bytes(data[ib:ib + t]))
        at = ib + t + (4 if self.unicode else 8)
        data[at:at + 4] = crc.to_bytes(4, "little")

    def seal_block(self, data, ib, cb):
        stored = (cb + self.block_trailer + 63) // 64 * 64
        trailer = ib + stored - self.block_trailer
        at = trailer + (4 if self.unicode else 8)
        data[at:at + 4] = pst_crc(bytes(data[ib:ib + cb])).to_bytes(4, "little")


def mutate(data, rng, start, length):
    for _ in range(rng.randint(1, 4)):
        at = start + rng.randrange(max(length, 1))
        data[at] = rng.choice([0x00, 0xFF, rng.randrange(256), data[at] ^ (1 << rng.randrange(8))])


def damaged(kind, original, rng):
    data = bytearray(original)
    layout = Layout(original)
    if kind == "block, CRC made right":
        ib, cb = rng.choice(layout.blocks)
        mutate(data, rng, ib, cb)
        layout.seal_block(data, ib, cb)
    elif kind == "B-tree page, CRC made right":
        ib = rng.choice(layout.pages)
        mutate(data, rng, ib, layout.page_trailer)
        layout.seal_page(data, ib)
    elif kind == "any bytes, CRC as it was":
        mutate(data, rng, 0, len(data))
    elif kind == "truncated":
        del data[rng.randrange(len(data)):]
    return bytes(data)


def run(args, output=None):
    """The outcome of one command: its exit code, or 'hang' / 'crash'. `output`, a list, receives
    what it printed on standard output."""
    try:
        done = subprocess.run(args, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=TIME_LIMIT)
    except subprocess.TimeoutExpired:
        return "hang"
    if output is not None:
        output.append(done.stdout.decode("utf-8", "replace"))
    if done.returncode < 0 or done.returncode >= 128:
        return "crash"
    return done.returncode


def total_mails(quoravel, path):
    printed = []
    if run([quoravel, "info", path, "--password-file", "/dev/null"], printed) != 0:
        return None
    for line in printed[0].splitlines():
        if line.startswith("Total Mails: "):
            return int(line.split(": ")[1])
    return None


SPLITS = [["--mode", "single"], ["--mode", "separate"], ["--mode", "size", "--size", "271360"]]


def try_split(quoravel, path, scratch, mode):
    """The split's outcome, and whether it claimed success for outputs that are unsound, hold
    fewer or more items than the copy, or left a partial file."""
    dest = os.path.join(scratch, "split")
    shutil.rmtree(dest, ignore_errors=True)
    os.makedirs(dest)
    printed = []
    code = run([quoravel, "split", path, "--dest", dest, "--password-file", "/dev/null"] + mode, printed)
    if code != 0:
        return code, False
    outputs = printed[0].splitlines()[1:]
    counts = [total_mails(quoravel, output) for output in outputs]
    partial = any(name.endswith(".partial") for _, _, names in os.walk(dest) for name in names)
    expected = total_mails(quoravel, path)
    unsound = None in counts or partial or any(run([quoravel, "check", o]) != 0 for o in outputs)
    lost = expected is not None and sum(c or 0 for c in counts) != expected
    return code, unsound or lost


def try_case(quoravel, path, scratch, mode):
    outcomes = []
    for command in (["info"], ["senders", "--password-file", "/dev/null"], ["check"]):
        outcomes.append(run([quoravel, command[0], path] + command[1:]))
    target = os.path.join(scratch, "copy.pst")
    if os.path.exists(target):
        os.remove(target)
    converted = run([quoravel, "convert", path, target, "--password-file", "/dev/null"])
    outcomes.append(converted)
    unsound_copy = converted == 0 and run([quoravel, "check", target]) != 0
    split, unsound_split = try_split(quoravel, path, scratch, mode)
    outcomes.append(split)
    return outcomes, unsound_copy, unsound_split


def main():
    quoravel = sys.argv[1]
    per_kind = int(sys.argv[2]) if len(sys.argv) > 2 else 500
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 15)
    originals = {name: open(os.path.join(SAMPLES, name), "rb").read() for name in SOURCES}
    kinds = ["block, CRC made right", "B-tree page, CRC made right", "any bytes, CRC as it was", "truncated"]
    scratch = tempfile.mkdtemp(prefix="quoravel-sweep-")
    try:
        # The samples themselves: a sound file is never called damaged.
        for name in SOURCES:
            code = run([quoravel, "check", os.path.join(SAMPLES, name)])
            print(f"sound sample {name}: check exit {code}", flush=True)
        print("| kind of damage | copies | crash | hang | damaged copy reported sound | "
              "convert ok / failed | check sound / damaged | split ok / failed | split claimed wrongly |")
        print("|---|---|---|---|---|---|---|---|---|")
        for kind in kinds:
            tally = collections.Counter()
            for case in range(per_kind):
                name = rng.choice(SOURCES)
                path = os.path.join(scratch, name)
                with open(path, "wb") as out:
                    out.write(damaged(kind, originals[name], rng))
                outcomes, unsound_copy, unsound_split = try_case(quoravel, path, scratch,
                                                                 SPLITS[case % len(SPLITS)])
                tally["crash"] += outcomes.count("crash")
                tally["hang"] += outcomes.count("hang")
                tally["unsound copy"] += unsound_copy
                tally["convert ok" if outcomes[3] == 0 else "convert failed"] += 1
                tally["check sound" if outcomes[2] == 0 else "check damaged"] += 1
                tally["split ok" if outcomes[4] == 0 else "split failed"] += 1
                tally["split wrong"] += unsound_split
            print(f"| {kind} | {per_kind} | {tally['crash']} | {tally['hang']} | {tally['unsound copy']} | "
                  f"{tally['convert ok']} / {tally['convert failed']} | "
                  f"{tally['check sound']} / {tally['check damaged']} | "
                  f"{tally['split ok']} / {tally['split failed']} | {tally['split wrong']} |", flush=True)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
