#!/usr/bin/env python3
"""Builds and runs the benchmarks of a benchmark build: bench.py BUILD_DIR JOBS [NAME...]

Each NAME selects the benchmark executables whose name (bench_<file name>) contains it; with no
NAME every benchmark is built and run. Only the selected executables are built. Each one runs
under xvfb-run; its figures are printed one a line:

    <executable> <benchmark> <figure> <value> [<unit>]

where the figures are real_time and cpu_time (per iteration) and each counter the benchmark
reports. Lines the benchmark prints itself are passed through, prefixed with its name.
BENCH_ARGS in the environment holds extra arguments for every executable, for example
BENCH_ARGS=--benchmark_filter=Burst.
"""

import json
import os
import shlex
import subprocess
import sys
import tempfile

XVFB = ["xvfb-run", "-a", "-s", "-screen 0 1600x900x24"]


def bench_targets(build_dir):
    out = subprocess.run(["ninja", "-C", build_dir, "-t", "targets", "all"], check=True,
                         capture_output=True, text=True).stdout
    names = set()
    for line in out.splitlines():
        target, _, rule = line.partition(":")
        if rule.strip() == "phony" and target.startswith("bench_") and "/" not in target:
            names.add(target)
    return sorted(names)


def fmt(value):
    if isinstance(value, float):
        return "%.6g" % value
    return str(value)


def table_line(line, names):
    """True for the lines of the library's own console table."""
    s = line.strip()
    if not s or set(s) <= {"-"}:
        return True
    first = s.split()[0]
    return first == "Benchmark" or first in names


def run_one(build_dir, exe, extra):
    path = os.path.abspath(os.path.join(build_dir, "bin", exe))
    with tempfile.NamedTemporaryFile(suffix=".json", delete=False) as f:
        out_json = f.name
    try:
        cmd = XVFB + [path, "--benchmark_out=" + out_json, "--benchmark_out_format=json"] + extra
        proc = subprocess.run(cmd, cwd=os.path.join(build_dir, "bin"), stdout=subprocess.PIPE, text=True,
                              errors="replace")
        report = {}
        try:
            with open(out_json, encoding="utf-8") as f:
                report = json.load(f)
        except (OSError, ValueError):
            pass
        runs = report.get("benchmarks", [])
        names = {r.get("name", "") for r in runs}
        for line in proc.stdout.splitlines():
            if not table_line(line, names):
                print("%s %s" % (exe, line.rstrip()))
        skip = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations",
                "real_time", "cpu_time", "time_unit", "family_index", "per_family_instance_index",
                "aggregate_name", "aggregate_unit", "label", "error_occurred", "error_message"}
        for r in runs:
            name = r.get("name", "?")
            if r.get("error_occurred"):
                print("%s %s error %s" % (exe, name, shlex.quote(r.get("error_message", ""))))
                continue
            unit = r.get("time_unit", "ns")
            print("%s %s real_time %s %s" % (exe, name, fmt(r.get("real_time")), unit))
            print("%s %s cpu_time %s %s" % (exe, name, fmt(r.get("cpu_time")), unit))
            for key, value in r.items():
                if key not in skip and isinstance(value, (int, float)):
                    print("%s %s %s %s" % (exe, name, key, fmt(value)))
        sys.stdout.flush()
        if proc.returncode != 0:
            print("%s exit status %d" % (exe, proc.returncode))
        return proc.returncode == 0
    finally:
        os.unlink(out_json)


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: bench.py BUILD_DIR JOBS [NAME...]")
    build_dir, jobs, wanted = sys.argv[1], sys.argv[2], sys.argv[3:]
    targets = bench_targets(build_dir)
    if wanted:
        targets = [t for t in targets if any(w in t for w in wanted)]
        if not targets:
            sys.exit("no benchmark matches: " + " ".join(wanted))
    subprocess.run(["cmake", "--build", build_dir, "-j", jobs, "--target"] + targets, check=True)
    extra = shlex.split(os.environ.get("BENCH_ARGS", ""))
    ok = True
    for exe in targets:
        ok = run_one(build_dir, exe, extra) and ok
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
