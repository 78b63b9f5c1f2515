#!/usr/bin/env python3
"""tarvel-report --batch's peak memory by the table's length: it streams.

    bench/batch_memory.py BUILD_DIR

Answers tables of 100, 100,000 and 400,000 rows, from a file and from
standard input, of prices with a decimal comma and of whole numbers only
(whose decimal mark the batch looks for in the first rows), and prints each
run's peak resident memory (`/usr/bin/time -v`) and what it adds to the
100 rows' run. A batch that streams stays within a few MiB whatever the
length (the budget: at most +5 MiB at 100,000 rows).
"""
import os
import re
import subprocess
import sys
import tempfile

from batch_bench import variants as priced  # the same table of prices as the time's

build = sys.argv[1] if len(sys.argv) > 1 else "build-release"
report = os.path.join(build, "cli", "tarvel-report")
env = dict(os.environ, LC_ALL="C")
lengths = [100, 100_000, 400_000]


def whole(count):
    lines = ["Label_q;Label_L;Label_K"]
    for i in range(count):
        lines.append(f"{300 + (i * 37) % 12000};{1 + i % 5};{10 + i % 80}")
    return "\n".join(lines) + "\n"


def peak_kib(path, from_stdin):
    """The peak resident memory of one --batch run, in KiB."""
    command = ["/usr/bin/time", "-v", report, "--batch", "-" if from_stdin else path]
    with open(path, "rb") as table:
        done = subprocess.run(command, stdin=table if from_stdin else subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env, check=False)
    return int(re.search(rb"Maximum resident set size \(kbytes\): (\d+)", done.stderr).group(1))


def main():
    print(f"{'table':34} {'rows':>8} {'peak':>10} {'added':>10}")
    with tempfile.TemporaryDirectory() as folder:
        for name, make in (("prices, decimal comma", priced), ("whole numbers", whole)):
            for from_stdin in (False, True):
                first = None
                for count in lengths:
                    path = os.path.join(folder, f"{make.__name__}{count}.csv")
                    if not os.path.exists(path):
                        with open(path, "w", encoding="utf-8") as f:
                            f.write(make(count))
                    peak = peak_kib(path, from_stdin)
                    first = first or peak
                    label = f"{name}, {'stdin' if from_stdin else 'file'}"
                    print(f"{label:34} {count:8,} {peak / 1024:7.1f} MiB {(peak - first) / 1024:+7.1f} MiB")


if __name__ == "__main__":
    main()
