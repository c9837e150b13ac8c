#!/usr/bin/env python3
"""Tests of tools/float-casts.py and its compiler plugin on a small project of its own: one client
unit read through a precompiled header, as the test build compiles the client, and a header
outside the source tree. The real compiler loads the real plugin; the sites its record gives must
be those clang-query finds, and those the fixture marks.

Environment: QM_CXX (the build's clang), QM_CLANG_QUERY, QM_FLOAT_CASTS_PLUGIN."""

import json
import os
import re
import subprocess
import sys
import tempfile
import textwrap
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'float-casts.py')
MATCHER = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'float-casts.matcher')
CXX = os.environ.get('QM_CXX', 'clang++')
CLANG_QUERY = os.environ.get('QM_CLANG_QUERY', 'clang-query')
PLUGIN = os.path.abspath(os.environ['QM_FLOAT_CASTS_PLUGIN']) if os.environ.get('QM_FLOAT_CASTS_PLUGIN') else ''

HEADER = textwrap.dedent('''\
    #pragma once
    #include <cmath>
    #include "Outside.h"

    inline int rounded(double value) { return static_cast<int>(value + 0.5); }  // SITE

    // Converts only as instantiated with a floating-point argument.
    template <typename T>
    int whole(T value) {
        return value;  // SITE
    }

    #define TRUNCATE(x) ((int)(x))
    ''')

UNIT = textwrap.dedent('''\
    #include "core/Fixture.h"
    #include "core/Extra.h"

    int implicitConversion(float value) {
        int n = value;  // SITE
        return n;
    }

    long explicitCasts(double value) {
        const int a = static_cast<int>(value);  // SITE
        const int b = (int)value;               // SITE
        const long c = long(value);             // SITE
        return a + b + c;
    }

    long roundingCalls(double value) {
        return std::lround(value) + std::llrint(value) + lroundf(1.5f);  // SITE
    }

    int throughMacroAndTemplate(double value) {
        return TRUNCATE(value) + whole(value) + whole(3) + rounded(value) + outside(value);  // SITE
    }

    int noConversion(int value) {
        const double d = value;
        return static_cast<int>(d > 1.0) + value;
    }
    ''')

# A header of the unit's own, not in the precompiled header.
EXTRA = '#pragma once\ninline int doubled(int v) { return 2 * v; }\n'

# A library's header: its conversion is not the client's.
OUTSIDE = 'inline int outside(double value) { return int(value); }\n'


def marked(root):
    """The (file, line) the fixture marks as sites."""
    out = set()
    for rel in ('core/Fixture.h', 'core/Fixture.cpp'):
        with open(os.path.join(root, rel)) as f:
            for number, line in enumerate(f, 1):
                if '// SITE' in line:
                    out.add((rel, number))
    return out


