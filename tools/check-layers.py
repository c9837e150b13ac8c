#!/usr/bin/env python3
"""The layer check: every include of the project's sources against the folder table of
ARCHITECTURE.md.

    tools/check-layers.py --root ROOT [--build BUILD_DIR] [--other-build BUILD_DIR] [--ninja NINJA]

A file may include headers of its own layer and of the layers its folder's row names under "May
include"; a file in a tests/ or bench/ folder may also include the "test support" layer and the
layers named after "tests:" in that cell. Every folder with sources must have a row of its own (its
tests/, bench/ and tools/ belong to it).

Two readings, both judged against the table:

- The sources: every include each file names, in every form the preprocessor reads (quoted or
  angled, `#include_next`, `__has_include`, spaces or comments around the `#`), resolved as the
  compiler resolves it (a quoted name first beside the file, then from the project root, the one
  include folder of the build). A file may name only headers of the layers its row allows.
- With --build, what the compiler opened: the dependency record of every object the build
  compiles (ninja's deps log, or the compiler's .d files of another generator). Every project file
  in an object's record must come from its sources, or from a header they may include (their
  precompiled header's among them), through includes that each keep to the table: an include the
  first reading cannot see (through a macro, a precompiled header of another layer) counts all
  the same. And a header of the game tier or the app must not be in the record of a source whose
  row does not name that layer, whatever the path (the test support's included). In a unity batch
  a header is charged to the sources that reach it through the includes they name. A record older
  than a file in it, or an object not compiled yet, fails: the check runs after the build.
- With --other-build, the same for another build of the same sources where it exists (the test
  build reads the release build's record, whose options, NDEBUG among them, can open other
  files): a folder with no record is passed over, and objects older than their sources are left
  to that build, whose own check runs after it builds; every other object is judged as above.

Exits with status 1 and a list of every violation, or prints how much it checked.
"""

import argparse
import os
import re
import subprocess
import sys

SOURCE_EXTENSIONS = ('.cpp', '.cc', '.cxx', '.c')
SCANNED_EXTENSIONS = SOURCE_EXTENSIONS + ('.h', '.hpp', '.hh', '.hxx', '.inl', '.ipp', '.inc', '.def')

TEST_PARTS = re.compile(r'(^|/)(tests|bench)/')
OWNED_SUBFOLDER = re.compile(r'/(tests|bench|tools)(/.*)?$')


class Table:
    """The folder table: each row's layer and the layers it may include."""

    def __init__(self, root):
        self.layer = {}
        self.allowed = {}
        self.test_allowed = {}
        row = re.compile(r'^\| `([^`]+)/` \|')
        with open(os.path.join(root, 'ARCHITECTURE.md'), encoding='utf-8') as f:
            for line in f:
                m = row.match(line)
                if not m:
                    continue
                cells = line.rstrip('\n').split('|')
                # | folder | holds | layer | may include |: the last two cells, so that a "|" in
                # the description cannot shift them.
                layer = cells[-3].strip()
                may = cells[-2].strip()
                extra = ''
                m2 = re.match(r'^(.*)tests: *(.*)$', may)
                if m2:
                    may, extra = m2.group(1), m2.group(2)
                names = lambda text: [n.strip() for n in text.split(',')
                                      if n.strip() not in ('', '-', 'nothing', '(none)')]
                folder = m.group(1)
                self.layer[folder] = layer
                self.allowed[folder] = {layer, *names(may)}
                self.test_allowed[folder] = self.allowed[folder] | set(names(extra)) | {'test support'}
        if not self.layer:
            sys.exit('ARCHITECTURE.md has no folder table')
        # Longest folders first, so that the first prefix that matches is the closest row.
        self.folders = sorted(self.layer, key=len, reverse=True)
        self._rows = {}

    def row_of(self, path):
        """The row (folder) that holds a path relative to the root, or None."""
        d = os.path.dirname(path)
        if d in self._rows:
            return self._rows[d]
        found = None
        for f in self.folders:
            if d == f or d.startswith(f + '/'):
                found = f
                break
        self._rows[d] = found
        return found

    def may_include(self, path):
        """The layers the file at the path may include (None when no row holds it)."""
        row = self.row_of(path)
        if row is None:
            return None
        return self.test_allowed[row] if TEST_PARTS.search(path) else self.allowed[row]

    def layer_of(self, path):
        row = self.row_of(path)
        return self.layer[row] if row else None


