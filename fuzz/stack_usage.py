#!/usr/bin/env python3
# SPDX-License-Identifier: LicenseRef-Proprietary
"""Worst stack use of a call path in the module, from gcc's -fcallgraph-info=su
files: the root's frame plus the deepest chain of callees. The dispatcher's
indirect call reaches every serving function (serve_*). Functions outside the
module (kernel services, chip API) count as 0 bytes: this is the module's own
share. The port setters' indirect calls go to chip API calls through their
tables, so they count as 0 too. Usage: stack_usage.py BUILD_DIR ROOT"""
import glob
import re
import sys

NODE = re.compile(r'node: \{ title: "([^"]+)" label: "((?:[^"\\]|\\.)*)"')
EDGE = re.compile(r'edge: \{ sourcename: "([^"]+)" targetname: "([^"]+)"')
SIZE = re.compile(r'\\n(\d+) bytes \(([^)]+)\)')


def main():
    build, root = sys.argv[1], sys.argv[2]
    size, kind, label, edges = {}, {}, {}, {}
    for ci in glob.glob(f"{build}/CMakeFiles/rtl8363nb_module.dir/**/*.ci", recursive=True):
        text = open(ci).read()
        for title, lab in NODE.findall(text):
            m = SIZE.search(lab)
            if m:
                size[title] = int(m.group(1))
                kind[title] = m.group(2)
                name = lab.split("\\n")[0]
                # gcc labels a partial clone (f.part.0) by its suffix alone
                label[title] = title.rsplit(":", 1)[-1] if name[:1].isdigit() else name
        for src, dst in EDGE.findall(text):
            edges.setdefault(src, []).append(dst)
    servers = [t for t in size if re.search(r"\bserve_\w+\(", label.get(t, ""))]
    memo, active = {}, set()

    def worst(fn):
        if fn in memo:
            return memo[fn]
        if fn in active:
            print(f"recursion through {fn}")
            return (0, [fn + " (recursion)"])
        active.add(fn)
        best = (0, [])
        for callee in edges.get(fn, []):
            if callee == "__indirect_call":
                targets = servers if "commands/dispatch.cpp:" in fn else []
            else:
                targets = [callee]
            for t in targets:
                d = worst(t)
                if d[0] > best[0]:
                    best = d
        active.discard(fn)
        memo[fn] = (size.get(fn, 0) + best[0], [fn] + best[1])
        return memo[fn]

    total, path = worst(root)
    print(f"worst stack use from {root}: {total} bytes (module frames only)")
    for fn in path:
        if fn in size:
            print(f"  {size[fn]:5d} {kind[fn]:8s} {label[fn]}")
    dynamic = [label[t] for t in size if kind[t] != "static"]
    if dynamic:
        print("frames not of static size:", *dynamic, sep="\n  ")
    deepest = sorted(((worst(t)[0], label[t]) for t in servers), reverse=True)[:5]
    print("deepest serving functions (their own path):")
    for d, name in deepest:
        print(f"  {d:5d} {name}")


main()
