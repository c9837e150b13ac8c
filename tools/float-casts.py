#!/usr/bin/env python3
"""Lists every conversion of a floating-point value to an integer in the client's translation units.

Matches, in the compiler's own syntax tree of every client translation unit of a build folder's
compile database (the test build's: its unity batches, with its precompiled headers), the matcher
of tools/float-casts.matcher: every cast of kind FloatingToIntegral (implicit conversions,
static_cast, C-style and functional casts alike, in templates as instantiated) and every call of
lround, llround, lrint and llrint. A site is a source position in the source tree outside tests/
and bench/ folders; a header's site counts once, however many translation units include it.

With --plugin, the build's compiler ran the matcher while it compiled each unit
(tools/float-casts-plugin.cpp) and wrote its sites beside the object (<object>.float-casts). Such
a record is read when it is still the sources': it is not older than the plugin and the matcher,
its object is not newer than it by more than a compile's end (an object a compiler cache made
later), and every file the compiler read then has its size and modification time still. Every
other unit, and every unit without --plugin, is parsed again by clang-query.

The sites are compared, file by file, with the allowed counts of the list (tools/float-casts.txt):
a file with more sites than its count, or with sites and no line, fails the check, and so does a
file with fewer (its line is lowered, so that a mended site cannot make room for a new one). The
list's header states the sum of its counts ("# In all: <n> conversions."); a statement that
differs from the sum, or none, fails the check too.
Server numbers convert through Utils::serverInteger (core/utils/ServerNumbers.h), whose one site
is on the list. Every line of the list says, after a "#", why no server number reaches its
file's sites (a line without its reason fails the check); --update keeps the reasons it has.

  float-casts.py --build build/test              check against the list
  float-casts.py --build build/test --update     write the list from what the pass finds
  float-casts.py --build build/test --show PATH  print the sites of the files whose path holds PATH
"""

import argparse
import collections
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

# The folders of the client's layers (ARCHITECTURE.md); the double and the tests are not client.
CLIENT_FOLDERS = ("base", "core", "engine", "net", "records", "protocol", "data", "resources", "user",
                  "gui", "effects", "world", "game", "modules", "app")
# Targets built from those folders that are not the client (tools of the build).
OTHER_TARGETS = {"make_bitmap_font", "swfdump"}

# The matcher: its file's lines that are not comments.
MATCHER_FILE = os.path.join(os.path.dirname(os.path.realpath(__file__)), "float-casts.matcher")

# How much later than its record a unit's object may be written by the compile that wrote the record.
RECORD_SLACK_NS = 120 * 10**9

SITE = re.compile(r'^(/[^:]+):(\d+):(\d+): note: "root" binds here$', re.M)

# The header line of the list that states the sum of its counts.
TOTAL = re.compile(r"^# In all: (\d+) conversions\.$")


def read_matcher():
    with open(MATCHER_FILE) as f:
        return " ".join(line.strip() for line in f if line.strip() and not line.lstrip().startswith("#"))


def client_units(build, root):
    """{source: object path} of every client translation unit in the compile database."""
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    units = []
    for entry in entries:
        args = entry.get("arguments") or shlex.split(entry["command"])
        output = entry.get("output")
        if output is None and "-o" in args:
            output = args[args.index("-o") + 1]
        target = re.search(r"CMakeFiles/([^/]+)\.dir/", output or "")
        if not target or target.group(1) in OTHER_TARGETS:
            continue
        folder = os.path.relpath(os.path.join(entry["directory"], output), build).split(os.sep)[0]
        if folder not in CLIENT_FOLDERS:
            continue
        name = target.group(1)
        if name.endswith("_tests") or name.startswith("qm_test") or "pch" in name:
            continue
        source = os.path.join(entry["directory"], entry["file"])
        if not source.endswith((".cpp", ".cxx", ".cc")):
            continue
        units.append((source, os.path.join(entry["directory"], output)))
    return dict(sorted(units))


def read_record(obj, settled_ns):
    """The sites of the unit's record as absolute (path, line, column), or None when it has none
    or it no longer describes the sources."""
    path = obj + ".float-casts"
    try:
        record_ns = os.stat(path).st_mtime_ns
        object_ns = os.stat(obj).st_mtime_ns
    except FileNotFoundError:
        return None
    if record_ns < settled_ns or object_ns > record_ns + RECORD_SLACK_NS:
        return None
    sites = set()
    with open(path, errors="replace") as f:
        for line in f:
            kind, _, rest = line.rstrip("\n").partition(" ")
            if kind == "site":
                file, line_no, column = rest.rsplit(":", 2)
                sites.add((file, int(line_no), int(column)))
            elif kind == "input":
                size, mtime, file = rest.split(" ", 2)
                try:
                    now = os.stat(file)
                except FileNotFoundError:
                    return None
                if now.st_size != int(size) or now.st_mtime_ns != int(mtime):
                    return None
            else:
                return None
    return sites


def query(clang_query, build, source, script):
    """The sites clang-query finds in one translation unit, as absolute (path, line, column)."""
    run = subprocess.run([clang_query, "-p", build, "-f", script, source],
                         stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         text=True, errors="replace")
    sites = {(m.group(1), int(m.group(2)), int(m.group(3))) for m in SITE.finditer(run.stdout)}
    # clang-query prints the compiler's errors and still matches what it parsed: a unit that does
    # not parse cleanly cannot be trusted to show all its sites.
    if run.returncode != 0 or re.search(r"^(\S+:\d+:\d+: )?(fatal )?error:|^Error while processing", run.stdout, re.M):
        return sites, run.stdout[-4000:]
    return sites, None


