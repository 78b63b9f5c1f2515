#!/usr/bin/env python3
"""tarvel-report --moodle read back: the file parsed by a real XML parser,
each question's cloze text held to the importer's syntax, every value equal
to the key's and every wrong branch's value outside the tolerance.

Usage: moodle_check.py TARVEL-REPORT"""
import csv
import io
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

NUMBER = r"-?[0-9]+(?:\.[0-9]+)?(?:E-?[0-9]+)?"
FEEDBACK = r"(?:[^\\~}#]|\\.)*"
ALTERNATIVE = rf"({NUMBER}):({NUMBER})#({FEEDBACK})"
SUBANSWER = re.compile(rf"\{{1:NUMERICAL:={ALTERNATIVE}((?:~{ALTERNATIVE})*)\}}")
ASKED = {"window": ["order_quantity", "reorder_point", "interval"],
         "schedule": ["order_quantity", "price", "tier", "reorder_point", "cycle"]}
TOLERANCE = {"order_quantity": 0.005, "reorder_point": 0.005, "price": 0.005, "cycle": 0.005,
             "interval": 0.0, "tier": 0.0}


def check(report, kind, arguments):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "quiz.xml")
        run = subprocess.run([report, "--generate", "30", "--seed", "7", "--moodle", path, *arguments],
                             capture_output=True, env={**os.environ, "LC_ALL": "C"}, check=True)
        key = list(csv.DictReader(io.StringIO(run.stdout.decode("utf-8")), delimiter=";"))
        raw = open(path, "rb").read()
    assert raw.startswith(b'<?xml version="1.0" encoding="UTF-8"?>\n'), "nothing before the declaration"
    quiz = ElementTree.fromstring(raw)
    assert quiz.tag == "quiz"
    questions = quiz.findall("question")
    assert questions[0].get("type") == "category"
    assert questions[0].findtext("category/text") == "$course$/Tarvel/зерно 7"
    cloze = questions[1:]
    assert len(cloze) == len(key) == 30, (len(cloze), len(key))
    for question, row in zip(cloze, key):
        assert question.get("type") == "cloze"
        name = question.findtext("name/text")
        assert name == f"Вариант {int(row['variant']):02d}, зерно 7", name
        assert question.find("questiontext").get("format") == "html"
        text = question.findtext("questiontext/text")
        found = list(SUBANSWER.finditer(text))
        assert len(found) == len(ASKED[kind]), (name, text)
        # No brace outside the sub-answers: the statement holds none the importer could read.
        assert "{" not in SUBANSWER.sub("", text) and "}" not in SUBANSWER.sub("", text), name
        for match, column in zip(found, ASKED[kind]):
            value, tolerance = float(match.group(1)), float(match.group(2))
            expected = float(row[column].replace(",", "."))
            assert value == expected, (name, column, value, expected)
            assert tolerance == TOLERANCE[column], (name, column, tolerance)
            for wrong in re.finditer(ALTERNATIVE, match.group(4)):
                assert abs(float(wrong.group(1)) - value) > 2 * tolerance, (name, column, wrong.group(0))
                assert wrong.group(3).startswith("неверно: "), wrong.group(3)
    print(f"{kind} {' '.join(arguments)}: 30 questions as the importer reads them")


def main():
    report = sys.argv[1]
    check(report, "window", [])
    check(report, "schedule", ["--kind", "schedule", "--discount", "mixed", "--holding", "mixed", "--tiers", "2-5"])


if __name__ == "__main__":
    main()
