#!/usr/bin/env python3
"""tarvel-report loads only what a call uses:
- the program itself needs no library but the C++ library's (libstdc++,
  libm, libgcc_s, libc): no Qt, X11, libxlsxwriter, liborcus or Boost;
- a plain answer, --explain, --json, --check, --batch and --grade of CSV
  load nothing else either, the documents part included (LD_DEBUG=files:
  every object the loader opens, dlopen's too);
- a call that draws, writes .xlsx or reads a workbook loads the part and
  succeeds; without the part (the program alone in a folder) it says in
  Russian what is missing and how to install it, with the status of a file
  that could not be written or read, and a plain answer still works.

Usage: program_parts_check.py TARVEL-REPORT [EMULATOR...]"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

# The C++ library's own dependencies, the loader, and the sanitizers' runtimes
# of an instrumented build.
ALLOWED = re.compile(r"^(libstdc\+\+\.so\.6|libm\.so\.6|libgcc_s\.so\.1|libc\.so\.6|ld-linux[-\w.]*\.so\.\d|"
                     r"lib(asan|ubsan|lsan)\.so[.\d]*)$")
WORKBOOK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "workbooks", "answers.xlsx")
MISSING = "нужна часть программы tarvel-documents"
INSTALL = "установите её: sudo apt install tarvel-documents"


def needed(program):
    dynamic = subprocess.run(["readelf", "-d", program], capture_output=True, text=True, check=True).stdout
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", dynamic)


def run(runner, program, arguments, folder, environment=None):
    env = {key: value for key, value in os.environ.items() if not key.startswith("LC_") and key != "XDG_RUNTIME_DIR"}
    env.update({"LC_ALL": "C.UTF-8", "QT_QPA_PLATFORM": "offscreen", "XDG_RUNTIME_DIR": folder, **(environment or {})})
    env = {key: value for key, value in env.items() if value is not None}
    return subprocess.run([*runner, program, *arguments], capture_output=True, cwd=folder, env=env)


def loaded(runner, program, arguments, folder):
    # Under qemu-user the loader's variable goes to the emulated program alone.
    if runner and os.path.basename(runner[0]).startswith("qemu-"):
        done = run([*runner, "-E", "LD_DEBUG=files"], program, arguments, folder)
    else:
        done = run(runner, program, arguments, folder, {"LD_DEBUG": "files"})
    if done.returncode not in (0, 1):
        raise AssertionError(f"{arguments} exited {done.returncode}: {done.stderr.decode()[-2000:]}")
    names = re.findall(r"\bfile=(\S+)\s+\[\d+\];\s+(?:needed|dynamically loaded) by", done.stderr.decode())
    return {os.path.basename(name) for name in names}


def main():
    program, runner = os.path.abspath(sys.argv[1]), sys.argv[2:]
    failures = []
    extra = [name for name in needed(program) if not ALLOWED.match(name)]
    if extra:
        failures.append(f"{program} needs {extra}")

    with tempfile.TemporaryDirectory() as folder:
        key = os.path.join(folder, "key.csv")
        made = run(runner, program, ["--generate", "3", "--seed", "7", "--key", key], folder)
        assert made.returncode == 0, made.stderr.decode()
        answers = os.path.join(folder, "answers.csv")
        with open(answers, "w", encoding="utf-8") as file:
            file.write("student;variant;order_quantity\nИванов;1;893,87\n")
        plain_calls = [
            [],
            ["Label_D=187,5", "--explain"],
            ["--json"],
            ["--check", "ym=600 y=1000"],
            ["--batch", key],
            ["--grade", answers, "--key", key],
            ["--generate", "3", "--seed", "7", "--key", os.path.join(folder, "again.csv")],
        ]
        for arguments in plain_calls:
            extra = sorted(name for name in loaded(runner, program, arguments, folder) if not ALLOWED.match(name))
            if extra:
                failures.append(f"{arguments} loaded {extra}")
        # The part's calls load it, and work.
        drawn = loaded(runner, program, ["--chart", os.path.join(folder, "c.png")], folder)
        if "libtarvel-documents.so" not in drawn or not os.path.getsize(os.path.join(folder, "c.png")):
            failures.append(f"--chart c.png did not load the part or write the file: {sorted(drawn)}")

        graded = run(runner, program, ["--grade", WORKBOOK, "--generate", "30", "--seed", "7"], folder)
        if graded.returncode not in (0, 1) or not graded.stdout.decode().startswith("\ufeffФИО;Вариант;"):
            failures.append(f"--grade answers.xlsx: {graded.returncode} {graded.stderr.decode()}")

        # Painted documents say nothing of Qt's runtime directory, which
        # they never use (a teacher's terminal often has none set).
        for arguments in (["--generate", "2", "--seed", "1", "--cards", "painted-cards.pdf"],
                          ["--generate", "2", "--seed", "1", "--key", "painted-key.pdf"], ["--chart", "painted.png"]):
            done = run(runner, program, arguments, folder, {"XDG_RUNTIME_DIR": None})
            if done.returncode != 0 or "QStandardPaths" in done.stderr.decode():
                failures.append(f"{arguments} without XDG_RUNTIME_DIR: {done.returncode} {done.stderr.decode()!r}")

        # The program without its part.
        alone = os.path.join(folder, "alone")
        os.mkdir(alone)
        shutil.copy2(program, alone)
        lone = os.path.join(alone, os.path.basename(program))
        answer = run(runner, lone, ["Label_D=187,5"], folder)
        if answer.returncode != 0 or not answer.stdout.decode().endswith("через 3 суток\n"):
            failures.append(f"a plain answer without the part: {answer.returncode} {answer.stderr.decode()}")
        part_calls = [  # the status of a file that could not be written or read
            (["--chart", "c.png"], 1),
            (["--generate", "2", "--seed", "1", "--cards", "cards.pdf"], 2),
            (["--generate", "2", "--seed", "1", "--key", "key.xlsx"], 2),
            (["--generate", "2", "--seed", "1", "--key", "key.pdf"], 2),
            (["--batch", WORKBOOK], 2),
            (["--grade", WORKBOOK, "--key", key], 2),
        ]
        for arguments, status in part_calls:
            done = run(runner, lone, arguments, folder)
            err = done.stderr.decode()
            if done.returncode != status or MISSING not in err or INSTALL not in err or "libtarvel-documents.so" not in err:
                failures.append(f"{arguments} without the part: status {done.returncode}, {err!r}")
        for name in ("cards.pdf", "key.xlsx", "key.pdf", "cards.pdf.part", "key.xlsx.part"):
            if os.path.exists(os.path.join(folder, name)):
                failures.append(f"{name} was left without the part")

    for failure in failures:
        print(failure, file=sys.stderr)
    if failures:
        sys.exit(1)
    print("tarvel-report loads only what a call uses")


if __name__ == "__main__":
    main()