def source_site(path, root):
    """The site's path relative to the source root when it is client source, else None."""
    real = os.path.realpath(path)
    if not real.startswith(root + os.sep):
        return None
    rel = os.path.relpath(real, root)
    parts = rel.split(os.sep)
    if parts[0] not in CLIENT_FOLDERS or "tests" in parts or "bench" in parts:
        return None
    return rel


def read_list(path):
    """The allowed counts and the reasons of the list ('<file> <count> # <reason>' a line) and the
    total its header states (None when it states none)."""
    allowed = {}
    reasons = {}
    stated = None
    with open(path) as f:
        for number, line in enumerate(f, 1):
            total = TOTAL.match(line.rstrip("\n"))
            if total:
                stated = int(total.group(1))
                continue
            entry, _, reason = line.partition("#")
            entry = entry.strip()
            if not entry:
                continue
            fields = entry.split()
            if len(fields) != 2 or not fields[1].isdigit():
                sys.exit(f"{path}:{number}: expected '<file> <count> # <reason>', not '{line.strip()}'")
            allowed[fields[0]] = int(fields[1])
            reasons[fields[0]] = reason.strip()
    return allowed, reasons, stated


def write_list(path, counts, reasons):
    with open(path) as f:
        header = [line for line in f.read().splitlines() if line.startswith("#") and not TOTAL.match(line)]
    with open(path, "w") as f:
        for line in header:
            f.write(line + "\n")
        f.write(f"# In all: {sum(counts.values())} conversions.\n")
        for rel in sorted(counts):
            reason = reasons.get(rel, "")
            f.write(f"{rel} {counts[rel]}" + (f" # {reason}" if reason else "") + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True, help="the build folder (its compile_commands.json)")
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.realpath(__file__))))
    parser.add_argument("--list", help="the allowed counts (default: tools/float-casts.txt)")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--clang-query", default="clang-query", help="the clang-query of the build's clang")
    parser.add_argument("--plugin", help="the compiler plugin that wrote the build's records")
    parser.add_argument("--update", action="store_true", help="write the list from the sites found")
    parser.add_argument("--show", metavar="PATH", help="print the sites of the files whose path holds PATH")
    parser.add_argument("--only", metavar="REGEX", help="query only the units whose path matches")
    args = parser.parse_args()
    root = os.path.realpath(args.root)
    build = os.path.realpath(args.build)
    list_path = args.list or os.path.join(root, "tools", "float-casts.txt")

    units = client_units(build, root)
    if args.only:
        units = {u: o for u, o in units.items() if re.search(args.only, u)}
    if not units:
        sys.exit(f"no client translation units in {build}/compile_commands.json")

    found_sites = set()
    parse = list(units)
    if args.plugin and os.path.exists(args.plugin):
        settled_ns = max(os.stat(args.plugin).st_mtime_ns, os.stat(MATCHER_FILE).st_mtime_ns)
        parse = []
        for unit, obj in units.items():
            recorded = read_record(obj, settled_ns)
            if recorded is None:
                parse.append(unit)
            else:
                found_sites |= recorded
    failures = []
    with tempfile.NamedTemporaryFile("w", suffix=".query") as script:
        script.write("set output diag\n")
        script.write(f"match {read_matcher()}\n")
        script.flush()
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            for unit, (found, error) in zip(parse, pool.map(lambda u: query(args.clang_query, build, u, script.name), parse)):
                if error is not None:
                    failures.append((unit, error))
                found_sites |= found
    sites = set()
    for path, line, column in found_sites:
        rel = source_site(path, root)
        if rel:
            sites.add((rel, line, column))
    if failures:
        for unit, error in failures:
            print(f"clang-query could not parse {unit}:\n{error}", file=sys.stderr)
        sys.exit(f"{len(failures)} translation unit(s) not parsed: build the test build first")

    by_file = collections.defaultdict(list)
    for rel, line, column in sorted(sites):
        by_file[rel].append((line, column))
    counts = {rel: len(positions) for rel, positions in by_file.items()}

    if args.show:
        for rel in sorted(by_file):
            if args.show in rel:
                for line, column in by_file[rel]:
                    print(f"{rel}:{line}:{column}")
        return 0
    if args.update:
        write_list(list_path, counts, read_list(list_path)[1])
        print(f"{list_path}: {sum(counts.values())} sites in {len(counts)} files of {len(units)} units")
        return 0

    allowed, reasons, stated = read_list(list_path)
    problems = []
    if stated != sum(allowed.values()):
        problems.append(f"{os.path.relpath(list_path, root)}: its counts sum to {sum(allowed.values())}, its header "
                        f"states {'no total' if stated is None else stated}: '# In all: <n> conversions.'")
    for rel in sorted(allowed):
        if not reasons.get(rel):
            problems.append(f"{rel}: the list gives no reason why no server number reaches its sites")
    for rel in sorted(set(counts) | set(allowed)):
        found, listed = counts.get(rel, 0), allowed.get(rel, 0)
        if found > listed:
            problems.append(f"{rel}: {found} conversions to an integer, {listed} allowed:")
            for line, column in by_file[rel]:
                problems.append(f"    {rel}:{line}:{column}")
        elif found < listed:
            problems.append(f"{rel}: {found} conversions to an integer, the list allows {listed}: lower its line")
    print(f"{sum(counts.values())} conversions to an integer in {len(counts)} files of {len(units)} units "
          f"({len(units) - len(parse)} read from the compiler's records, {len(parse)} parsed by clang-query)")
    if problems:
        print("\n".join(problems))
        print("A server number converts through Utils::serverInteger, Utils::serverInt or "
              "Utils::secondsUntil (core/utils/ServerNumbers.h); a layout conversion that is not a "
              f"server number's goes on the list ({os.path.relpath(list_path, root)}, or --update).")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
