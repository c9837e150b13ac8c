#!/usr/bin/env python3
"""Tests of tools/check-layers.py on a small project of its own: a table of three layers, a few
files, and a build folder whose compiler's record is a set of .d files (the form the Makefile
generators keep; ninja's log is read through `ninja -t deps` and gives the same lists)."""

import os
import subprocess
import sys
import tempfile
import textwrap
import time
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'check-layers.py')

TABLE = textwrap.dedent('''\
    # Architecture

    | Folder | Holds | Layer | May include |
    |---|---|---|---|
    | `base/` | the base | base | nothing |
    | `gui/` | the toolkit | gui | base |
    | `game/` | the game | game tier | base, gui |
    | `tests/support/` | the test servers | test support | base |
    | `tests/support/world/` | the game's fixtures | test support | base, gui, game tier |
    ''')


class Project:
    def __init__(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = os.path.join(self.dir.name, 'src')
        self.build = os.path.join(self.dir.name, 'out')
        os.makedirs(self.build)
        self.write('ARCHITECTURE.md', TABLE)
        self.write('base/Base.h', '#pragma once\n')
        self.write('gui/Widget.h', '#pragma once\n#include "base/Base.h"\n')
        self.write('gui/Widget.cpp', '#include "gui/Widget.h"\n')
        self.write('game/Screen.h', '#pragma once\n#include "gui/Widget.h"\n')
        self.write('game/Screen.cpp', '#include "game/Screen.h"\n')
        self.write('tests/support/world/Fixture.h', '#pragma once\n#include "game/Screen.h"\n')

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, 'w') as f:
            f.write(text)

    def compiled(self, obj, *files, build=None):
        """Records an object of the build (or of another build folder) compiled from the files
        (source first)."""
        full = os.path.join(build or self.build, obj)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, 'w'):
            pass
        later = time.time() + 10
        os.utime(full, (later, later))
        with open(full + '.d', 'w') as f:
            f.write('%s: \\\n  %s\n' % (obj, ' \\\n  '.join(os.path.join(self.root, p) for p in files)))

    def check(self, build=True, others=()):
        args = [sys.executable, TOOL, '--root', self.root]
        if build:
            args += ['--build', self.build]
        for other in others:
            args += ['--other-build', other]
        r = subprocess.run(args, capture_output=True, text=True)
        return r.returncode, r.stdout + r.stderr


class SourceScan(unittest.TestCase):
    def setUp(self):
        self.p = Project()
        self.addCleanup(self.p.dir.cleanup)

    def test_the_project_as_it_is_holds(self):
        code, out = self.p.check(build=False)
        self.assertEqual(code, 0, out)

    def test_every_include_form_of_an_upper_header_fails(self):
        for line in ('#include "game/Screen.h"', '#include <game/Screen.h>', '#include<game/Screen.h>',
                     '  #  include <game/Screen.h>', '#/* note */include <game/Screen.h> // why',
                     '#include_next <game/Screen.h>', '#include "../game/Screen.h"',
                     '#if __has_include(<game/Screen.h>)\n#endif',
                     '#include \\\n  <game/Screen.h>'):
            with self.subTest(line=line):
                self.p.write('gui/Widget.cpp', '#include "gui/Widget.h"\n%s\n' % line)
                code, out = self.p.check(build=False)
                self.assertEqual(code, 1, out)
                self.assertIn('gui/Widget.cpp (gui) includes', out)
                self.assertIn('(game tier)', out)

    def test_includes_in_comments_and_strings_are_not_read(self):
        self.p.write('gui/Widget.cpp', '#include "gui/Widget.h"\n// #include <game/Screen.h>\n'
                     '/*\n#include <game/Screen.h>\n*/\nconst char* s = R"(\n#include <game/Screen.h>\n)";\n')
        code, out = self.p.check(build=False)
        self.assertEqual(code, 0, out)

    def test_a_system_header_of_a_project_folder_name_is_not_the_project_s(self):
        self.p.write('base/Base.h', '#pragma once\n#include <game/if.h>\n')
        code, out = self.p.check(build=False)
        self.assertEqual(code, 0, out)

    def test_a_folder_without_a_row_fails(self):
        self.p.write('extra/Thing.h', '#pragma once\n')
        code, out = self.p.check(build=False)
        self.assertEqual(code, 1, out)
        self.assertIn('extra/ is not listed in ARCHITECTURE.md', out)


