#!/usr/bin/env python3
"""The include graph of Source/, by folder and by class.

    python3 Tools/include-graph.py [SOURCE_DIR]

Prints the folders with their lines, which folder includes which, and the
cycles: between folders, and between classes (a class is its .h and .cpp,
and any further .cpp that starts with its name). The core library's folders
(CORE) are one layer: the files the Layout places there include each other
both ways (the service reads archives, the archives hold the device's
records), and their cycles are listed but allowed. Exits 1 on any other
cycle.
"""
import os
import re
import sys
from collections import defaultdict

CORE = ("Protocol", "PICLoader", "Application/Core")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def source_files(root):
    for folder, _, names in os.walk(root):
        for name in sorted(names):
            if name.endswith((".h", ".cpp")):
                yield os.path.relpath(os.path.join(folder, name), root)


def resolve(include, files, by_name, includer):
    # A path as written from the includer's folder, from one of the include
    # roots, or else the one file of that name.
    here = os.path.dirname(includer)
    for candidate in (os.path.normpath(os.path.join(here, include)), include,
                      os.path.join("EditorComponents", include)):
        if candidate in files:
            return candidate
    found = by_name.get(os.path.basename(include), [])
    return found[0] if len(found) == 1 else None


def class_of(path, headers):
    folder, name = os.path.split(path)
    stem = os.path.splitext(name)[0]
    # EditComponentUpdate.cpp belongs to EditComponent.
    while stem and os.path.join(folder, stem + ".h") not in headers:
        match = re.match(r"^(.*[a-z])[A-Z][a-z0-9]*$", stem)
        if not match:
            return os.path.join(folder, os.path.splitext(name)[0])
        stem = match.group(1)
    return os.path.join(folder, stem) if stem else path


def cycles(graph):
    """The strongly connected components with more than one node."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    counter = [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for target in graph.get(node, ()):
            if target not in index:
                visit(target)
                low[node] = min(low[node], low[target])
            elif target in on_stack:
                low[node] = min(low[node], index[target])
        if low[node] == index[node]:
            component = []
            while True:
                top = stack.pop()
                on_stack.discard(top)
                component.append(top)
                if top == node:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    sys.setrecursionlimit(10000)
    for node in list(graph):
        if node not in index:
            visit(node)
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "Source")
    files = set(source_files(root))
    headers = {f[:-2] + ".h" for f in files if f.endswith(".h")} | {f for f in files if f.endswith(".h")}
    by_name = defaultdict(list)
    for f in files:
        by_name[os.path.basename(f)].append(f)

    folder_lines = defaultdict(int)
    folder_graph = defaultdict(set)
    class_graph = defaultdict(set)
    for f in sorted(files):
        with open(os.path.join(root, f), encoding="utf-8", errors="replace") as stream:
            text = stream.read()
        folder_lines[os.path.dirname(f)] += text.count("\n")
        for include in INCLUDE.findall(text):
            target = resolve(include, files, by_name, f)
            if target is None:
                continue
            if os.path.dirname(target) != os.path.dirname(f):
                folder_graph[os.path.dirname(f)].add(os.path.dirname(target))
            source_class, target_class = class_of(f, headers), class_of(target, headers)
            if source_class != target_class:
                class_graph[source_class].add(target_class)

    print("Lines per folder:")
    for folder in sorted(folder_lines):
        print(f"  {folder_lines[folder]:6d}  {folder}")
    print("Folder includes:")
    for folder in sorted(folder_graph):
        print(f"  {folder} -> {', '.join(sorted(folder_graph[folder]))}")
    folder_cycles = cycles(folder_graph)
    allowed = [c for c in folder_cycles if all(folder in CORE for folder in c)]
    folder_cycles = [c for c in folder_cycles if c not in allowed]
    class_cycles = cycles(class_graph)
    print("Folder cycles:" + ("" if folder_cycles else " none"))
    for cycle in folder_cycles:
        print("  " + " <-> ".join(cycle))
    for cycle in allowed:
        print("  (inside the core, allowed) " + " <-> ".join(cycle))
    print("Class cycles:" + ("" if class_cycles else " none"))
    for cycle in class_cycles:
        print("  " + " <-> ".join(cycle))
    return 1 if folder_cycles or class_cycles else 0


if __name__ == "__main__":
    sys.exit(main())