# Comments and literals, so that an include inside a comment is not read and a comment between
# "#" and "include" is: raw strings first, then strings, characters and both kinds of comment.
LEXEMES = re.compile(r'R"([^(\s\\]{0,16})\(.*?\)\1"'
                     r'|"(?:\\.|[^"\\\n])*"'
                     r"|'(?:\\.|[^'\\\n])*'"
                     r'|/\*.*?\*/'
                     r'|//[^\n]*', re.S)
DIRECTIVE = re.compile(r'^[ \t]*#[ \t]*(include|include_next|import)\b[ \t]*(?:([<"])([^>"\n]*)[>"]|(\S.*))?',
                       re.M)
HAS_INCLUDE = re.compile(r'\b__has_include(?:_next)?[ \t]*\([ \t]*([<"])([^>"\n]*)[>"][ \t]*\)')


def strip_comments(text):
    def keep(m):
        s = m.group(0)
        if s.startswith('/'):
            # A comment is one space; the lines it spanned stay lines.
            return ' ' + '\n' * s.count('\n')
        if s.startswith('R'):
            # A raw string's lines are no directives (other literals end on their line).
            return 'R""' + '\n' * s.count('\n')
        return s
    return LEXEMES.sub(keep, text)


def named_includes(text):
    """(form, name) of every include the file names: form is '"' or '<', or 'macro' for a
    computed include (its name then the macro's text)."""
    text = text.replace('\\\n', '')
    text = strip_comments(text)
    found = []
    for m in DIRECTIVE.finditer(text):
        if m.group(2):
            found.append((m.group(2), m.group(3).strip()))
        elif m.group(4):
            found.append(('macro', m.group(4).strip()))
    for m in HAS_INCLUDE.finditer(text):
        found.append((m.group(1), m.group(2).strip()))
    return found


class Project:
    def __init__(self, root, *builds):
        self.root = os.path.realpath(root)
        self.excluded = [os.path.join(self.root, 'build'), os.path.join(self.root, '.git')]
        self.excluded += [os.path.realpath(b) for b in builds if b]
        self.files = []
        for d, subdirs, names in os.walk(self.root):
            subdirs[:] = sorted(s for s in subdirs if not self.is_excluded(os.path.join(d, s)))
            for n in sorted(names):
                if n.endswith(SCANNED_EXTENSIONS):
                    self.files.append(os.path.relpath(os.path.join(d, n), self.root))

    def is_excluded(self, path):
        return any(path == e or path.startswith(e + '/') for e in self.excluded)

    def relative(self, path):
        """The path relative to the root when it is a project file, else None."""
        path = os.path.normpath(path)
        if not path.startswith(self.root + '/') or self.is_excluded(path):
            return None
        return path[len(self.root) + 1:]

    def resolve(self, including, form, name):
        """The project file an include names, as the compiler finds it, or None (a system header,
        a generated one, or a name that is not there)."""
        candidates = []
        if form == '"':
            candidates.append(os.path.join(self.root, os.path.dirname(including), name))
        candidates.append(os.path.join(self.root, name))
        for c in candidates:
            if os.path.isfile(c):
                return self.relative(c)
        return None


def scan_sources(project, table):
    """The direct includes of every file, {file: [(the name as written, header)]}, and the
    problems."""
    problems = []
    unlisted = set()
    graph = {}
    for src in project.files:
        d = OWNED_SUBFOLDER.sub('', os.path.dirname(src))
        # The build's own C helpers (cmake/PackedRelocations.c) hold no layer's code.
        if d not in table.layer and not src.endswith('.c'):
            unlisted.add(d + '/')
        with open(os.path.join(project.root, src), encoding='utf-8', errors='replace') as f:
            text = f.read()
        edges = []
        for form, name in named_includes(text):
            if form == 'macro':
                continue  # its header is in the compiler's record
            header = project.resolve(src, form, name)
            if header:
                shown = '<%s>' % name if form == '<' else '"%s"' % name
                edges.append((shown, header))
        graph[src] = edges
        may = table.may_include(src)
        if may is None:
            continue
        for shown, header in edges:
            target_layer = table.layer_of(header)
            if target_layer is None:
                continue  # its folder is reported as unlisted through its own sources
            if target_layer not in may:
                problems.append('%s (%s) includes %s (%s)' % (src, table.layer_of(src), shown, target_layer))
    for d in sorted(unlisted):
        problems.append('%s is not listed in ARCHITECTURE.md' % d)
    return graph, problems


