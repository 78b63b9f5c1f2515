#!/usr/bin/env python3
"""The pages' code as one WebAssembly module cut into parts a page fetches as
it needs them, with binaryen's wasm-split, to measure what sharing one copy
would weigh (bench/web_split_study.sh runs it).

    web_split.py MODULE.wasm OUT_FOLDER

MODULE.wasm: every page's bindings linked into one module, with its
functions' names (--profiling-funcs). A part keeps the code that only its
own entry points (the methods and value objects of its page's classes,
found by name) reach by direct calls; whatever any function in the table
(called through a pointer: virtual functions, std::function, embind's
invokers) or an export reaches stays in the primary module, with all the
data, since wasm-split moves functions only. Code reached from several
parts goes where every one of them fetches it. Prints each part's size,
raw and gzip -9."""
import collections
import gzip
import json
import re
import subprocess
import sys
from pathlib import Path

# The entry points of each part: its classes' names in the bindings.
ENTRIES = {
    "schedule": r"(SchedulePage|ScheduleStartView|AddressView|CaptionsView|TierRowView|ScheduleOkView|TextView|TierView)\b",
    "chart": r"(Charts|ChartView)\b|CostChartRequest",
    "check": r"(Checker|StepView|VerdictView)\b",
    "variants": r"(VariantsPage|VariantsView|GradedView|CardView|BlankView|CoverageView)\b",
}
# Where code reached from several parts goes: the part all of them fetch.
SHARED = {"check+variants": "classwork"}
# The parts in the order they are cut off, and which each needs.
ORDER = ["model", "classwork", "chart", "check", "variants"]
NAME = r"\$((?:[^\s()\\]|\\.)+)"


def unescape(name):
    return re.sub(r"\\([0-9a-f]{2})", lambda m: chr(int(m.group(1), 16)), name)


def leb(data, i):
    result = shift = 0
    while True:
        byte = data[i]
        i += 1
        result |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return result, i


def uleb(n):
    out = bytearray()
    while True:
        byte = n & 0x7F
        n >>= 7
        out.append(byte | (0x80 if n else 0))
        if not n:
            return bytes(out)


def skip_import(body, i):
    """Past an import's description (its kind and type) at `i`."""
    kind = body[i]
    i += 1
    if kind == 0:  # a function: its type
        _, i = leb(body, i)
    elif kind in (1, 2):  # a table (its element type first) or a memory: its limits
        i += kind == 1
        flags, i = leb(body, i)
        _, i = leb(body, i)
        if flags & 1:
            _, i = leb(body, i)
    elif kind == 3:  # a global: its type and mutability
        i += 2
    else:  # a tag: its attribute and type
        i += 1
        _, i = leb(body, i)
    return i


def sections(data):
    i = 8
    while i < len(data):
        size, j = leb(data, i + 1)
        yield data[i], data[j:j + size]
        i = j + size


def call_graph(wat):
    """Functions, direct calls and the table's functions of a module's text."""
    calls, table, exports, current = collections.defaultdict(set), set(), set(), None
    for line in wat.splitlines():
        if line.startswith(" (func "):
            current = re.match(r" \(func " + NAME, line).group(1)
            calls[current]
        elif line.startswith(" (elem"):
            table |= set(re.findall(NAME, line[line.index(")"):]))
            current = None
        elif line.startswith(" (export"):
            found = re.search(r"\(func " + NAME, line)
            if found:
                exports.add(found.group(1))
            current = None
        elif line.startswith(" ("):
            current = None
        elif current is not None:
            calls[current] |= set(re.findall(r"\((?:call|ref\.func) " + NAME, line))
    return calls, table, exports


def function_sizes(data):
    """The code size of each function by its (escaped) name."""
    imported, bodies, names = 0, [], {}
    for sid, body in sections(data):
        if sid == 2:
            count, i = leb(body, 0)
            for _ in range(count):
                for _ in range(2):
                    n, i = leb(body, i)
                    i += n
                imported += body[i] == 0
                i = skip_import(body, i)
        elif sid == 10:
            count, i = leb(body, 0)
            for _ in range(count):
                n, i = leb(body, i)
                bodies.append(n)
                i += n
        elif sid == 0:
            n, i = leb(body, 0)
            if body[i:i + n] != b"name":
                continue
            i += n
            while i < len(body):
                sub = body[i]
                n, i = leb(body, i + 1)
                end = i + n
                if sub == 1:
                    count, i = leb(body, i)
                    for _ in range(count):
                        index, i = leb(body, i)
                        n, i = leb(body, i)
                        names[index] = body[i:i + n].decode("utf8", "replace")
                        i += n
                i = end
    return {names.get(k + imported, "?"): size for k, size in enumerate(bodies)}


