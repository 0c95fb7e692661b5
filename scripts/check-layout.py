#!/usr/bin/env python3
"""Checks that the source tree keeps its layout; prints each break and exits 1 when there is one.

- Harvane's folders stand in an order from the ground up (FOLDER_ORDER, the README's layout table): a
  file includes headers of its own folder and of the folders below it, never of one above.
- In pennock/ and quelline/ no files include each other in a circle (a view never includes its window).
"""
import os
import re
import subprocess
import sys

# Keep in step with the README's layout table: a new Harvane folder takes its place here too.
FOLDER_ORDER = ['state', 'boards', 'sentiment', 'exports', 'pools', 'mining', 'themes', 'sectors', 'shell']
CIRCLE_FREE = ('pennock', 'quelline')

INCLUDE = re.compile(r'\s*#\s*include\s*"([^"]+)"')


def tracked_sources(root):
    listed = subprocess.run(['git', '-C', root, 'ls-files', '*.cpp', '*.h'], capture_output=True, text=True,
                            check=True).stdout.split('\n')
    return [f for f in listed if f]


def includes_of(root, path):
    with open(os.path.join(root, path), encoding='utf-8', errors='replace') as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1)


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
        for number, target in includes_of(root, path):
            t = target.split('/')
            if len(t) >= 3 and t[0] == 'harvane' and t[1] != parts[1]:
                if t[1] not in rank or rank[t[1]] > rank[parts[1]]:
                    found.append(f'{path}:{number}: includes {target}, which lies above harvane/{parts[1]}/')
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
        for _, target in includes_of(root, path):
            if target.split('/')[0] == top and target.endswith('.h'):
                other = os.path.splitext(target)[0]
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


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    files = tracked_sources(root)
    problems = upward_includes(root, files) + include_circles(root, files)
    for p in problems:
        print(f'layout: {p}')
    if problems:
        print(f'layout: {len(problems)} break(s) of the layout (README, "Layout")')
        return 1
    print('layout: harvane/ includes only downward; pennock/ and quelline/ have no include circles')
    return 0


if __name__ == '__main__':
    sys.exit(main())
