#!/usr/bin/env python3
"""Checks that the source tree keeps its layout; prints each break and exits 1 when there is one.

- Harvane's folders stand in an order from the ground up (FOLDER_ORDER, the README's layout table): a
  file includes headers of its own folder and of the folders below it, never of one above.
- No program includes another program's files (harvane/, pennock/, quelline/ among each other), and
  common/, shared by all of them, includes none of theirs.
- In pennock/ and quelline/ no files include each other in a circle (a view never includes its window).

Both forms of include are read, "..." and <...>. A quoted name is looked for beside the including file
first and then from the repo root, the include path the build gives; a name in angle brackets from the
root only. Names that lie in no tracked folder (system and Qt headers) are left alone.

  check-layout.py [ROOT]      checks the tree at ROOT (the repo this script lies in by default)
  check-layout.py --self-test plants each kind of break in a scratch copy of the tree and checks that it
                              is named, and that the unplanted copy passes
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

# Keep in step with the README's layout table: a new Harvane folder takes its place here too.
FOLDER_ORDER = ['state', 'boards', 'sentiment', 'exports', 'pools', 'mining', 'themes', 'sectors', 'shell']
PROGRAMS = ('harvane', 'pennock', 'quelline')
SHARED = 'common'
CIRCLE_FREE = ('pennock', 'quelline')

INCLUDE = re.compile(r'\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')


def tracked_sources(root):
    listed = subprocess.run(['git', '-C', root, 'ls-files', '*.cpp', '*.h'], capture_output=True, text=True,
                            check=True).stdout.split('\n')
    return [f for f in listed if f]


class Include:
    """One include line: as written ("x.h" or <x.h>) and the repo file it names, or None."""

    def __init__(self, number, written, resolved):
        self.number = number
        self.written = written
        self.resolved = resolved

    def shown(self):
        # The plain root-relative quoted form shows as before; any other form names the file it reaches.
        if self.written == f'"{self.resolved}"':
            return self.resolved
        return f'{self.written} ({self.resolved})'


def resolve(root, path, name, quoted):
    candidates = []
    if quoted:
        candidates.append(os.path.join(os.path.dirname(path), name))
    candidates.append(name)
    for c in candidates:
        normal = os.path.normpath(c).replace(os.sep, '/')
        if normal.startswith('../') or normal == '..' or os.path.isabs(normal):
            continue
        if os.path.isfile(os.path.join(root, normal)):
            return normal
    return None


def includes_of(root, path):
    """The includes of a file that name a file of the repo, resolved to its path from the root."""
    with open(os.path.join(root, path), encoding='utf-8', errors='replace') as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            quoted = m.group(1) is not None
            name = m.group(1) if quoted else m.group(2)
            resolved = resolve(root, path, name, quoted)
            if resolved:
                yield Include(number, f'"{name}"' if quoted else f'<{name}>', resolved)


def upward_includes(root, files):
    rank = {d: i for i, d in enumerate(FOLDER_ORDER)}
    found = []
    for path in files:
        parts = path.split('/')
        if len(parts) < 3 or parts[0] != 'harvane':
            continue
        if parts[1] not in rank:
            found.append(f'{path}: harvane/{parts[1]}/ has no place in the folder order of scripts/check-layout.py')
            continue
        for inc in includes_of(root, path):
            t = inc.resolved.split('/')
            if len(t) >= 3 and t[0] == 'harvane' and t[1] != parts[1]:
                if t[1] not in rank or rank[t[1]] > rank[parts[1]]:
                    found.append(f'{path}:{inc.number}: includes {inc.shown()}, which lies above harvane/{parts[1]}/')
    return found


def crossing_includes(root, files):
    """Includes of one program's files from another program or from the shared code."""
    found = []
    for path in files:
        top = path.split('/')[0]
        if top not in PROGRAMS and top != SHARED:
            continue
        for inc in includes_of(root, path):
            other = inc.resolved.split('/')[0]
            if other not in PROGRAMS or other == top:
                continue
            if top == SHARED:
                found.append(f'{path}:{inc.number}: includes {inc.shown()}, a file of {other}/; '
                             f'{SHARED}/ is shared by the programs and includes none of their files')
            else:
                found.append(f'{path}:{inc.number}: includes {inc.shown()}, a file of {other}/; '
                             f'{top}/ never includes another program\'s files')
    return found


