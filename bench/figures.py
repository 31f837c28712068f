#!/usr/bin/env python3
# SPDX-License-Identifier: LicenseRef-Proprietary
"""The figures BENCHMARKS.md's prose quotes, taken from its measured blocks.

A figure in the prose is written where it stands as

    <!-- fig BLOCK FORMAT REGEX -->VALUE<!-- /fig -->

on one line: BLOCK names a <!-- BEGIN BLOCK --> ... <!-- END BLOCK -->
section, REGEX (a Python regular expression, up to the " -->") finds the
figure in it by its first group, and FORMAT (printf style, "%.2f", "%d",
"%s") writes it. A second group, when there is one, divides the first
("%.2f" of a/b), so that a ratio of two measured figures can be quoted.
bench/run.sh rewrites every VALUE after it rewrites the blocks;
`make lint` (figures-check) fails on a VALUE that its block no longer
says, or on a REGEX its block does not match.

Usage: figures.py [--check] FILE
"""
import re
import sys

FIG = re.compile(r"<!-- fig (\S+) (%\S+) (.*?) -->(.*?)<!-- /fig -->")
BLOCK = re.compile(r"^<!-- BEGIN (\S+) -->\n(.*?)^<!-- END \1 -->", re.M | re.S)


def value(blocks, name, fmt, pattern):
    if name not in blocks:
        raise ValueError(f"no block {name}")
    m = re.search(pattern, blocks[name])
    if not m:
        raise ValueError(f"block {name} does not match /{pattern}/")
    if fmt.endswith("s"):
        return fmt % m.group(1)
    v = float(m.group(1))
    if m.re.groups >= 2:
        v /= float(m.group(2))
    return fmt % (round(v) if fmt.endswith("d") else v)


def main(argv):
    check = "--check" in argv
    paths = [a for a in argv if a != "--check"]
    if len(paths) != 1:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    path = paths[0]
    with open(path, encoding="utf-8") as f:
        text = f.read()
    blocks = {m.group(1): m.group(2) for m in BLOCK.finditer(text)}
    problems = []

    def put(m):
        name, fmt, pattern, old = m.groups()
        try:
            new = value(blocks, name, fmt, pattern)
        except (ValueError, TypeError, re.error) as e:
            problems.append(f"{path}: figure {old!r}: {e}")
            return m.group(0)
        if new != old:
            if check:
                problems.append(f"{path}: the prose says {old}, block {name} says {new}")
            return m.group(0).replace(f"-->{old}<!--", f"-->{new}<!--")
        return m.group(0)

    out = FIG.sub(put, text)
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        if check:
            print("figures-check: run bench/figures.py " + path + " (or make bench)", file=sys.stderr)
        return 1
    if check:
        print(f"figures-check: the figures of {path} are its blocks'")
    elif out != text:
        with open(path, "w", encoding="utf-8") as f:
            f.write(out)
        print(f"bench: the prose figures of {path} updated")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
