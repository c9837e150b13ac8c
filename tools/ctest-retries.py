#!/usr/bin/env python3
"""Lists the cases of a ctest run that passed only on their retry (`--repeat until-pass:N`).

Reads ctest's own record of the run, Testing/Temporary/LastTest.log, which holds one block per
attempt (the case's name, its output, its time and whether it passed), in the order the attempts
ended. A case with a failed attempt whose last attempt passed is listed with the failing
attempt's time and its first failure line (a gtest failure with its message, a sanitizer's
report, or what ctest said of the attempt). With --console, ctest's printed output of the same run:
the kind of a failure whose output says nothing (a timeout, a crash) is read from it, and its
closing summary is printed again after the list, so that the runner's own summary stays the last
lines of the run.

    tools/ctest-retries.py --log <LastTest.log> [--console <ctest's output>]

Exit status 0 when the record was read (whatever it lists), 2 when it could not be.
"""

import argparse
import re
import sys

TESTING = re.compile(r'^\d+/\d+ Testing: (.+)$')
TIME = re.compile(r'^Test time =\s*([0-9.]+) sec$')
# ctest's line for an attempt's end: "12/442 Test  #7: name ....***Timeout  30.01 sec" (a retry's
# line has no count).
RESULT = re.compile(r'^(?:\d+/\d+ )?\s*Test\s+#\d+: (\S+) \.+\s*(\*\*\*)?(.*?)\s+[0-9.]+ sec\s*$')
SUMMARY = re.compile(r'^\d+% tests passed, \d+ tests? failed out of \d+')
# What starts a failure report in a case's output, the earliest one found is shown.
FAILURE = re.compile(r': Failure$|: error: |^\[  FAILED  \]|ERROR: \w+Sanitizer|runtime error: |'
                     r'^terminate called|Assertion .* failed|^CHECK failed')
# How much of a gtest failure's message the list shows.
MESSAGE_LINES = 5
MESSAGE_WIDTH = 400
FAILED_CASE = re.compile(r'^\[  FAILED  \] (\S+)(?: \(\d+ ms\))?$')


class Attempt:
    def __init__(self, name):
        self.name = name
        self.output = []
        self.seconds = None
        self.passed = None


def read_log(path):
    """The attempts in the order they ended."""
    attempts = []
    current = None
    in_output = False
    with open(path, encoding='utf-8', errors='replace') as log:
        for raw in log:
            line = raw.rstrip('\n')
            if in_output:
                if line == '<end of output>':
                    in_output = False
                else:
                    current.output.append(line)
                continue
            match = TESTING.match(line)
            if match:
                current = Attempt(match.group(1))
                attempts.append(current)
                continue
            if current is None:
                continue
            if line == 'Output:':
                # The output starts after a rule of dashes.
                rule = log.readline()
                if not rule.startswith('---'):
                    current.output.append(rule.rstrip('\n'))
                in_output = True
            elif TIME.match(line):
                current.seconds = float(TIME.match(line).group(1))
            elif line == 'Test Passed.':
                current.passed = True
            elif line.startswith('Test Failed') or line.startswith('Test Not Run') or \
                    line.startswith('Test Timeout') or line.startswith('Test Unknown'):
                current.passed = False
    return attempts


def read_console(path):
    """The failure kinds ctest printed, a list per case in order, and the closing summary."""
    kinds = {}
    summary = []
    with open(path, encoding='utf-8', errors='replace') as console:
        lines = [line.rstrip('\n') for line in console]
    for line in lines:
        match = RESULT.match(line)
        if match and match.group(2):
            kinds.setdefault(match.group(1), []).append(match.group(3).strip())
    for index, line in enumerate(lines):
        if SUMMARY.match(line):
            summary = lines[index:]
    return kinds, summary


def first_failure(attempt, kind):
    output = attempt.output
    for index, line in enumerate(output):
        if FAILURE.search(line):
            text = line.strip()
            if text.endswith(': Failure'):
                # gtest's message follows on its own lines, up to a blank line or the next report.
                message = []
                for following in output[index + 1:index + 1 + MESSAGE_LINES]:
                    following = following.strip()
                    if not following or following.startswith('['):
                        break
                    message.append(following)
                if message:
                    text += ' ' + ' '.join(message)
            return text[:MESSAGE_WIDTH]
    if kind:
        last = next((l.strip() for l in reversed(output) if l.strip()), '')
        return kind + (': ' + last if last else '')
    last = next((l.strip() for l in reversed(output) if l.strip()), '')
    return last or 'failed with no output'


def retried(attempts, kinds):
    """(name, failing attempt, its failure kind) of every case that failed and then passed."""
    by_name = {}
    order = []
    for attempt in attempts:
        if attempt.name not in by_name:
            order.append(attempt.name)
        by_name.setdefault(attempt.name, []).append(attempt)
    found = []
    for name in order:
        runs = by_name[name]
        failed = [run for run in runs if run.passed is False]
        if failed and runs[-1].passed:
            kind_list = kinds.get(name, [])
            found.append((name, failed[0], kind_list[0] if kind_list else ''))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--log', required=True, help="ctest's Testing/Temporary/LastTest.log")
    parser.add_argument('--console', help="ctest's printed output of the same run")
    args = parser.parse_args()
    try:
        attempts = read_log(args.log)
    except OSError as error:
        print(f'ctest-retries: cannot read {args.log}: {error.strerror}; the retried cases are not known')
        return 2
    kinds, summary = {}, []
    if args.console:
        try:
            kinds, summary = read_console(args.console)
        except OSError as error:
            print(f'ctest-retries: cannot read {args.console}: {error.strerror}')
    found = retried(attempts, kinds)
    print()
    if not found:
        print('No case was retried: every case that passed, passed on its first attempt.')
    else:
        print(f'Cases that passed only on their retry ({len(found)}):')
        for name, attempt, kind in found:
            seconds = f'{attempt.seconds:.2f} s' if attempt.seconds is not None else 'time unknown'
            print(f'  {name}: the failing attempt took {seconds}; {first_failure(attempt, kind)}')
            cases = []
            for line in attempt.output:
                match = FAILED_CASE.match(line.strip())
                if match and match.group(1) not in cases:
                    cases.append(match.group(1))
            for case in cases:
                print(f'      failed: {case}')
    if summary:
        print()
        for line in summary:
            print(line)
    sys.stdout.flush()
    return 0


if __name__ == '__main__':
    sys.exit(main())