def read_ninja_deps(ninja, build):
    """{object: [input paths]} from ninja's deps log, for every object the build compiles (None
    for one it has not compiled yet). The log may also hold objects the build no longer makes."""
    run = lambda *tool: subprocess.run([ninja, '-C', build, '-t', *tool], check=True, capture_output=True,
                                       text=True, errors='replace').stdout
    compiled = set()
    for line in run('targets', 'all').splitlines():
        output, _, rule = line.rpartition(': ')
        if output.endswith('.o') and '_COMPILER__' in rule:
            compiled.add(output)
    out = run('deps')
    deps = {}
    current = None
    for line in out.splitlines():
        if not line:
            current = None
        elif line[0] in ' \t':
            if current is not None:
                current.append(line.strip())
        else:
            target = line.split(': #deps', 1)[0]
            current = deps.setdefault(target, [])
    return {o: deps.get(o) for o in compiled}


def read_depfiles(build):
    """{output: [input paths]} from the compiler's .d files (the Makefile generators keep them)."""
    deps = {}
    for d, subdirs, names in os.walk(build):
        for n in names:
            if not n.endswith('.d'):
                continue
            with open(os.path.join(d, n), encoding='utf-8', errors='replace') as f:
                text = f.read().replace('\\\n', ' ')
            head, sep, rest = text.partition(': ')
            if not sep:
                continue
            paths = re.findall(r'(?:\\ |[^\s])+', rest)
            deps[head.strip()] = [p.replace('\\ ', ' ') for p in paths]
    return deps


# The layers above the toolkit: a source whose row does not name one of them compiles against
# none of its headers, by any path (test support included).
UPPER_LAYERS = ('game tier', 'app')


def closure(graph, roots):
    """The files the roots reach through the graph's edges (roots not included unless reached)."""
    seen = set()
    todo = list(roots)
    while todo:
        for h in graph.get(todo.pop(), ()):
            if h not in seen:
                seen.add(h)
                todo.append(h)
    return seen


def tops(found, graph):
    """Of the headers found, those that no other header found includes (directly or not): where
    each chain of violations starts."""
    below = closure(graph, found)
    return sorted(h for h in found if h not in below)


def chain(graph, roots, target):
    """The shortest include chain from one of the roots to the target, as a list, or None."""
    parent = {r: None for r in roots}
    todo = list(roots)
    while todo:
        nxt = []
        for f in todo:
            for h in graph.get(f, ()):
                if h not in parent:
                    parent[h] = f
                    if h == target:
                        path = [h]
                        while parent[path[-1]] is not None:
                            path.append(parent[path[-1]])
                        return path[::-1]
                    nxt.append(h)
        todo = nxt
    return None


def precompiled_roots(project, build, inputs, memo={}):
    """{project header: precompiled header} of the precompiled headers an object was compiled
    with (each cmake_pch.hxx in its record lists its headers)."""
    roots = {}
    for p in inputs:
        if not p.endswith('cmake_pch.hxx'):
            continue
        path = p if os.path.isabs(p) else os.path.join(build, p)
        if path not in memo:
            found = set()
            try:
                with open(path, encoding='utf-8', errors='replace') as f:
                    for form, name in named_includes(f.read()):
                        rel = project.relative(name) if form != 'macro' and os.path.isabs(name) else None
                        if rel:
                            found.add(rel)
            except OSError:
                pass
            memo[path] = found
        for h in memo[path]:
            roots.setdefault(h, os.path.relpath(path, build))
    return roots


def who(sources):
    if len(sources) == 1:
        return sources[0]
    return '%s and %d more source%s' % (sources[0], len(sources) - 1, '' if len(sources) == 2 else 's')


def shown(via, pch):
    """An include chain as text, from the precompiled header when it starts in one."""
    text = ' -> '.join(via)
    return '%s -> %s' % (pch[via[0]], text) if via[0] in pch else text


