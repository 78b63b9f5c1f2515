#!/usr/bin/env python3
"""The layers hold: no project include runs back up a layer, no face
includes another face, and no header includes itself round a circle.

    tests/layers_check.py [ROOT]            the check (exit 1 on a fault)
    tests/layers_check.py --models [ROOT]   also lists the lines outside the
                                            methods' folders and the faces
                                            that name one model (a report)

The order is the README's, from the bottom; the faces sit on top, and
`app/` on the window's face. Tests, benchmarks and fuzz targets may include
anything.
"""
import pathlib
import re
import sys

LAYERS = ["model", "report", "chart", "answer", "form", "methods", "tables", "io", "classwork"]
# A folder the faces share beneath them, and the faces themselves.
SHARED_BY_FACES = ["regional"]
FACES = ["ui", "cli", "web"]
ON_TOP = {"app": ["ui", "regional"]}
EXEMPT = {"tests", "bench", "fuzz", "build", "tools", "packaging", "docs", "scripts", "cmake"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/([^"]+)"', re.M)
# The two exercises' kinds by name: a branch on them outside the methods'
# folders and the faces is a model named where it should come from the table.
MODEL_NAMES = re.compile(r"ExerciseKind::(Window|Schedule)|\bexercise\.schedule\b|\bterms\b.*\.schedule\b|ofWindow|ofSchedule|\bif \(!?\w+\.schedule\)")


def allowed(source, target):
    """Whether a file of folder `source` may include one of `target`."""
    if source == target:
        return True
    if source in ON_TOP:
        return target in ON_TOP[source] or target in LAYERS or target in SHARED_BY_FACES
    if source in FACES:
        return target in LAYERS or target in SHARED_BY_FACES
    if source in SHARED_BY_FACES:
        return target in LAYERS
    if source in LAYERS:
        return target in LAYERS and LAYERS.index(target) < LAYERS.index(source)
    return True


def sources(root):
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        top = path.relative_to(root).parts[0]
        if top in EXEMPT or top.startswith("build") or top.startswith("."):
            continue
        yield top, path


def main(argv):
    models = "--models" in argv
    rest = [a for a in argv if a != "--models"]
    root = pathlib.Path(rest[0] if rest else pathlib.Path(__file__).resolve().parent.parent)
    faults = []
    graph = {}
    known = set(LAYERS) | set(SHARED_BY_FACES) | set(FACES) | set(ON_TOP)
    for top, path in sources(root):
        if top not in known:
            faults.append(f"{path.relative_to(root)}: the folder {top}/ has no place among the layers")
            continue
        text = path.read_text(encoding="utf-8")
        name = str(path.relative_to(root))
        graph[name] = []
        for match in INCLUDE.finditer(text):
            folder, rest_of = match.groups()
            if folder not in known:
                continue
            line = text.count("\n", 0, match.start()) + 1
            if not allowed(top, folder):
                faults.append(f"{name}:{line}: {top}/ includes {folder}/{rest_of}, a layer above it")
            graph[name].append(f"{folder}/{rest_of}")

    # A circle of headers: a depth-first walk that meets a header on its own path.
    state = {}

    def walk(node, path):
        state[node] = "open"
        for nxt in graph.get(node, []):
            if state.get(nxt) == "open":
                faults.append("headers in a circle: " + " → ".join(path[path.index(nxt):] + [nxt]))
            elif nxt not in state:
                walk(nxt, path + [nxt])
        state[node] = "done"

    for node in sorted(graph):
        if node.endswith(".h") and node not in state:
            walk(node, [node])

    for fault in faults:
        print(fault)
    if models:
        named = 0
        for top, path in sources(root):
            if top in FACES or top in ON_TOP or top == "methods":
                continue
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                if MODEL_NAMES.search(line):
                    named += 1
                    print(f"{path.relative_to(root)}:{number}: {line.strip()}")
        print(f"{named} lines name a model outside the methods' folders and the faces")
    if not faults:
        print(f"layers hold: {len(graph)} files, {sum(len(v) for v in graph.values())} project includes")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