class CompilerRecord(unittest.TestCase):
    def setUp(self):
        self.p = Project()
        self.addCleanup(self.p.dir.cleanup)
        self.p.compiled('gui/Widget.cpp.o', 'gui/Widget.cpp', 'gui/Widget.h', 'base/Base.h')
        self.p.compiled('game/Screen.cpp.o', 'game/Screen.cpp', 'game/Screen.h', 'gui/Widget.h', 'base/Base.h')

    def test_the_build_as_it_is_holds(self):
        code, out = self.p.check()
        self.assertEqual(code, 0, out)
        self.assertIn("the compiler's record of 2 objects checked", out)

    def test_an_include_through_a_macro_fails(self):
        self.p.write('gui/Widget.cpp', '#include "gui/Widget.h"\n#define SCREEN <game/Screen.h>\n#include SCREEN\n')
        self.p.compiled('gui/Widget.cpp.o', 'gui/Widget.cpp', 'gui/Widget.h', 'base/Base.h', 'game/Screen.h')
        code, out = self.p.check()
        self.assertEqual(code, 1, out)
        self.assertIn('gui/Widget.cpp (gui) compiles against game/Screen.h (game tier), through an include '
                      'the scan cannot read', out)

    def test_the_game_through_the_test_support_fails(self):
        self.p.write('gui/tests/WidgetTests.cpp', '#include "tests/support/world/Fixture.h"\n')
        self.p.compiled('gui/tests/WidgetTests.cpp.o', 'gui/tests/WidgetTests.cpp', 'tests/support/world/Fixture.h',
                        'game/Screen.h', 'gui/Widget.h', 'base/Base.h')
        code, out = self.p.check()
        self.assertEqual(code, 1, out)
        self.assertIn('gui/tests/WidgetTests.cpp (gui) compiles against game/Screen.h (game tier), through '
                      'gui/tests/WidgetTests.cpp -> tests/support/world/Fixture.h -> game/Screen.h', out)

    def test_in_a_batch_the_source_that_reaches_the_header_answers(self):
        self.p.write('gui/tests/A.cpp', '#include "gui/Widget.h"\n')
        self.p.write('gui/tests/B.cpp', '#include "tests/support/world/Fixture.h"\n')
        self.p.compiled('gui/tests/batch.o', 'gui/tests/A.cpp', 'gui/tests/B.cpp', 'gui/Widget.h', 'base/Base.h',
                        'tests/support/world/Fixture.h', 'game/Screen.h')
        code, out = self.p.check()
        self.assertEqual(code, 1, out)
        self.assertIn('gui/tests/B.cpp (gui) compiles against game/Screen.h', out)
        self.assertNotIn('gui/tests/A.cpp', out)

    def test_a_record_older_than_its_sources_fails(self):
        later = time.time() + 20
        os.utime(os.path.join(self.p.root, 'gui/Widget.h'), (later, later))
        code, out = self.p.check()
        self.assertEqual(code, 1, out)
        self.assertIn('older than their sources', out)

    def test_a_build_without_a_record_fails(self):
        empty = os.path.join(self.p.dir.name, 'empty')
        os.makedirs(empty)
        self.p.build = empty
        code, out = self.p.check()
        self.assertEqual(code, 1, out)
        self.assertIn('holds no dependency record', out)


class OtherBuildRecord(unittest.TestCase):
    """The release build's record read beside the test build's: an include that only the other
    build's options open (under NDEBUG, through a macro) fails."""

    def setUp(self):
        self.p = Project()
        self.addCleanup(self.p.dir.cleanup)
        self.release = os.path.join(self.p.dir.name, 'release')
        os.makedirs(self.release)
        for build in (None, self.release):
            self.p.compiled('gui/Widget.cpp.o', 'gui/Widget.cpp', 'gui/Widget.h', 'base/Base.h', build=build)
            self.p.compiled('game/Screen.cpp.o', 'game/Screen.cpp', 'game/Screen.h', 'gui/Widget.h',
                            'base/Base.h', build=build)

    def test_both_records_as_they_are_hold(self):
        code, out = self.p.check(others=[self.release])
        self.assertEqual(code, 0, out)
        self.assertIn('2 objects of %s' % self.release, out)

    def test_an_include_only_the_other_build_opens_fails(self):
        self.p.write('gui/Widget.cpp', '#include "gui/Widget.h"\n#ifdef NDEBUG\n#define SCREEN <game/Screen.h>\n'
                     '#include SCREEN\n#endif\n')
        self.p.compiled('gui/Widget.cpp.o', 'gui/Widget.cpp', 'gui/Widget.h', 'base/Base.h')
        self.p.compiled('gui/Widget.cpp.o', 'gui/Widget.cpp', 'gui/Widget.h', 'base/Base.h', 'game/Screen.h',
                        build=self.release)
        self.assertEqual(self.p.check()[0], 0)
        code, out = self.p.check(others=[self.release])
        self.assertEqual(code, 1, out)
        self.assertIn('gui/Widget.cpp (gui) compiles against game/Screen.h (game tier)', out)
        self.assertIn('[gui/Widget.cpp.o]', out)

    def test_a_missing_or_stale_other_build_is_left_to_itself(self):
        later = time.time() + 20
        self.p.compiled('gui/Widget.cpp.o', 'gui/Widget.cpp', 'gui/Widget.h', 'base/Base.h', 'game/Screen.h',
                        build=self.release)
        os.utime(os.path.join(self.release, 'gui/Widget.cpp.o'), (later - 40, later - 40))
        os.utime(os.path.join(self.p.root, 'gui/Widget.cpp'), (later - 30, later - 30))
        self.p.compiled('gui/Widget.cpp.o', 'gui/Widget.cpp', 'gui/Widget.h', 'base/Base.h')
        os.utime(os.path.join(self.p.build, 'gui/Widget.cpp.o'), (later, later))
        code, out = self.p.check(others=[self.release, os.path.join(self.p.dir.name, 'none')])
        self.assertEqual(code, 0, out)
        self.assertIn('1 older than their sources left to that build', out)


if __name__ == '__main__':
    unittest.main()
