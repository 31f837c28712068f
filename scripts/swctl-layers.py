#!/usr/bin/python3
# SPDX-License-Identifier: LicenseRef-Proprietary
# swctl's folders include only the folders HACKING.md allows them (its table
# of swctl's folders): no include runs back up. An include of a header of
# swctl's is found by its name, as the include path finds it.
import os
import re
import sys

root = "tools/swctl"
allowed = {
    "base": set(),
    "grammar": {"base"},
    "codec": {"grammar", "base"},
    "help": {"grammar", "base"},
    "command": {"codec", "help", "grammar", "base"},
    "device": {"grammar", "base"},
    "sim": {"command", "codec", "help", "grammar", "base"},
    "run": {"sim", "device", "command", "codec", "help", "grammar", "base"},
}
where = {}  # header name -> its folder
for folder in allowed:
    for name in os.listdir(os.path.join(root, folder)):
        if name.endswith(".h"):
            where[name] = folder
bad = []
for folder in allowed:
    for name in sorted(os.listdir(os.path.join(root, folder))):
        if not name.endswith((".cpp", ".h")):
            continue
        path = os.path.join(root, folder, name)
        for n, line in enumerate(open(path), 1):
            m = re.match(r'#include "([^"/]+)"', line)
            if m and m.group(1) in where:
                to = where[m.group(1)]
                if to != folder and to not in allowed[folder]:
                    bad.append(f"{path}:{n}: includes {to}/{m.group(1)}, a folder above {folder}/")
folders = {d for d in os.listdir(root) if os.path.isdir(os.path.join(root, d))}
missing = sorted(folders - set(allowed) - {"tests", "boot", "wireshark"})
for m in missing:
    bad.append(f"{root}/{m}: a folder the layer check does not know (scripts/swctl-layers.py, HACKING.md)")
for b in bad:
    print(b)
if bad:
    sys.exit(1)
print("layers-check: no include in swctl runs back up")
