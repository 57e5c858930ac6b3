#!/usr/bin/env python3
"""Checks of the Debian package, run by CTest.

    package_test.py build    SOURCE BUILD           make the package as `make package` does
    package_test.py contents SOURCE BUILD VERSION   the files, owners, modes, fields and binaries
    package_test.py lintian  BUILD                  Debian's package checker finds nothing
    package_test.py validate BUILD                  the desktop entry and the AppStream data
    package_test.py manpages SOURCE GAME REPLAY     both pages lint clean and name every option
    package_test.py install  SOURCE BUILD VERSION   as root: install with apt, play, purge

Exit status 0 passed, 1 failed, 77 skipped (with the reason printed).
"""

import fcntl
import gzip
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # keep the source folder clean
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "window"))

SKIPPED = 77
PACKAGE = "vorlanth"
# Another run of this test (another worktree or build) must not install or remove the
# package while this one has it installed.
LOCK_FILE = "/tmp/vorlanth-package-install.lock"
# Written while this test has the package installed: a package found installed with it
# there was left by a run that was killed, and may be removed; without it, it is the
# machine owner's and is left alone.
MARK_FILE = "/tmp/vorlanth-package-install.by-test"

ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
PROGRAMS = ("usr/games/vorlanth", "usr/games/vorlanth-replay")
EXPECTED = (list(PROGRAMS) + [
    "usr/share/games/vorlanth/vorlanth.dat",
    "usr/share/applications/vorlanth.desktop",
    "usr/share/metainfo/org.vorlanth.vorlanth.metainfo.xml",
    "usr/share/icons/hicolor/scalable/apps/vorlanth.svg",
    "usr/share/man/man6/vorlanth.6.gz",
    "usr/share/man/man6/vorlanth-replay.6.gz",
    "usr/share/doc/vorlanth/copyright",
    "usr/share/doc/vorlanth/changelog.gz",
] + ["usr/share/icons/hicolor/%dx%d/apps/vorlanth.png" % (s, s) for s in ICON_SIZES])


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def run(cmd, timeout=120, check_status=True, **kw):
    r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=timeout, **kw)
    if check_status and r.returncode != 0:
        raise Failure("%s failed (%d):\n%s%s" % (" ".join(cmd), r.returncode, r.stdout, r.stderr))
    return r


def deb_path(build):
    arch = run(["dpkg", "--print-architecture"]).stdout.strip()
    paths = [os.path.join(build, name) for name in os.listdir(build)
             if name.startswith(PACKAGE + "_") and name.endswith("_%s.deb" % arch)]
    check(len(paths) == 1, "expected one %s_VERSION_%s.deb in %s, found %r" % (PACKAGE, arch, build, paths))
    return paths[0]


def contents(deb):
    """(mode, owner, path) of every entry of the package, paths without the leading './'."""
    entries = []
    for line in run(["dpkg-deb", "--contents", deb]).stdout.splitlines():
        fields = line.split(None, 5)
        entries.append((fields[0], fields[1], fields[5].split(" -> ")[0].lstrip(".").lstrip("/").rstrip("/")))
    return entries


def extracted(deb, into):
    run(["dpkg-deb", "-x", deb, into])
    return into


# --- build ---------------------------------------------------------------------------
def test_build(source, build):
    run([os.path.join(source, "tools", "install", "build_deb.sh"), source, build, "4"], timeout=600)
    print("built", deb_path(build))


