#!/usr/bin/env bash
# Measures what CI pays for `make test` on a 2-core machine: a clean configure and build of the
# test build (Debug, sanitizers on) pinned to two cores with -j2 and ccache disabled, then the
# tests (ctest with make's TEST_JOBS: -j3 for two jobs). Prints both times: wall-clock seconds, and the CPU seconds (user + system)
# that stay meaningful when other work shares the machine.
#
#   tools/build-time.sh [build folder]      (default build/time; it is deleted first)
#
# CPUS (default 0,1) picks the cores; JOBS (default 2) the parallel jobs of the build (ctest runs
# half as many again).
set -uo pipefail

cd "$(dirname "$0")/.."
DIR=${1:-build/time}
CPUS=${CPUS:-0,1}
JOBS=${JOBS:-2}
export CCACHE_DISABLE=1
TIMEFORMAT='%R %U %S'
times_file=$(mktemp)
trap 'rm -f "$times_file"' EXIT

# run <make target>: runs it pinned to the cores, appends "wall user system" to $times_file.
run() {
  { time taskset -c "$CPUS" make --no-print-directory "$1" TEST_DIR="$DIR" JOBS="$JOBS" 1>&3 2>&4; } \
    3>&1 4>&2 2>>"$times_file"
}

rm -rf "$DIR"
run test-build || { echo "build-time: the test build failed"; exit 1; }
status=0
run test-run || status=$?

# The 20 costliest steps of the build (ninja's log: start and end in ms; the last entry of each;
# a custom command's output is logged again under its absolute path).
echo "build-time: the 20 costliest build steps (seconds, wall)"
awk 'NR > 1 && $4 !~ /^\// { t[$4] = ($2 - $1) / 1000 } END { for (o in t) printf "%8.1f  %s\n", t[o], o }' \
    "$DIR/.ninja_log" | sort -rn | head -20

read -r bw bu bs < <(sed -n 1p "$times_file")
read -r tw tu ts < <(sed -n 2p "$times_file")
awk -v bw="$bw" -v bu="$bu" -v bs="$bs" -v tw="$tw" -v tu="$tu" -v ts="$ts" \
    -v cpus="$CPUS" -v jobs="$JOBS" -v failed="$status" 'BEGIN {
  printf "build-time: test build %.0f s (CPU %.0f s), tests %.0f s (CPU %.0f s); cores %s, -j%s, ccache off%s\n",
         bw, bu + bs, tw, tu + ts, cpus, jobs, (failed != 0 ? "; TESTS FAILED" : "")
}'
exit $status
