#!/usr/bin/python3
# SPDX-License-Identifier: LicenseRef-Proprietary
# The figures README.md states about the tree, each against where it comes
# from: the number of commands (the ABI header's count and the module's
# index, as swctl lists it) and the fault sweep's figures (as the sweep
# prints them). A figure that differs, or a sentence that no longer states
# it, fails with both values. The VM runs' check counts are marked as the
# results of a named, dated run.
#   readme-figures.py BUILD
import json
import re
import subprocess
import sys

build = sys.argv[1] if len(sys.argv) > 1 else "build"
readme = re.sub(r"\s+", " ", open("README.md").read())
failed = []


def number(text):
    return int(text.replace(",", ""))


def stated(pattern, what):
    """Every figure README states in sentences matching `pattern` (one
    group: the figure); at least one must be there."""
    found = [number(m) for m in re.findall(pattern, readme)]
    if not found:
        failed.append(f"README.md no longer states {what} (pattern {pattern!r})")
    return found


def check(what, found, actual):
    for f in found:
        if f != actual:
            failed.append(f"README.md says {f:,} {what}; the tree has {actual:,}")


abi = open("include/uapi/rtl8363nb_ioctl.h").read()
count = int(re.search(r"#define RTL8363NB_COMMAND_COUNT (\d+)", abi).group(1))
index = json.loads(subprocess.run([f"{build}/tools/swctl/swctl", "commands", "--json"], check=True,
                                  capture_output=True, text=True).stdout)
if len(index) != count:
    failed.append(f"swctl's index has {len(index)} commands, the ABI header counts {count}")
check("commands", stated(r"serves ([\d,]+) control commands", "the commands the module serves"), count)
check("commands in the index", stated(r"its index of ([\d,]+) commands", "the index's commands"), count)

sweep = subprocess.run([f"{build}/tests/unit_tests", "--gtest_filter=FaultSweep.EveryChipFailure*"],
                       capture_output=True, text=True).stdout
m = re.search(r"\[ sweep +\] (\d+) commands \((\d+) cases\), (\d+) fault points with \d+ codes "
              r"\((\d+) unexamined calls, (\d+) operation lines checked\)", sweep)
if not m:
    failed.append("the fault sweep printed no figures (tests/test_fault_sweep.cpp)")
else:
    commands, cases, points, unexamined, lines = map(int, m.groups())
    figures = re.search(r"Figures: ([\d,]+) commands, ([\d,]+) cases, ([\d,]+) fault points \(([\d,]+) of them "
                        r"calls whose result the module does not examine\), ([\d,]+) operation lines checked",
                        readme)
    if not figures:
        failed.append("README.md no longer states the fault sweep's figures (\"Figures: N commands, ...\")")
    else:
        for what, said, actual in zip(["commands swept", "cases", "fault points", "unexamined calls",
                                       "operation lines checked"], figures.groups(),
                                      [commands, cases, points, unexamined, lines]):
            check(what, [number(said)], actual)

# How many checks a VM run has changes as checks are added and differs by
# machine and kernel: README states such counts only as results of a named
# run (a `make ...` target) of a given date ("run(s) of YYYY-MM-DD"), never as
# what a run has now. A table's rows take the paragraph before the table.
blocks = open("README.md").read().split("\n\n")
caption = ""
for block in blocks:
    text = " ".join(block.split())
    if not block.lstrip().startswith("|"):
        caption = text
    marked = caption if block.lstrip().startswith("|") else text
    for m in re.finditer(r"\b(\d[\d,]*) (passed|checks)\b", text):
        if not (re.search(r"\bruns? of \d{4}-\d{2}-\d{2}\b", marked) and re.search(r"`make [\w-]+", marked)):
            failed.append(f"README.md states \"{m.group(0)}\" of a VM run without the run's target and date "
                          f"(\"`make TARGET` ... run of YYYY-MM-DD\"): {text[:70]}...")

for f in failed:
    print(f)
if failed:
    sys.exit(1)
print("figures-check: README's figures are the tree's")
