#!/usr/bin/env bash
# Runs ctest (the command given) in the test build, then lists every case that passed only on its
# retry and prints ctest's closing summary again after the list, so that the summary stays the
# last lines of the run. Keeps ctest's exit status: a case that passed on its retry still passes.
#
#   tools/ctest-run.sh <test build folder> <command that runs ctest...>
set -uo pipefail

tools=$(cd "$(dirname "$0")" && pwd)
cd "$1" || exit 2
shift
# A record left by an earlier run must not be listed as this one's.
rm -f Testing/Temporary/LastTest.log
console=$(mktemp)
trap 'rm -f "$console"' EXIT

"$@" | tee "$console"
status=${PIPESTATUS[0]}
python3 "$tools/ctest-retries.py" --log Testing/Temporary/LastTest.log --console "$console" || status=2
exit "$status"