# --- contents --------------------------------------------------------------------------
def test_contents(source, build, version):
    deb = deb_path(build)
    arch = run(["dpkg", "--print-architecture"]).stdout.strip()
    check(os.path.basename(deb) == "%s_%s_%s.deb" % (PACKAGE, version, arch),
          "%s is not named for version %s" % (deb, version))
    entries = contents(deb)
    paths = {path for _, _, path in entries}
    missing = [p for p in EXPECTED if p not in paths]
    check(not missing, "the package lacks %s" % ", ".join(missing))
    check(all(p == "" or p == "usr" or p.startswith("usr/") for p in paths),
          "files outside /usr: %r" % sorted(p for p in paths if not p.startswith("usr")))

    for mode, owner, path in entries:
        check(owner == "root/root", "%s is owned by %s" % (path, owner))
        if mode.startswith("d"):
            want = "drwxr-xr-x"
        elif path in PROGRAMS:
            want = "-rwxr-xr-x"
        else:
            want = "-rw-r--r--"
        check(mode == want, "%s has mode %s, not %s" % (path, mode, want))

    field = lambda name: run(["dpkg-deb", "--field", deb, name]).stdout.strip()
    check(field("Package") == PACKAGE and field("Version") == version and field("Architecture") == arch,
          "control fields: %s %s %s" % (field("Package"), field("Version"), field("Architecture")))
    check(field("Section") == "games", "section %r" % field("Section"))
    # Computed from the programs by dpkg-shlibdeps, so each carries a lowest version.
    depends = [d.strip() for d in field("Depends").split(",")]
    # MPFR answers sin, cos and atan2 where the quick path cannot decide the last bit.
    for library in ("libc6", "liballegro4.4", "libmpfr6"):
        check(any(re.fullmatch(re.escape(library) + r" \(>= [^)]+\)", d) for d in depends),
              "Depends %r has no versioned %s" % (depends, library))

    with tempfile.TemporaryDirectory() as work:
        root = extracted(deb, work)
        for program in PROGRAMS:
            path = os.path.join(root, program)
            sections = run(["readelf", "-S", "-W", path]).stdout
            check(".symtab" not in sections and ".debug_info" not in sections, "%s is not stripped" % program)
            dynamic = run(["readelf", "-d", path]).stdout
            check("RPATH" not in dynamic and "RUNPATH" not in dynamic, "%s has a run path:\n%s" % (program, dynamic))
        # Compressed without a stored name or time, and the same text as the sources.
        for packaged, source_file in (("usr/share/man/man6/vorlanth.6.gz", "docs/man/vorlanth.6"),
                                      ("usr/share/man/man6/vorlanth-replay.6.gz", "docs/man/vorlanth-replay.6"),
                                      ("usr/share/doc/vorlanth/changelog.gz", "tools/install/changelog")):
            with open(os.path.join(root, packaged), "rb") as f:
                head = f.read(10)
            check(head[3] & 0x08 == 0 and head[4:8] == b"\0\0\0\0", "%s stores a name or a time" % packaged)
            with gzip.open(os.path.join(root, packaged), "rt") as f, open(os.path.join(source, source_file)) as g:
                check(f.read() == g.read(), "%s differs from %s" % (packaged, source_file))
        # Built with Debian's flags, the packaged replay tool still gives every stored
        # trace byte for byte, finding the packaged data file next to itself.
        golden = os.path.join(source, "tests", "golden")
        with tempfile.TemporaryDirectory() as empty:
            for keys in sorted(f for f in os.listdir(golden) if f.endswith(".keys")):
                r = run([os.path.join(root, PROGRAMS[1]), os.path.join(golden, keys)], cwd=empty)
                with gzip.open(os.path.join(golden, keys[:-5] + ".jsonl.gz"), "rt") as f:
                    check(r.stdout == f.read(), "the packaged replay tool's trace of %s differs from the stored one" % keys)
        # Free software under the GPL, version 2 or later, said alike everywhere: the
        # machine-readable copyright file, the AppStream data, and the licence's whole
        # text at the root of the sources, as Debian ships it.
        with open(os.path.join(root, "usr/share/doc/vorlanth/copyright")) as f:
            copyright = f.read()
        stanzas = [dict(re.findall(r"^([A-Za-z-]+): ?(.*)$", block, re.M)) for block in copyright.split("\n\n")]
        check(stanzas[0].get("Format", "").startswith("https://www.debian.org/doc/packaging-manuals/copyright-format/"),
              "the copyright file is not in the machine-readable format")
        check([b.get("License") for b in stanzas if "Files" in b] == ["GPL-2+"],
              "the copyright file's Files stanzas have licences %r" % [b.get("License") for b in stanzas])
        check("/usr/share/common-licenses/GPL-2" in copyright, "the copyright file does not point to the GPL's text")
        with open(os.path.join(root, "usr/share/metainfo/org.vorlanth.vorlanth.metainfo.xml")) as f:
            check("<project_license>GPL-2.0-or-later</project_license>" in f.read(),
                  "the AppStream data does not say GPL-2.0-or-later")
        gpl = "/usr/share/common-licenses/GPL-2"
        if os.path.exists(gpl):
            with open(os.path.join(source, "COPYING")) as f, open(gpl) as g:
                check(f.read() == g.read(), "COPYING is not the GPL, version 2, as Debian ships it")
        # The version is also written by hand in the changelog, both manual pages and the
        # AppStream data.
        changelog = run(["dpkg-parsechangelog", "-l", os.path.join(source, "tools/install/changelog"),
                         "-S", "Version"]).stdout.strip()
        check(changelog == version, "the changelog's last entry is %s, the build's version %s" % (changelog, version))
        for page in ("vorlanth.6", "vorlanth-replay.6"):
            with open(os.path.join(source, "docs", "man", page)) as f:
                th = f.readline()
            check('"vorlanth %s"' % version in th, "%s names another version: %s" % (page, th.strip()))
        with open(os.path.join(source, "tools/install/org.vorlanth.vorlanth.metainfo.xml")) as f:
            check('<release version="%s"' % version in f.read(), "the AppStream data lacks release %s" % version)
    print("the package holds %d entries, all as they should be" % len(entries))