@unittest.skipUnless(PLUGIN and os.path.exists(PLUGIN), 'no float-casts compiler plugin built')
class FloatCastsTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        base = os.path.realpath(self.dir.name)
        self.root = os.path.join(base, 'src')
        self.build = os.path.join(base, 'out')
        outside = os.path.join(base, 'lib')
        for d in (os.path.join(self.root, 'core'), outside, os.path.join(self.build, 'core/CMakeFiles/qm_core_objects.dir')):
            os.makedirs(d)
        self.write(os.path.join(self.root, 'core/Fixture.h'), HEADER)
        self.write(os.path.join(self.root, 'core/Fixture.cpp'), UNIT)
        self.write(os.path.join(outside, 'Outside.h'), OUTSIDE)
        self.write(os.path.join(self.root, 'core/Extra.h'), EXTRA)
        self.list = os.path.join(base, 'float-casts.txt')
        self.write(self.list, '# In all: 10 conversions.\n'
                              'core/Fixture.cpp 8 # the fixture\ncore/Fixture.h 2 # the fixture\n')
        flags = ['-std=c++17', '-I' + self.root, '-isystem', outside]
        self.pch = os.path.join(self.build, 'Fixture.h.pch')
        subprocess.run([CXX, *flags, '-x', 'c++-header', os.path.join(self.root, 'core/Fixture.h'), '-o', self.pch],
                       check=True)
        self.object = 'core/CMakeFiles/qm_core_objects.dir/Fixture.cpp.o'
        self.command = [CXX, *flags, '-Xclang', '-include-pch', '-Xclang', self.pch,
                        '-fplugin=' + PLUGIN,
                        '-Xclang', '-plugin-arg-qm-float-casts', '-Xclang', 'root=' + self.root,
                        '-Xclang', '-plugin-arg-qm-float-casts', '-Xclang', 'matcher=' + os.path.realpath(MATCHER),
                        '-o', self.object, '-c', os.path.join(self.root, 'core/Fixture.cpp')]
        with open(os.path.join(self.build, 'compile_commands.json'), 'w') as f:
            json.dump([{'directory': self.build, 'file': os.path.join(self.root, 'core/Fixture.cpp'),
                        'output': self.object, 'arguments': self.command}], f)
        self.compile()

    def tearDown(self):
        self.dir.cleanup()

    @staticmethod
    def write(path, text):
        with open(path, 'w') as f:
            f.write(text)

    def compile(self):
        subprocess.run(self.command, cwd=self.build, check=True)

    def run_tool(self, *extra, plugin=True):
        args = [sys.executable, TOOL, '--build', self.build, '--root', self.root, '--list', self.list,
                '--clang-query', CLANG_QUERY, *extra]
        if plugin:
            args += ['--plugin', PLUGIN]
        return subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)

    def sites(self, plugin):
        run = self.run_tool('--show', 'core/', plugin=plugin)
        self.assertEqual(run.returncode, 0, run.stdout)
        return run.stdout.split()

    def check(self):
        """The check's exit code, its output and how many units it read from records."""
        run = self.run_tool()
        read = re.search(r"\((\d+) read from the compiler's records, (\d+) parsed by clang-query\)", run.stdout)
        self.assertIsNotNone(read, run.stdout)
        return run.returncode, run.stdout, int(read.group(1))

    def test_the_record_gives_the_sites_clang_query_finds_and_the_fixture_marks(self):
        self.assertTrue(os.path.exists(os.path.join(self.build, self.object + '.float-casts')))
        code, out, read = self.check()
        self.assertEqual((code, read), (0, 1), out)
        recorded = self.sites(plugin=True)
        self.assertEqual(recorded, self.sites(plugin=False))
        self.assertEqual({(s.split(':')[0], int(s.split(':')[1])) for s in recorded}, marked(self.root))
        self.assertEqual(len(recorded), 10, recorded)

    def test_a_record_that_no_longer_describes_the_sources_is_parsed_again(self):
        record = os.path.join(self.build, self.object + '.float-casts')
        obj = os.path.join(self.build, self.object)
        cases = [
            ('its object was written long after it (a compiler cache)',
             lambda: os.utime(obj, ns=(os.stat(record).st_mtime_ns + 10**12,) * 2)),
            ('it is older than the plugin', lambda: os.utime(record, ns=(os.stat(PLUGIN).st_mtime_ns - 10**9,) * 2)),
            ('it is missing', lambda: os.remove(record)),
        ]
        for name, spoil in cases:
            with self.subTest(name):
                self.compile()
                self.assertEqual(self.check()[2], 1)
                spoil()
                code, out, read = self.check()
                self.assertEqual((code, read), (0, 0), out)
        # A header the unit read changes after the compile: clang-query finds its new site, which
        # the old record does not hold.
        self.compile()
        self.write(os.path.join(self.root, 'core/Extra.h'), EXTRA + 'inline int more(float v) { return v; }\n')
        code, out, read = self.check()
        self.assertEqual((code, read), (1, 0), out)
        self.assertIn('core/Extra.h: 1 conversions to an integer, 0 allowed', out)
        # One in the precompiled header: the record is not read, and clang-query cannot read the
        # header any more, which fails the check.
        self.compile()
        self.write(os.path.join(self.root, 'core/Fixture.h'), HEADER + '// changed\n')
        run = self.run_tool()
        self.assertEqual(run.returncode, 1, run.stdout)
        self.assertIn('1 translation unit(s) not parsed', run.stdout)


    def test_a_new_conversion_fails_the_check_with_its_position(self):
        self.write(os.path.join(self.root, 'core/Fixture.cpp'), UNIT + 'int added(double v) { return v; }\n')
        self.compile()
        code, out, read = self.check()
        self.assertEqual((code, read), (1, 1), out)
        self.assertIn('core/Fixture.cpp: 9 conversions to an integer, 8 allowed', out)
        self.assertIn('core/Fixture.cpp:%d:' % (UNIT.count('\n') + 1), out)


if __name__ == '__main__':
    unittest.main()
