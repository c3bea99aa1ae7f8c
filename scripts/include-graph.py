#!/usr/bin/env python3
"""Prints the include graph between the source folders and its cycles.

Each edge "a -> b (n)" says that n files of folder a include a header of
folder b (quoted includes "b/..." or generated "ui_*.h" of folder b).
Exits 1 when the graph has a cycle, or when a file outside app/ includes a
header from app/ or a generated form header of another folder.
"""
import os
import re
import sys

FOLDERS = ["base", "app", "device", "timing", "storage", "analysis", "view", "dialogs", "sound"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def ui_owners(root):
    """Maps each generated form header ui_X.h to the folder of X.ui."""
    owners = {}
    for folder in FOLDERS:
        for dirpath, _, files in os.walk(os.path.join(root, folder)):
            for f in files:
                if f.endswith(".ui"):
                    owners["ui_" + f[:-3] + ".h"] = folder
    return owners


def edges(root):
    owners = ui_owners(root)
    graph = {f: {} for f in FOLDERS}
    faults = []
    for folder in FOLDERS:
        for dirpath, _, files in os.walk(os.path.join(root, folder)):
            for f in sorted(files):
                if not f.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, f)
                rel = os.path.relpath(path, root)
                with open(path, encoding="utf-8") as fh:
                    text = fh.read()
                for inc in INCLUDE.findall(text):
                    if inc.startswith("ui_"):
                        target = owners.get(inc)
                    else:
                        target = inc.split("/", 1)[0] if "/" in inc else None
                    if target not in graph or target == folder:
                        continue
                    graph[folder][target] = graph[folder].get(target, 0) + 1
                    if target == "app" and folder != "app":
                        faults.append(f"{rel} includes {inc} from app/")
                    if inc.startswith("ui_"):
                        faults.append(f"{rel} includes {inc}, the form of {target}/")
    return graph, faults


def cycles(graph):
    """Every elementary cycle, each once, starting at its smallest folder."""
    found = []
    order = {f: i for i, f in enumerate(FOLDERS)}

    def walk(start, node, path, seen):
        for nxt in sorted(graph[node], key=order.get):
            if nxt == start:
                found.append(path + [start])
            elif nxt not in seen and order[nxt] > order[start]:
                walk(start, nxt, path + [nxt], seen | {nxt})

    for start in FOLDERS:
        walk(start, start, [start], {start})
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    graph, faults = edges(root)
    print("Folder include graph (files including):")
    for folder in FOLDERS:
        targets = ", ".join(f"{t} ({n})" for t, n in sorted(graph[folder].items()))
        print(f"  {folder:9s} -> {targets if targets else '-'}")
    found = cycles(graph)
    print(f"Cycles: {len(found)}")
    for c in found[:50]:
        print("  " + " -> ".join(c))
    if len(found) > 50:
        print(f"  ... and {len(found) - 50} more")
    for f in faults:
        print("Fault: " + f)
    return 1 if found or faults else 0


if __name__ == "__main__":
    sys.exit(main())
