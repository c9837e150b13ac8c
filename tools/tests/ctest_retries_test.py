#!/usr/bin/env python3
"""Tests of tools/ctest-run.sh and tools/ctest-retries.py against the real ctest: a small project
whose cases pass, fail once (a gtest failure, a crash) or always fail, run as `make test-run`
runs the suite (one retry of a failed case)."""

import os
import shutil
import subprocess
import tempfile
import textwrap
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
CMAKE = os.environ.get('QM_CMAKE') or shutil.which('cmake')
CTEST = os.environ.get('QM_CTEST') or shutil.which('ctest')

# A case that fails on its first run: its marker file tells the retry it has run before.
ONCE = ('if [ -e "{marker}" ]; then echo "[  PASSED  ] 1 test."; exit 0; fi; touch "{marker}"; '
        '{fail}')
GTEST_FAILURE = ('echo "[ RUN      ] Squares.ClickStrikes"; '
                 'echo "tests/e2e/SquaresTest.cpp:181: Failure"; '
                 'echo "Value of: stepsUntil(strikes)"; '
                 'echo "[  FAILED  ] Squares.ClickStrikes (30012 ms)"; '
                 'echo "[  FAILED  ] Squares.ClickStrikes"; exit 1')
CRASH = 'echo "starting the window"; kill -SEGV $$'
ALWAYS = 'echo "tests/unit/Bad.cpp:3: Failure"; echo "Expected: 2"; exit 1'


class Project:
    """A ctest project of named shell cases, configured once."""

    def __init__(self, cases):
        self.dir = tempfile.TemporaryDirectory()
        self.src = os.path.join(self.dir.name, 'src')
        self.build = os.path.join(self.dir.name, 'build')
        os.makedirs(self.src)
        lines = ['cmake_minimum_required(VERSION 3.16)', 'project(retries NONE)', 'enable_testing()']
        for name, script in cases.items():
            script = script.replace('{marker}', os.path.join(self.build, name + '.ran'))
            lines.append(f'add_test(NAME {name} COMMAND sh -c [=[{script}]=])')
        with open(os.path.join(self.src, 'CMakeLists.txt'), 'w') as f:
            f.write('\n'.join(lines) + '\n')
        subprocess.run([CMAKE, '-S', self.src, '-B', self.build], check=True, capture_output=True)

    def run(self, *args):
        """ctest through the runner as the Makefile calls it: (exit status, printed lines)."""
        r = subprocess.run(['bash', os.path.join(TOOLS, 'ctest-run.sh'), self.build, CTEST,
                            '--output-on-failure', '--repeat', 'until-pass:2', '-j', '3', *args],
                           capture_output=True, text=True)
        return r.returncode, r.stdout.splitlines()

    def forget(self):
        for name in os.listdir(self.build):
            if name.endswith('.ran'):
                os.remove(os.path.join(self.build, name))


def once(fail):
    return ONCE.replace('{fail}', fail)


class CtestRetriesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.project = Project({
            'Fine': 'echo fine',
            'FlakyGtest': once(GTEST_FAILURE),
            'FlakyCrash': once(CRASH),
            'Broken': ALWAYS,
        })

    def setUp(self):
        self.project.forget()

    def listed(self, lines):
        """The list's entries: name -> its line and the failed case lines under it."""
        start = lines.index(next(l for l in lines if l.startswith('Cases that passed only on their retry')))
        entries = {}
        name = None
        for line in lines[start + 1:]:
            if line.startswith('  ') and not line.startswith('      '):
                name = line.split(':', 1)[0].strip()
                entries[name] = [line]
            elif line.startswith('      ') and name:
                entries[name].append(line)
            else:
                break
        return entries

    def test_the_cases_that_passed_on_their_retry_are_listed_with_their_first_failure(self):
        status, lines = self.project.run('-R', 'Fine|Flaky')
        self.assertEqual(status, 0, '\n'.join(lines))
        entries = self.listed(lines)
        self.assertEqual(sorted(entries), ['FlakyCrash', 'FlakyGtest'], '\n'.join(lines))
        gtest = entries['FlakyGtest']
        self.assertRegex(gtest[0], r'the failing attempt took \d+\.\d\d s; '
                                   r'tests/e2e/SquaresTest\.cpp:181: Failure Value of: stepsUntil\(strikes\)$')
        self.assertEqual(gtest[1:], ['      failed: Squares.ClickStrikes'])
        # A crash says nothing in its output that reads as a failure: ctest's word for it is shown.
        self.assertRegex(entries['FlakyCrash'][0], r'; Exception: SegFault: starting the window$')
        # The runner's summary stays the last lines.
        self.assertRegex(lines[-3], r'^100% tests passed, 0 tests failed out of 3$')
        self.assertRegex(lines[-1], r'^Total Test time \(real\)')

    def test_a_run_without_a_retry_says_so_in_one_line(self):
        status, lines = self.project.run('-R', 'Fine')
        self.assertEqual(status, 0, '\n'.join(lines))
        said = [l for l in lines if l.startswith('No case was retried')]
        self.assertEqual(len(said), 1, '\n'.join(lines))
        self.assertFalse(any(l.startswith('Cases that passed only') for l in lines))

    def test_an_earlier_run_s_retries_are_not_listed_again(self):
        self.project.run('-R', 'FlakyGtest')
        status, lines = self.project.run('-R', 'FlakyGtest')
        self.assertEqual(status, 0, '\n'.join(lines))
        self.assertTrue(any(l.startswith('No case was retried') for l in lines), '\n'.join(lines))

    def test_a_case_that_fails_both_attempts_fails_the_run_and_is_not_listed_as_retried(self):
        status, lines = self.project.run()
        self.assertNotEqual(status, 0, '\n'.join(lines))
        self.assertNotIn('Broken', self.listed(lines))
        self.assertIn('FlakyGtest', self.listed(lines))
        # ctest's summary printed again after the list, with its own list of the failed.
        summary = max(i for i, l in enumerate(lines) if l.startswith('75% tests passed, 1 tests failed out of 4'))
        self.assertGreater(summary, lines.index(next(l for l in lines if l.startswith('Cases that passed'))))
        self.assertTrue(any('Broken (Failed)' in l for l in lines[summary:]), '\n'.join(lines))

    def test_a_missing_record_fails_the_run_rather_than_listing_nothing(self):
        # A command that runs no ctest at all leaves no record.
        r = subprocess.run(['bash', os.path.join(TOOLS, 'ctest-run.sh'), self.project.build, 'true'],
                           capture_output=True, text=True)
        self.assertEqual(r.returncode, 2, r.stdout)
        self.assertIn('the retried cases are not known', r.stdout)


if __name__ == '__main__':
    unittest.main()
