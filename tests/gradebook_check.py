#!/usr/bin/env python3
"""The gradebook file of tarvel-report --grade --gradebook, read as Moodle's
gradebook CSV import reads it, and held to that import's rules.

The rules are those of Moodle's public code: lib/csvlib.class.php
(csv_import_reader::load_csv_content: the text converted from the encoding
chosen in the import form, a UTF-8 byte-order mark and the spaces at the
ends of the text taken off, CR LF read as LF, fgetcsv with the separator
chosen in the form and '"' around a cell; no header is "csvemptyfile", a row
with another number of cells than the header is "csvweirdcolumns") and
grade/import/csv/classes/load_data.php (prepare_import_grade_data: a line of
one cell is passed over, each cell trimmed; map_user_data_with_value: the
user found by the mapped column (id, idnumber, e-mail or username), a row
whose cell there is empty keeps the student of the row before;
update_grade_item: '' and '-' are no grade, any other value must be a
number unformat_float reads strictly (a point is the mark every language
takes), or the import stops with "badgrade"; insert_grade_record: a grade
above the maximum, 100 unless the site allows unlimited grades, stops it
with "gradevaluetoobig"; a feedback column is mapped to a grade item's
feedback; a column named as the export's "Last downloaded from this course"
is checked as a time).

A class's answers to a generated set (--generate 30 --seed 4242), with a
resubmission, a row repeated byte for byte, an unreadable answer, a variant
not in the key and an error carried forward (half a point), are graded; the
file is checked against the rules above and against the graded table.

Usage: gradebook_check.py TARVEL-REPORT"""
import csv
import io
import os
import re
import subprocess
import sys
import tempfile

MOODLE_NUMBER = re.compile(r"^[+-]?(\d+(\.\d*)?|\.\d+)$")  # unformat_float's strict reading, with a point


def key_rows(report, folder):
    key = os.path.join(folder, "key.csv")
    subprocess.run([report, "--generate", "30", "--seed", "4242", "--key", key], check=True, capture_output=True,
                   env={**os.environ, "LC_ALL": "C.UTF-8"})
    with open(key, encoding="utf-8") as f:
        return list(csv.DictReader(f, delimiter=";"))


def answers(rows):
    """The class's table: a student a variant, as a form's export writes it."""
    lines = ["Отметка времени;Адрес электронной почты;ФИО;Вариант;y;R;t"]
    for i, row in enumerate(rows, start=1):
        y, r, t = row["order_quantity"], row["reorder_point"], row["interval"]
        if i == 3:
            lines.append(f"18.12.2026 10:00;s3@school.ru;Ученик 3;3;1;2;3")  # replaced below
        if i == 5:
            y = "сто"  # unreadable
        if i == 7:
            t = str(int(t) + 5)  # plain wrong
        lines.append(f"18.12.2026 10:{i:02};s{i}@school.ru;Ученик {i};{i};{y};{r};{t}")
        if i == 11:  # y wrong, t right on it: an error carried forward, half a point
            demand = float(row["demand"].replace(",", "."))
            wrong = float(y.replace(",", ".")) + 3 * demand
            t = str(int((wrong - float(r.replace(",", "."))) / demand + 0.5))
            y = f"{wrong:.2f}".replace(".", ",")
            lines.append(f"18.12.2026 10:{i:02};s{i}@school.ru;Ученик {i};{i};{y};{r};{t}")
            continue
        if i == 9:
            lines.append(lines[-1])  # repeated byte for byte
    lines.append("18.12.2026 11:00;s31@school.ru;Ученик 31;77;1;2;3")  # not in the key
    lines.append("18.12.2026 11:01;;Без адреса;1;1;2;3")  # no e-mail: left out
    return "\n".join(lines) + "\n"


def moodle_reads(data):
    """The rows as csv_import_reader gives them, or the import's error."""
    text = data.decode("utf-8")  # the form's encoding: UTF-8
    if text.startswith("\ufeff"):
        text = text[1:]
    text = text.replace("\r\n", "\n").replace("\r", "\n").strip()
    assert "\\" not in text, "fgetcsv reads a backslash before a quote as an escape"
    rows = [row for row in csv.reader(io.StringIO(text), delimiter=",", quotechar='"') if row != []]
    assert rows, "csvemptyfile"
    for row in rows:
        assert len(row) == len(rows[0]), f"csvweirdcolumns: {row}"
    return [[cell.strip() for cell in row] for row in rows]


def main():
    report = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        rows = key_rows(report, folder)
        path = os.path.join(folder, "answers.csv")
        with open(path, "w", encoding="utf-8") as f:
            f.write(answers(rows))
        book = os.path.join(folder, "gradebook.csv")
        graded = subprocess.run([report, "--grade", path, "--key", os.path.join(folder, "key.csv"), "--gradebook",
                                 book, "--carry-forward", "half"], capture_output=True,
                                env={**os.environ, "LC_ALL": "C.UTF-8"})
        assert graded.returncode == 1, graded.stderr  # the unreadable answer, the unknown variant, the row left out
        assert "в журнал оценок не вошли строки без «Адрес электронной почты»" in graded.stderr.decode(), graded.stderr
        with open(book, "rb") as f:
            data = f.read()
        table = list(csv.reader(io.StringIO(graded.stdout.decode("utf-8-sig")), delimiter=";"))

    rows = moodle_reads(data)
    header, lines = rows[0], rows[1:]
    assert header == ["Адрес электронной почты", "процент", "отзыв"], header
    assert all(name and name != "Last downloaded from this course" for name in header)
    students = [line[0] for line in lines]
    # Every row maps to its own user: no empty cell (it would take the row above's student), no one twice.
    assert all("@" in s for s in students), students
    assert len(set(students)) == len(students), students
    grades = {}
    for student, grade, feedback in lines:
        assert len(rows[0]) > 1
        if grade in ("", "-"):
            grades[student] = None
            continue
        assert MOODLE_NUMBER.match(grade), f"badgrade: {grade!r}"
        assert 0 <= float(grade) <= 100, f"gradevaluetoobig: {grade}"
        assert feedback, student
        grades[student] = float(grade)

    # Against the graded table: each student's last row, its score in percent to the hundredth.
    heading = table[0]
    at = {name: heading.index(name) for name in ("Адрес электронной почты", "балл", "ошибка строки")}
    expected = {}
    for row in table[1:]:
        if len(row) < len(heading) or not row[at["Адрес электронной почты"]]:
            continue
        note = row[at["ошибка строки"]]
        if note.startswith("не учтена") or note.startswith("повтор строки"):
            continue
        points = row[at["балл"]].replace(",", ".")
        expected[row[at["Адрес электронной почты"]]] = round(float(points) * 100 / 3, 2) if points else None
    assert grades == expected, (grades, expected)
    assert len(students) == 31, len(students)  # 30 students and the one whose variant is not in the key
    assert grades["s31@school.ru"] is None
    assert grades["s3@school.ru"] == 100.0  # the resubmission counts, not the first row
    assert grades["s5@school.ru"] == 66.67 and grades["s7@school.ru"] == 66.67
    assert grades["s11@school.ru"] == 50.0, grades["s11@school.ru"]  # 1,5 of 3
    print("gradebook: %d students, read as Moodle's import reads it" % len(students))


if __name__ == "__main__":
    main()
