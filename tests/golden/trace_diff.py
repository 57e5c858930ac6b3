#!/usr/bin/env python3
"""Compares two replay traces and names the first frame, object and field that differ.

    trace_diff.py EXPECTED ACTUAL

Either file may be gzip-compressed (.gz). Exit status 0 when the traces are the same
text, 1 when they differ.
"""

import gzip
import json
import sys


def read_lines(path):
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rb") as f:
        return f.read().decode("utf-8").splitlines()


def _value_difference(where, expected, actual):
    """The first place below `where` at which two parsed JSON values differ, or None."""
    if isinstance(expected, dict) and isinstance(actual, dict):
        if list(expected) != list(actual):
            return f"{where}: keys {list(actual)} where {list(expected)} were expected"
        for key in expected:
            found = _value_difference(f"{where}.{key}", expected[key], actual[key])
            if found:
                return found
        return None
    if isinstance(expected, list) and isinstance(actual, list):
        for i, (e, a) in enumerate(zip(expected, actual)):
            found = _value_difference(f"{where}[{i}]", e, a)
            if found:
                return found
        if len(expected) != len(actual):
            return f"{where}: {len(actual)} entries where {len(expected)} were expected"
        return None
    # bool is an int in Python: keep true apart from 1.
    if type(expected) is not type(actual) or expected != actual:
        return f"{where}: got {json.dumps(actual)}, expected {json.dumps(expected)}"
    return None


def describe_object_path(frame, where):
    """Turns 'objects[5].vx' into 'object 5 field vx' for the report."""
    if where.startswith(".objects["):
        index, _, rest = where[len(".objects["):].partition("]")
        field = rest.lstrip(".").split(":")[0]
        detail = where.split(": ", 1)[1] if ": " in where else ""
        name = f"object {index}" + (f" field {field}" if field else "")
        return f"frame {frame}: {name}: {detail}"
    return f"frame {frame}: {where.lstrip('.')}"


def first_difference(expected_lines, actual_lines):
    """None when both traces are the same text, else a one-line report of the first difference."""
    for number, (e, a) in enumerate(zip(expected_lines, actual_lines), start=1):
        if e == a:
            continue
        try:
            expected, actual = json.loads(e), json.loads(a)
        except ValueError as error:
            return f"line {number}: not JSON ({error})"
        frame = expected.get("frame", number) if isinstance(expected, dict) else number
        found = _value_difference("", expected, actual)
        if found is None:
            return f"frame {frame}: same values written differently:\n  expected {e[:200]}\n  got      {a[:200]}"
        return describe_object_path(frame, found)
    if len(expected_lines) != len(actual_lines):
        return (f"the trace has {len(actual_lines)} frames where {len(expected_lines)} were expected; "
                f"the first {min(len(expected_lines), len(actual_lines))} agree")
    return None


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    found = first_difference(read_lines(argv[1]), read_lines(argv[2]))
    if found:
        print(found)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