def check_compiled(project, table, build, ninja, graph, stale_fails=True):
    """Problems of the compiler's record, judged against the table: (problems, objects checked,
    records read, objects passed over as stale). With stale_fails off, an object older than its
    sources or not compiled is passed over instead of failing."""
    build = os.path.realpath(build)
    if ninja and os.path.isfile(os.path.join(build, 'build.ninja')):
        deps = read_ninja_deps(ninja, build)
    else:
        deps = read_depfiles(build)
    full = {f: [h for _, h in edges] for f, edges in graph.items()}
    # The includes that keep to the table.
    kept = {}
    for f, edges in graph.items():
        may = table.may_include(f) or set()
        kept[f] = [h for _, h in edges if table.layer_of(h) in may]
    problems = []
    stale = []
    objects = 0
    mtimes = {}

    def mtime(path):
        if path not in mtimes:
            try:
                mtimes[path] = os.stat(path).st_mtime_ns
            except OSError:
                mtimes[path] = None
        return mtimes[path]

    for output, inputs in sorted(deps.items()):
        if not output.endswith('.o'):
            continue
        if inputs is None:
            stale.append(output)
            continue
        files = set()
        for p in inputs:
            rel = project.relative(p if os.path.isabs(p) else os.path.join(build, p))
            if rel is not None and table.row_of(rel) is not None:
                files.add(rel)
        sources = sorted(f for f in files if f.endswith(SOURCE_EXTENSIONS))
        if not sources:
            continue  # a generated source or a precompiled header's: its users' records hold its headers
        objects += 1
        # A record older than a file in it is not what the sources now compile to.
        built = mtime(output if os.path.isabs(output) else os.path.join(build, output))
        if built is None or any((mtime(os.path.join(project.root, f)) or 0) > built for f in files):
            stale.append(output)
            continue
        opened = files - set(sources)
        layer = lambda f: table.layer_of(f)
        barred = lambda h, among: [s for s in among if layer(h) not in table.may_include(s)]
        # Every file the compiler opened comes from a file that the object's sources may include
        # (a source itself, a header it names, a header of its precompiled header) through
        # includes that keep to the table. One that does not came through an include the scan
        # cannot read (a macro, a precompiled header's list), or through a named one that breaks
        # the table, which the scan reports.
        entries = set(sources) | {h for h in opened if not barred(h, sources)}
        explained = entries | closure(kept, entries)
        named = closure(full, sources)
        unread = {h for h in opened if h not in explained and h not in named}
        pch = precompiled_roots(project, build, inputs)
        for h in tops(unread, full):
            via = chain(full, sorted(pch), h) if h not in pch else [h]
            how = ('through %s' % shown(via, pch)) if via else \
                  'through an include the scan cannot read (a macro?)'
            bs = barred(h, sources)
            problems.append('%s (%s) compiles against %s (%s), %s [%s]' % (
                who(bs), layer(bs[0]), h, layer(h), how, output))
        # The layers above the toolkit count whatever the path: a header of one of them in the
        # record of a source that may not include it. In a unity batch the record is the batch's:
        # the sources that reach the header through their includes answer for it.
        upper = {h for h in opened if layer(h) in UPPER_LAYERS} - unread
        if not any(barred(h, sources) for h in upper):
            continue
        for s in sources:
            mine = closure(full, [s]) if len(sources) > 1 else named
            roots = [s] if any(h in mine for h in upper) else sorted(entries)
            found = {h for h in upper if barred(h, [s]) and (h in mine or h not in named)}
            for h in tops(found, full):
                via = chain(full, roots, h) or [h]
                problems.append('%s (%s) compiles against %s (%s), through %s [%s]' % (
                    s, layer(s), h, layer(h), shown(via, pch), output))
    if stale and stale_fails:
        problems.append('%d object(s) are older than their sources or missing (%s): build %s, then check '
                        'again' % (len(stale), who(stale).replace('source', 'object'), build))
    return problems, objects, len(deps), len(stale)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--root', required=True, help='the project root')
    parser.add_argument('--build', help='a build folder: also check what its compiler opened')
    parser.add_argument('--other-build', action='append', default=[],
                        help='another build folder of the sources, checked where it has built')
    parser.add_argument('--ninja', help='the ninja of the build folders (their deps logs)')
    args = parser.parse_args()

    table = Table(args.root)
    project = Project(args.root, args.build, *args.other_build)
    graph, problems = scan_sources(project, table)
    summary = '%d files scanned' % len(project.files)
    if args.build:
        compiled, objects, records, _ = check_compiled(project, table, args.build, args.ninja, graph)
        if records == 0:
            problems.append('%s holds no dependency record: build it first' % args.build)
        problems += compiled
        summary += ', the compiler\'s record of %d objects checked' % objects
    for other in args.other_build:
        if not os.path.isdir(other) or os.path.realpath(other) == os.path.realpath(args.build or ''):
            continue
        compiled, objects, records, stale = check_compiled(project, table, other, args.ninja, graph,
                                                           stale_fails=False)
        if records == 0:
            continue
        problems += compiled
        summary += ', %d objects of %s' % (objects, other)
        if stale:
            summary += ' (%d older than their sources left to that build)' % stale
    if problems:
        print('%d layer violation(s):\n  %s' % (len(problems), '\n  '.join(problems)))
        return 1
    print('Layers hold: ' + summary)
    return 0


if __name__ == '__main__':
    sys.exit(main())