def include_circles(root, files):
    """Circles among the files (a .h and its .cpp count as one unit) of each circle-free folder."""
    graph = {}
    for path in files:
        top = path.split('/')[0]
        if top not in CIRCLE_FREE:
            continue
        unit = os.path.splitext(path)[0]
        graph.setdefault(unit, set())
        for inc in includes_of(root, path):
            if inc.resolved.split('/')[0] == top and inc.resolved.endswith('.h'):
                other = os.path.splitext(inc.resolved)[0]
                if other != unit:
                    graph[unit].add(other)

    # Tarjan's strongly connected components, iteratively.
    index, low, on_stack, stack, circles, counter = {}, {}, set(), [], [], [0]
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph.get(start, ()))))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, edges = work[-1]
            advanced = False
            for nxt in edges:
                if nxt not in index:
                    index[nxt] = low[nxt] = counter[0]
                    counter[0] += 1
                    stack.append(nxt)
                    on_stack.add(nxt)
                    work.append((nxt, iter(sorted(graph.get(nxt, ())))))
                    advanced = True
                    break
                if nxt in on_stack:
                    low[node] = min(low[node], index[nxt])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    circles.append(sorted(component))
    return [f'these include each other in a circle: {" ".join(c)}' for c in circles]


def layout_problems(root, files):
    return upward_includes(root, files) + crossing_includes(root, files) + include_circles(root, files)


def first_file(files, folder, extension):
    return next(f for f in sorted(files) if f.startswith(folder) and f.endswith(extension))


def self_test(root):
    """Plants each kind of break once in a scratch copy of the tree; each must be named, the copy unplanted
    must pass. Returns the number of cases that went wrong."""
    files = tracked_sources(root)
    boards = first_file(files, 'harvane/boards/', '.cpp')
    shell_header = first_file(files, 'harvane/shell/', '.h')
    state_header = first_file(files, 'harvane/state/', '.h')
    pennock_file = first_file(files, 'pennock/', '.cpp')
    quelline_header = first_file(files, 'quelline/', '.h')
    common_file = first_file(files, 'common/', '.cpp')
    # A view that its window includes: the window is some pennock/ header that includes another one.
    window, view = next((f, inc.resolved) for f in sorted(files) if f.startswith('pennock/') and f.endswith('.h')
                        for inc in includes_of(root, f)
                        if inc.resolved.startswith('pennock/') and inc.resolved.endswith('.h'))
    shell_name = os.path.basename(shell_header)
    cases = [
        # (file, include line, text the report must hold)
        (boards, f'#include "{shell_header}"', f'includes {shell_header}, which lies above harvane/boards/'),
        (boards, f'#include "../shell/{shell_name}"',
         f'includes "../shell/{shell_name}" ({shell_header}), which lies above harvane/boards/'),
        (boards, f'#include <{shell_header}>', f'includes <{shell_header}> ({shell_header}), which lies above'),
        (pennock_file, f'#include "{quelline_header}"',
         f'includes {quelline_header}, a file of quelline/; pennock/ never includes another program'),
        (common_file, f'#include "{state_header}"',
         f'includes {state_header}, a file of harvane/; common/ is shared by the programs'),
        (view, f'#include "{window}"', 'these include each other in a circle: '),
    ]
    failures = 0
    with tempfile.TemporaryDirectory(prefix='check-layout-') as scratch:
        for f in files:
            os.makedirs(os.path.join(scratch, os.path.dirname(f)), exist_ok=True)
            shutil.copyfile(os.path.join(root, f), os.path.join(scratch, f))
        clean = layout_problems(scratch, files)
        if clean:
            print('layout self-test: the unplanted copy does not pass:', *clean, sep='\n  ')
            failures += 1
        for path, line, expected in cases:
            full = os.path.join(scratch, path)
            with open(full, encoding='utf-8', errors='replace') as f:
                original = f.read()
            number = original.count('\n') + (0 if original.endswith('\n') else 1) + 1
            with open(full, 'w', encoding='utf-8') as f:
                f.write(original + ('' if original.endswith('\n') else '\n') + line + '\n')
            problems = layout_problems(scratch, files)
            with open(full, 'w', encoding='utf-8') as f:
                f.write(original)
            where = f'{path}:{number}: ' if 'circle' not in expected else ''
            named = [p for p in problems if where + expected in p]
            if 'circle' in expected:
                unit = lambda f: os.path.splitext(f)[0]
                named = [p for p in named if unit(view) in p.split() and unit(window) in p.split()]
            if not named:
                print(f'layout self-test: {line} in {path} is not named as expected ("{where}{expected}"); '
                      f'the check says:', *(problems or ['nothing']), sep='\n  ')
                failures += 1
            else:
                print(f'layout self-test: {line} in {path}: layout: {named[0]}')
    return failures


def main():
    if sys.argv[1:] == ['--self-test']:
        root = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
        failures = self_test(root)
        print(f'layout self-test: {"every planted break is named" if not failures else "FAILED"}')
        return 1 if failures else 0
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    files = tracked_sources(root)
    problems = layout_problems(root, files)
    for p in problems:
        print(f'layout: {p}')
    if problems:
        print(f'layout: {len(problems)} break(s) of the layout (README, "Layout")')
        return 1
    print('layout: harvane/ includes only downward; no program includes another\'s files, common/ none of '
          'theirs; pennock/ and quelline/ have no include circles')
    return 0


if __name__ == '__main__':
    sys.exit(main())