# --- lintian ---------------------------------------------------------------------------
def test_lintian(build):
    r = run(["lintian", "--fail-on", "error,warning", "--display-info", deb_path(build)], timeout=300,
            check_status=False)
    print(r.stdout, end="")
    check(r.returncode == 0, "lintian found errors or warnings (status %d)" % r.returncode)
    print("lintian: no errors, no warnings")


# --- desktop entry and AppStream data ------------------------------------------------
def desktop_groups(path):
    """The desktop entry's groups, each a dict of its keys."""
    groups, group = {}, None
    with open(path) as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("[") and line.endswith("]"):
                group = groups.setdefault(line[1:-1], {})
            elif "=" in line and group is not None:
                k, v = line.split("=", 1)
                group[k] = v
    return groups


def test_validate(build):
    with tempfile.TemporaryDirectory() as work:
        root = extracted(deb_path(build), work)
        desktop = os.path.join(root, "usr/share/applications/vorlanth.desktop")
        run(["desktop-file-validate", desktop])
        run(["appstreamcli", "validate", "--no-net", "--pedantic",
             os.path.join(root, "usr/share/metainfo/org.vorlanth.vorlanth.metainfo.xml")])
        # The tree as installed: the metainfo's launchable and icon must be there too.
        run(["appstreamcli", "validate-tree", "--no-net", root])
        groups = desktop_groups(desktop)
        entry = groups["Desktop Entry"]
        check(entry["Exec"] == "/usr/games/vorlanth --menu", "the desktop entry starts %r" % entry["Exec"])
        actions = {groups["Desktop Action " + a]["Name"]: groups["Desktop Action " + a]["Exec"]
                   for a in entry["Actions"].rstrip(";").split(";")}
        check(actions == {"Play against the computer": "/usr/games/vorlanth --cpu 2",
                          "Computer against computer": "/usr/games/vorlanth --cpu 1 --cpu 2 --rounds 3"},
              "the desktop actions are %r" % actions)
        check(os.path.exists(os.path.join(root, "usr/share/icons/hicolor/48x48/apps", entry["Icon"] + ".png")),
              "no icon %r" % entry["Icon"])
        for size in ICON_SIZES:
            with open(os.path.join(root, "usr/share/icons/hicolor/%dx%d/apps/vorlanth.png" % (size, size)), "rb") as f:
                head = f.read(24)
            w, h = int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")
            check(head[:8] == b"\x89PNG\r\n\x1a\n" and (w, h) == (size, size),
                  "the %d-pixel icon is %dx%d" % (size, w, h))
    print("desktop entry and AppStream data valid")


# --- manual pages ----------------------------------------------------------------------
def options_in_help(program):
    text = run([program, "--help"]).stdout
    return sorted(set(re.findall(r"(?<![\w-])(--?[A-Za-z][\w-]*)", text)))


def test_manpages(source, game, replay):
    for page, program in (("vorlanth.6", game), ("vorlanth-replay.6", replay)):
        path = os.path.join(source, "docs", "man", page)
        r = run(["mandoc", "-Tlint", "-W", "style", path], check_status=False)
        check(r.returncode == 0 and not r.stdout.strip() and not r.stderr.strip(),
              "mandoc -Tlint %s:\n%s%s" % (page, r.stdout, r.stderr))
        r = run(["groff", "-man", "-ww", "-z", path], check_status=False)
        check(r.returncode == 0 and not r.stderr.strip(), "groff -ww %s:\n%s" % (page, r.stderr))
        with open(path) as f:
            text = f.read()
        # Each option the program itself names must be described in the page's OPTIONS.
        options = text[text.index(".SH OPTIONS"):].split("\n.SH ", 1)[0]
        for option in options_in_help(program):
            roff = re.escape(option.replace("-", "\\-"))
            check(re.search(r"(?<![\w-])%s(?!\w|\\-)" % roff, options),
                  "%s describes no %s, which `%s --help` names" % (page, option, os.path.basename(program)))
    print("both manual pages lint clean and describe every option the programs name")


