#!/usr/bin/env python3
"""Names each test that a CTest run skipped, with the reason the test gave.

    skipped_tests.py RESULTS.xml     (the JUnit file of `ctest --output-junit`)

A skipped test says why as the last line of its output; CTest's own summary names it
only as "(Skipped)". Prints nothing when no test was skipped, and always exits 0, so
the run's own status stands.
"""

import sys
import xml.etree.ElementTree as ET


def skipped(path):
    """(name, reason) of every test skipped, in the run's order."""
    found = []
    for case in ET.parse(path).getroot().iter("testcase"):
        mark = case.find("skipped")
        if mark is None:
            continue
        out = case.findtext("system-out") or ""
        lines = [line.strip() for line in out.splitlines() if line.strip()]
        reason = lines[-1] if lines else (mark.get("message") or "no reason given")
        if reason.lower().startswith("skipped:"):
            reason = reason[len("skipped:"):].strip()
        found.append((case.get("name"), reason))
    return found


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 0
    try:
        tests = skipped(argv[1])
    except (OSError, ET.ParseError) as e:
        print("no list of skipped tests: %s" % e, file=sys.stderr)
        return 0
    if tests:
        print("Skipped, and why:")
        for name, reason in tests:
            print("  %s: %s" % (name, reason))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
