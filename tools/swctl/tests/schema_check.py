#!/usr/bin/env python3
# SPDX-License-Identifier: LicenseRef-Proprietary
"""Validates every line of a JSON Lines file against swctl's schema."""
import json
import sys

import jsonschema


def main():
    schema_path, corpus_path = sys.argv[1], sys.argv[2]
    with open(schema_path) as f:
        schema = json.load(f)
    validator = jsonschema.Draft202012Validator(schema)
    bad = 0
    count = 0
    with open(corpus_path) as f:
        for n, line in enumerate(f, 1):
            obj = json.loads(line)
            count += 1
            errors = list(validator.iter_errors(obj))
            if errors:
                bad += 1
                if bad <= 10:
                    best = jsonschema.exceptions.best_match(errors)
                    print(f"{corpus_path}:{n}: {obj.get('line')!r}: {best.message[:300]} at {list(best.absolute_path)}")
    print(f"swctl-schema-test: {count} objects, {bad} invalid")
    return 1 if bad or count == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
