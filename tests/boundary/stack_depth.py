#!/usr/bin/env python3
"""The deepest chain of calls from ROOT through the call graphs g++ writes
with -fcallgraph-info=su (one .ci file a translation unit), in bytes of stack,
printed as one line a call. Refuses, with exit code 1, what it cannot bound:
recursion, a frame of unbounded size, a call through a pointer.
  stack_depth.py ROOT FILE.ci...
ROOT is a function's symbol (its mangled name; DosRuntimeMain for C linkage).
"""
import re
import sys

NODE = re.compile(r'node: \{ title: "([^"]+)" label: "([^"]*)"')
EDGE = re.compile(r'edge: \{ sourcename: "([^"]+)" targetname: "([^"]+)"')
FRAME = re.compile(r'\\n(\d+) bytes \(([a-z,]+)\)')


def read_graphs(paths):
    frames, names, calls = {}, {}, {}
    for path in paths:
        with open(path, encoding="utf-8") as graph:
            for line in graph:
                node = NODE.match(line)
                if node:
                    title, label = node.groups()
                    frame = FRAME.search(label)
                    if frame:  # defined here; a node without a frame is a call out of this file
                        frames[title] = (int(frame.group(1)), frame.group(2))
                        names[title] = label.split("\\n")[0]
                    continue
                edge = EDGE.match(line)
                if edge:
                    calls.setdefault(edge.group(1), []).append(edge.group(2))
    return frames, names, calls


class Unbounded(Exception):
    pass


def deepest(root, frames, names, calls):
    """(bytes, chain) of the deepest path from root; functions with no graph
    (assembly routines, the compiler's helpers) count as frames of 0."""
    known = {}

    def walk(title, path):
        if title in known:
            return known[title]
        if title in path:
            raise Unbounded("recursion: " + " -> ".join(names.get(t, t) for t in path + [title]))
        if title == "__indirect_call":
            raise Unbounded("a call through a pointer in " + names.get(path[-1], path[-1]))
        size, kind = frames.get(title, (0, "static"))
        if "bounded" not in kind and kind != "static":
            raise Unbounded("a frame of unbounded size: " + names.get(title, title))
        best = (0, [])
        for callee in calls.get(title, []):
            below = walk(callee, path + [title])
            if below[0] > best[0]:
                best = below
        known[title] = (size + best[0], [(title, size)] + best[1])
        return known[title]

    return walk(root, [])


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root, paths = argv[1], argv[2:]
    frames, names, calls = read_graphs(paths)
    if root not in frames:
        print(f"stack_depth: {root} is defined in none of the call graphs", file=sys.stderr)
        return 1
    try:
        total, chain = deepest(root, frames, names, calls)
    except Unbounded as reason:
        print(f"stack_depth: cannot bound the stack from {root}: {reason}", file=sys.stderr)
        return 1
    for title, size in chain:
        print(f"{size:6d}  {names.get(title, title)}")
    print(f"{total:6d}  bytes in all from {names.get(root, root)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
