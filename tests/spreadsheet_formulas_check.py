#!/usr/bin/env python3
"""The tables tarvel-report writes from a file it was given, opened as a
teacher opens them: in LibreOffice (headless), then read cell by cell with
openpyxl. A student's answers file with formula-like cells (=HYPERLINK(...),
=1+1, @SUM(1), -2+3, +7 (900)...) is graded, and a teacher's batch table with
such a cell is answered: in neither result is any cell a formula, and each
such text comes back as text. As a control, the answers file itself,
opened the same way, does hold formulas (so the import evaluates them).

Usage: spreadsheet_formulas_check.py TARVEL-REPORT SOFFICE"""
import os
import subprocess
import sys
import tempfile

FORMULAS = ['=HYPERLINK("http://example.com";"жми")', "=1+1", "@SUM(1)", "-2+3", "+7 (900) 000-00-00"]


def cell(text):
    return '"' + text.replace('"', '""') + '"'


def opened(soffice, folder, path):
    """The cells of a CSV as LibreOffice opens it (';', UTF-8, its default
    evaluation of formulas): (value, openpyxl's data type) by row."""
    import openpyxl  # Debian's python3-openpyxl
    out = os.path.join(folder, "opened")
    subprocess.run([soffice, "--headless", "--infilter=CSV:59,34,76,1", "--convert-to", "xlsx", "--outdir", out, path],
                   capture_output=True, check=True, timeout=180,
                   env={**os.environ, "HOME": folder, "LC_ALL": "C.UTF-8"})
    name = os.path.splitext(os.path.basename(path))[0] + ".xlsx"
    sheet = openpyxl.load_workbook(os.path.join(out, name)).active
    return [[(c.value, c.data_type) for c in row] for row in sheet.iter_rows()]


def main():
    report, soffice = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as folder:
        answers = os.path.join(folder, "answers.csv")
        rows = ["Ученик;variant;y;R;t"] + [f"{cell(text)};1;{cell(text)};1;2" for text in FORMULAS]
        open(answers, "w", encoding="utf-8").write("\n".join(rows) + "\n")
        graded = os.path.join(folder, "graded.csv")
        run = subprocess.run([report, "--grade", answers, "--generate", "3", "--seed", "7"], capture_output=True,
                             env={**os.environ, "LC_ALL": "C.UTF-8"})
        open(graded, "wb").write(run.stdout)
        batch = os.path.join(folder, "batch.csv")
        open(batch, "w", encoding="utf-8").write("Ученик;Label_q\n" + "".join(f"{cell(t)};500\n" for t in FORMULAS))
        key = os.path.join(folder, "key.csv")
        run = subprocess.run([report, "--batch", batch], capture_output=True, env={**os.environ, "LC_ALL": "C.UTF-8"})
        open(key, "wb").write(run.stdout)

        checks = {"the control": [], "the graded table": [], "the batch's key": []}
        control = opened(soffice, folder, answers)
        if not any(kind == "f" for row in control for _, kind in row):
            checks["the control"].append("LibreOffice made no formula of the answers file itself")
        for name, path in (("the graded table", graded), ("the batch's key", key)):
            cells = opened(soffice, folder, path)
            formulas = [value for row in cells for value, kind in row if kind == "f"]
            if formulas:
                checks[name].append(f"formulas {formulas}")
            texts = {value for row in cells for value, kind in row if isinstance(value, str)}
            for text in FORMULAS:
                if "'" + text not in texts and text not in texts:
                    checks[name].append(f"{text!r} not kept as text")
    for name, faults in checks.items():
        for fault in faults:
            print(f"{name}: {fault}")
    failed = sum(1 for faults in checks.values() if faults)
    print(f"{len(checks) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
