#!/usr/bin/env python3
"""Checks that every #include in src/ keeps to the layer table in docs/layers.md.

Usage: tools/check_layers.py [REPO]

Prints "file:line: reason" for each include that breaks the table and exits with 1 when there is one.
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
ROW = re.compile(r'^\|\s*([a-z/]+)\s*\|([^|]*)\|\s*$')


def read_table(path):
    """{layer: [allowed patterns]} from the table in the layers document."""
    table = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = ROW.match(line.strip())
            if m and m.group(1) != "layer":
                table[m.group(1)] = [p.strip() for p in m.group(2).split(",") if p.strip()]
    return table


def layer_of(rel, layers):
    """The longest layer name that rel (a path below src/) lies in."""
    best = None
    for name in layers:
        if rel.startswith(name + "/") and (best is None or len(name) > len(best)):
            best = name
    return best


def allowed(header, own, patterns, layers):
    target = layer_of(header, layers)
    if target is None:
        return False
    if target == own:
        return True
    for p in patterns:
        if p.endswith("*"):
            if header.startswith(p[:-1]):
                return True
        elif target == p:
            return True
    return False


def check(repo):
    table = read_table(os.path.join(repo, "docs", "layers.md"))
    src = os.path.join(repo, "src")
    faults = []
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            own = layer_of(rel, table)
            if own is None:
                faults.append(f"src/{rel}:1: in no layer of docs/layers.md")
                continue
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    kind, header = m.groups()
                    if kind == "<":
                        if header.startswith("SDL") and own != "engine/sdl":
                            faults.append(f"src/{rel}:{number}: SDL header <{header}> outside engine/sdl")
                        continue
                    if "/" not in header:
                        continue  # a header beside the file, or a generated one
                    if not allowed(header, own, table[own], table):
                        faults.append(f"src/{rel}:{number}: layer {own} may not include \"{header}\"")
    return faults


def main():
    repo = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    faults = check(repo)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) break the layer table in docs/layers.md")
        return 1
    print("every include keeps to the layer table")
    return 0


if __name__ == "__main__":
    sys.exit(main())