def assign(calls, table, exports, sizes):
    """The functions of each part (escaped names); the rest stay primary."""
    def reach(start, stop):
        seen, todo = set(), list(start)
        while todo:
            f = todo.pop()
            if f not in seen and f not in stop and f in calls:
                seen.add(f)
                todo.extend(calls[f])
        return seen

    entries = {p: {f for f in table if re.search(rx, unescape(f))} for p, rx in ENTRIES.items()}
    matched = set().union(*entries.values())
    # An entry point moves with its part unless it is small enough to be one
    # function folded with another of the same body, used elsewhere.
    movable = {f for f in matched if sizes.get(unescape(f), 0) >= 100}
    primary = reach((exports | table) - matched, set()) | (table - movable)
    owners = collections.defaultdict(set)
    for part, roots in entries.items():
        for f in reach(set().union(*(calls[r] for r in roots)) | (roots & movable), primary):
            owners[f].add(part)
    parts = collections.defaultdict(list)
    for f, users in owners.items():
        key = "+".join(sorted(users))
        parts[SHARED.get(key, key if len(users) == 1 and key != "schedule" else "model")].append(f)
    if "schedule" not in ENTRIES:  # no exercise page among them: what several share stays primary
        parts.pop("model", None)
    return parts


def shorten(primary, secondaries):
    """Short names for what the parts import from the primary module, and
    no names section."""
    short = {}

    def short_name(name):
        if name not in short:
            n, text = len(short), ""
            while True:
                text = "0123456789abcdefghijklmnopqrstuvwxyz"[n % 36] + text
                n //= 36
                if not n:
                    break
            short[name] = ("$" + text).encode()
        return short[name]

    def named(body, i):
        n, i = leb(body, i)
        return body[i:i + n], i + n

    def exports(body):
        count, i = leb(body, 0)
        out = bytearray(uleb(count))
        for _ in range(count):
            name, i = named(body, i)
            kind = body[i]
            index, i = leb(body, i + 1)
            name = short_name(name) if name.startswith(b"%") else name
            out += uleb(len(name)) + name + bytes([kind]) + uleb(index)
        return bytes(out)

    def imports(body):
        count, i = leb(body, 0)
        out = bytearray(uleb(count))
        for _ in range(count):
            module, i = named(body, i)
            name, i = named(body, i)
            start = i
            i = skip_import(body, i)
            if module == b"primary" and name.startswith(b"%"):
                name = short_name(name)
            out += uleb(len(module)) + module + uleb(len(name)) + name + body[start:i]
        return bytes(out)

    def rewrite(path, sid, change):
        data = path.read_bytes()
        out = bytearray(data[:8])
        for s, body in sections(data):
            if s == 0:
                continue
            body = change(body) if s == sid else body
            out += bytes([s]) + uleb(len(body)) + body
        path.write_bytes(bytes(out))

    rewrite(primary, 7, exports)
    for part in secondaries:
        rewrite(part, 2, imports)


def main():
    module, out = Path(sys.argv[1]), Path(sys.argv[2])
    for part in sys.argv[3:]:  # the pages' parts left out of the module
        ENTRIES.pop(part)
    out.mkdir(parents=True, exist_ok=True)
    wat = subprocess.run(["wasm-dis", str(module)], check=True, capture_output=True, text=True).stdout
    calls, table, exports = call_graph(wat)
    parts = assign(calls, table, exports, function_sizes(module.read_bytes()))
    current = module
    for part in [p for p in ORDER if parts.get(p)]:
        (out / f"{part}.txt").write_text("\n".join(sorted(parts[part])) + "\n")
        rest = out / f"rest-{part}.wasm"
        subprocess.run(["wasm-split", str(current), "-all", "-g", f"--split-funcs=@{out / part}.txt",
                        "-o1", str(rest), "-o2", str(out / f"tarvel-{part}.wasm"), f"--export-prefix=%{part}-"],
                       check=True, capture_output=True)
        current = rest
    primary = out / "tarvel-primary.wasm"
    primary.write_bytes(current.read_bytes())
    secondaries = [out / f"tarvel-{part}.wasm" for part in ORDER if parts.get(part)]
    shorten(primary, secondaries)
    sizes = {}
    for path in [primary] + secondaries:
        data = path.read_bytes()
        sizes[path.stem.removeprefix("tarvel-")] = [len(data), len(gzip.compress(data, 9))]
    print(json.dumps(sizes))


if __name__ == "__main__":
    main()
