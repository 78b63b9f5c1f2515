#!/usr/bin/env python3
"""Every file tarvel-report writes, under every process locale a Russian or
European teacher's machine runs: a table of outputs x locales.

- Under each locale whose decimal mark is the comma (C, ru_RU, de_DE, and
  fr_FR, whose digit groups are split by a no-break space) each file comes
  out byte for byte as under C.UTF-8 (a PDF: the same text; an .xlsx: the
  same members, but for the hour it was made).
- Under en_US (the point), fed the same numbers with a point, every file
  whose format fixes its own number syntax (.xlsx, Moodle XML, JSON, SVG)
  holds the same numbers as under C.UTF-8.

Each locale must be installed (scripts/setup.sh generates them): a missing
one fails, as a silent skip would hide the very fault this holds.

Usage: locale_outputs_check.py TARVEL-REPORT"""
import json
import os
import re
import subprocess
import sys
import tempfile
import zipfile

COMMA_LOCALES = ["ru_RU.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"]
POINT_LOCALE = "en_US.UTF-8"

# Each output: a name, the call (with {mark} for the decimal mark), and the
# files it writes besides its standard output.
OUTPUTS = [
    ("report", ["--explain", "Label_D=187{mark}5"], []),
    ("json", ["--json", "--explain", "Label_D=187{mark}5", "Label_c2=2{mark}7"], []),
    ("chart", ["--chart", "chart.svg", "Label_D=187{mark}5"], ["chart.svg"]),
    ("schedule", ["--schedule", "0:3 200:2{mark}8 1000:2{mark}5", "--json", "--chart", "schedule.svg"],
     ["schedule.svg"]),
    ("window-set", ["--generate", "6", "--seed", "2026", "--key", "key.xlsx", "--moodle", "quiz.xml"],
     ["key.xlsx", "quiz.xml"]),
    ("window-print", ["--generate", "6", "--seed", "2026", "--key", "key.pdf", "--cards", "cards.pdf"],
     ["key.pdf", "cards.pdf"]),
    ("workbook", ["--grade", os.path.join(os.path.dirname(os.path.abspath(__file__)), "workbooks", "answers.xlsx"),
                  "--generate", "3", "--seed", "7"], []),
    ("gradebook", ["--grade", os.path.join(os.path.dirname(os.path.abspath(__file__)), "workbooks", "answers.xlsx"),
                   "--generate", "3", "--seed", "7", "--student", "ФИО", "--carry-forward", "half",
                   "--gradebook", "book.csv"], ["book.csv"]),
    ("schedule-set", ["--generate", "6", "--seed", "2026", "--kind", "schedule", "--discount", "mixed",
                      "--holding", "mixed", "--key", "key.xlsx", "--moodle", "quiz.xml"],
     ["key.xlsx", "quiz.xml"]),
]

NUMBER = re.compile(r"-?[0-9]+(?:\.[0-9]+)?(?:[eE][-+]?[0-9]+)?")
# A cloze answer: its value and tolerance, after "=", "~" or a percentage.
ANSWER = re.compile(r"[=~%](-?[0-9]+(?:\.[0-9]+)?(?:E-?[0-9]+)?):([0-9]+(?:\.[0-9]+)?(?:E-?[0-9]+)?)#")


def installed(locale):
    listed = subprocess.run(["locale", "-a"], capture_output=True, text=True, check=True).stdout.split()
    return locale.lower().replace("utf-8", "utf8") in (name.lower() for name in listed)


def run(report, locale, call, files, mark):
    """The call's standard output and files, as bytes by name."""
    with tempfile.TemporaryDirectory() as folder:
        environment = {key: value for key, value in os.environ.items() if not key.startswith("LC_")}
        environment.update(LC_ALL=locale, LANG=locale, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=folder)
        arguments = [argument.replace("{mark}", mark) for argument in call]
        done = subprocess.run([report, *arguments], cwd=folder, env=environment, capture_output=True)
        if done.returncode not in (0, 1) or (done.returncode == 1 and call[0] != "--grade"):
            raise AssertionError(f"{locale}: {arguments} exited {done.returncode}: {done.stderr.decode()}")
        outputs = {"stdout": done.stdout}
        for name in files:
            path = os.path.join(folder, name)
            outputs[name] = pdf_text(path) if name.endswith(".pdf") else open(path, "rb").read()
        return outputs


def pdf_text(path):
    return subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, check=True).stdout


def xlsx_members(data):
    """An .xlsx's members, the hour it was made left out."""
    with tempfile.TemporaryFile() as file:
        file.write(data)
        with zipfile.ZipFile(file) as book:
            members = {name: book.read(name) for name in book.namelist()}
    for name in members:
        members[name] = re.sub(rb"<dcterms:(created|modified)[^<]*</dcterms:\1>", b"", members[name])
    return members


def comparable(name, data):
    return xlsx_members(data) if name.endswith(".xlsx") else data


def numbers(name, data):
    """The numbers of a file whose format fixes its number syntax."""
    if name.endswith(".xlsx"):
        members = xlsx_members(data)
        sheet = members["xl/worksheets/sheet1.xml"].decode()
        return (re.findall(r"<v>([^<]*)</v>", sheet), re.findall(r'width="([^"]*)"', sheet),
                members["xl/styles.xml"])
    if name == "book.csv":
        return [data]  # the gradebook's percent has a point under every locale: the same bytes
    text = data.decode()
    if name.endswith(".svg"):
        # The drawing's numbers: its attributes; the texts it shows are the locale's own.
        return NUMBER.findall(" ".join(re.findall(r'="([^"]*)"', text)))
    if name.endswith(".xml"):
        # The quiz's answers, their tolerances and percentages: its cloze parts.
        return [re.findall(ANSWER, part) for part in re.findall(r"NUMERICAL:[^}]*\}", text)]
    if name == "stdout" and text.lstrip().startswith("{"):
        found = []

        def walk(value):
            if isinstance(value, dict):
                for key in sorted(value):
                    walk(value[key])
            elif isinstance(value, list):
                for item in value:
                    walk(item)
            elif isinstance(value, (int, float)) and not isinstance(value, bool):
                found.append(value)

        walk(json.loads(text))
        return found
    return None  # text in the locale's own words: nothing to compare under a point locale


def main():
    report = os.path.abspath(sys.argv[1])
    missing = [locale for locale in ["C.UTF-8", *COMMA_LOCALES, POINT_LOCALE] if not installed(locale)]
    if missing:
        print(f"locales not installed: {', '.join(missing)} (scripts/setup.sh generates them)")
        return 1
    passed = failed = 0
    for name, call, files in OUTPUTS:
        reference = run(report, "C.UTF-8", call, files, ",")
        for locale in [*COMMA_LOCALES, POINT_LOCALE]:
            point = locale == POINT_LOCALE
            outputs = run(report, locale, call, files, "." if point else ",")
            faults = []
            for file, data in outputs.items():
                if not point:
                    if comparable(file, data) != comparable(file, reference[file]):
                        faults.append(f"{file} differs from C.UTF-8's")
                    continue
                expected = numbers(file, reference[file])
                if expected is None:
                    continue
                if not expected:
                    faults.append(f"{file} gave no numbers to compare")
                elif numbers(file, data) != expected:
                    faults.append(f"{file} holds other numbers than C.UTF-8's")
            for fault in faults:
                print(f"{name} under {locale}: {fault}")
            passed, failed = passed + (not faults), failed + bool(faults)
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