# --- install, play, remove -------------------------------------------------------------
def dpkg_status():
    r = run(["dpkg-query", "-W", "-f", "${db:Status-Abbrev}", PACKAGE], check_status=False)
    return r.stdout.strip() if r.returncode == 0 else ""


def apt(*args):
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    # Other work on the machine may hold dpkg's lock for a while: wait for it.
    return run(["apt-get", "-y", "-o", "DPkg::Lock::Timeout=240"] + list(args), timeout=300, env=env)


def play_installed(source, version):
    import winharness as h
    with tempfile.TemporaryDirectory() as work:
        # No vorlanth.dat where the programs run: they must find the installed one.
        r = run(["/usr/games/vorlanth", "--version"], cwd=work)
        check(r.stdout == "vorlanth %s\n" % version, "--version printed %r" % r.stdout)

        keys = os.path.join(source, "tests", "golden", "idle_opening.keys")
        r = run(["/usr/games/vorlanth-replay", keys], cwd=work)
        with gzip.open(os.path.join(source, "tests", "golden", "idle_opening.jsonl.gz"), "rt") as f:
            check(r.stdout == f.read(), "the installed replay tool's trace differs from the stored one")

    command = desktop_groups("/usr/share/applications/vorlanth.desktop")["Desktop Entry"]["Exec"].split()
    with h.Session(command[0], os.devnull, with_data=False) as s:
        s.start_game(args=command[1:])
        s.find_window(15)
        time.sleep(0.5)
        check(s.game.poll() is None, "the installed game stopped by itself: %s" % s.stderr_text()[-800:])
        check(s.messages() == [], "the installed game showed %r" % s.messages())
        status = s.quit_with_escape()
        check(status == 0, "the installed game ended with status %d" % status)
    print("installed: --version, a replay and the game in its window all ran from an empty folder")


def test_install(source, build, version):
    if os.geteuid() != 0:
        print("skipped: installing the package with apt needs root, and this runs as uid %d" % os.geteuid())
        return SKIPPED
    for tool in ("apt-get", "Xvfb", "xdotool"):
        check(shutil.which(tool), "%s is missing (tools/install-deps.sh installs it)" % tool)
    deb = deb_path(build)
    paths = contents(deb)
    with open(LOCK_FILE, "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if dpkg_status() and not os.path.exists(MARK_FILE):
            print("skipped: a %s package is installed already (%s), not by this test; it is left alone"
                  % (PACKAGE, dpkg_status()))
            return SKIPPED
        # A killed run's install is replaced; its own folders cannot be told from others.
        leftover = dpkg_status() != ""
        present = lambda: {p for _, _, p in paths if p and os.path.lexists("/" + p)}
        before = set() if leftover else present()
        open(MARK_FILE, "w").close()
        try:
            apt("install", "--no-install-recommends", deb)
            check(dpkg_status() == "ii", "after apt-get install the package is %r" % dpkg_status())
            play_installed(source, version)
        finally:
            apt("purge", PACKAGE)
            os.remove(MARK_FILE)
        check(dpkg_status() in ("", "un", "pn"), "after the purge the package is %r" % dpkg_status())
        left = sorted(p for p in present() - before if not (leftover and os.path.isdir("/" + p)))
        check(not left, "left after the purge: %s" % ", ".join(left))
    print("installed with apt, played, purged: nothing of it is left")


def main(argv):
    def stopped(*_):
        raise Failure("the test was stopped")

    # A stop still removes the package on the way out.
    signal.signal(signal.SIGTERM, stopped)
    signal.signal(signal.SIGALRM, lambda *_: stopped())
    signal.alarm(540)
    tests = {"build": test_build, "contents": test_contents, "lintian": test_lintian,
             "validate": test_validate, "manpages": test_manpages, "install": test_install}
    try:
        status = tests[argv[1]](*argv[2:])
    except Failure as e:
        print("FAIL:", e)
        return 1
    return status or 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
