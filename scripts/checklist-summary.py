#!/usr/bin/python3
# SPDX-License-Identifier: LicenseRef-Proprietary
# After a failed make unit: the checklist's messages (HACKING.md, "Adding a
# command") together, one line each, so that they are not lost among the
# other tests' output. Prints nothing when the checklist holds.
#   checklist-summary.py BUILD
import json
import os
import subprocess
import sys
import tempfile

build = sys.argv[1] if len(sys.argv) > 1 else "build"
tests = f"{build}/tools/swctl/tests/swctl_tests"
if not os.access(tests, os.X_OK):
    print(f"the checklist was not run: {tests} was not built")
    sys.exit(0)
with tempfile.TemporaryDirectory() as d:
    out = os.path.join(d, "checklist.json")
    subprocess.run([tests, "--gtest_filter=Checklist.*", f"--gtest_output=json:{out}"], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    if not os.path.exists(out):
        print("the checklist did not run to its end (swctl_tests --gtest_filter='Checklist.*')")
        sys.exit(0)
    report = json.load(open(out))
messages = []
for suite in report.get("testsuites", []):
    for test in suite.get("testsuite", []):
        for failure in test.get("failures", []):
            # The message given to the assertion is its last line.
            lines = [l for l in failure.get("failure", "").splitlines() if l.strip()]
            if lines:
                messages.append(f"{test['name']}: {lines[-1].strip()}")
if messages:
    print(f"== the checklist (HACKING.md, \"Adding a command\"): {len(messages)} left out")
    for m in messages:
        print("  " + m)
