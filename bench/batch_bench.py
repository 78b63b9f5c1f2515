#!/usr/bin/env python3
"""tarvel-report --batch beside one call a variant.

    bench/batch_bench.py BUILD_DIR [ROWS]

Answers ROWS variants (default 200000, a spreadsheet's worth many times
over) in one --batch call, and 100 variants one call each, and prints the
time per variant of both, the batch's rows per second, and the batch's peak
memory for ROWS and for ten times fewer rows (streaming: about the same);
then ROWS price schedules (three to five tiers each) in one --batch call.
"""
import os
import resource
import subprocess
import sys
import tempfile
import time

build = sys.argv[1] if len(sys.argv) > 1 else "build-release"
rows = int(sys.argv[2]) if len(sys.argv) > 2 else 200_000
report = os.path.join(build, "cli", "tarvel-report")
env = dict(os.environ, LC_ALL="C")


def variants(count):
    """A table of varied variants: thresholds, prices, lead times."""
    lines = ["Label_q;Label_c2;Label_L;LabeledEdit2"]
    for i in range(count):
        lines.append(f"{300 + (i * 37) % 12000};{2 + (i % 90) / 100:.2f};{1 + i % 5};{100 + i % 60}".replace(".", ","))
    return "\n".join(lines) + "\n"


def schedule_variants(count):
    """A table of price schedules: three to five tiers, all-units and incremental, some with a holding rate."""
    lines = ["schedule;discount;holding_rate;Label_L;Label_K"]
    for i in range(count):
        tiers = " ".join(f"{b}:{3 - k * 0.1 - (i % 7) / 100:.2f}".replace(".", ",")
                         for k, b in enumerate([0, 200 + i % 300, 1000, 2000 + i % 500, 5000][:3 + i % 3]))
        discount = "incremental" if i % 2 else ""
        rate = "0,01" if i % 5 == 0 else ""
        lines.append(f"{tiers};{discount};{rate};{1 + i % 5};{10 + i % 40}")
    return "\n".join(lines) + "\n"


def peak_kib_of(command, stdin):
    """Runs a command; its wall time and the peak resident memory of it."""
    start = time.perf_counter()
    subprocess.run(command, stdin=stdin, stdout=subprocess.DEVNULL, env=env, check=False)
    elapsed = time.perf_counter() - start
    return elapsed, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss


def main():
    with tempfile.TemporaryDirectory() as folder:
        small, large = os.path.join(folder, "small.csv"), os.path.join(folder, "large.csv")
        with open(small, "w", encoding="utf-8") as f:
            f.write(variants(rows // 10))
        with open(large, "w", encoding="utf-8") as f:
            f.write(variants(rows))
        # The smaller first: the children's peak only grows.
        with open(small, "rb") as f:
            _, small_peak = peak_kib_of([report, "--batch", "-"], f)
        with open(large, "rb") as f:
            batch_time, large_peak = peak_kib_of([report, "--batch", "-"], f)

        schedules = os.path.join(folder, "schedules.csv")
        with open(schedules, "w", encoding="utf-8") as f:
            f.write(schedule_variants(rows))
        with open(schedules, "rb") as f:
            schedule_time, _ = peak_kib_of([report, "--batch", "-"], f)

    singles = 100
    start = time.perf_counter()
    for i in range(singles):
        subprocess.run([report, f"Label_q={300 + i * 37}", f"Label_L={1 + i % 5}"], stdout=subprocess.DEVNULL,
                       env=env, check=False)
    single_time = (time.perf_counter() - start) / singles

    per_row = batch_time / rows
    print(f"{'measure':44} {'value':>14}")
    print(f"{'one call a variant (mean of ' + str(singles) + ')':44} {single_time * 1e3:11.2f} ms")
    print(f"{'--batch, per variant (' + str(rows) + ' rows)':44} {per_row * 1e6:11.2f} µs")
    print(f"{'--batch, rows per second':44} {rows / batch_time:14,.0f}")
    print(f"{'--batch, price schedules, rows per second':44} {rows / schedule_time:14,.0f}")
    print(f"{'one call a variant / --batch per variant':44} {single_time / per_row:14,.0f}")
    print(f"{'--batch peak memory, ' + str(rows // 10) + ' rows':44} {small_peak / 1024:10.1f} MiB")
    print(f"{'--batch peak memory, ' + str(rows) + ' rows':44} {large_peak / 1024:10.1f} MiB")


if __name__ == "__main__":
    main()
