#!/usr/bin/env python3
"""tarvel-report --generate's files read back by other programs than ours:
- --moodle: parsed by a real XML parser, each question's cloze text read
  with the importer's own expressions and un-escaping (Moodle's
  question/type/multianswer/questiontype.php), every right value the key's
  rounded as the card asks, over a range that holds the key's value within
  the card's rounding, every listed value written to the card's rule and
  reached by that answer, as Moodle's numerical grader takes the first
  answer whose range holds it, no two ranges meeting (none hides another),
  and each listed feedback the mark tarvel-report --grade gives the same
  answer; the general feedback the working;
- --key .xlsx: read by openpyxl, numbers as numbers equal to the table's,
  rounded as the cards ask, Russian headings, the coverage at the end;
  --key .pdf: pdftotext gives back the title and every rounded y;
- --cards: A4 pages, four cards to a page, each card's statement given back
  by pdftotext from its quarter of the page, the fonts embedded, the file
  within 300 KB for 30 variants.

Usage: variants_files_check.py TARVEL-REPORT"""
import csv
import html
import io
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
from decimal import ROUND_HALF_UP, Decimal

NUMBER = r"-?[0-9]+(?:\.[0-9]+)?(?:E-?[0-9]+)?"
FEEDBACK = r"(?:[^\\~}#]|\\.)*"
ALTERNATIVE = rf"({NUMBER}):({NUMBER})#({FEEDBACK})"
SUBANSWER = re.compile(rf"\{{1:NUMERICAL:={ALTERNATIVE}((?:~{ALTERNATIVE})*)\}}")
# Moodle's cloze expressions, as its importer has them (a look-behind of
# several widths split in three, which Python's re needs).
MOODLE_FRACTION = r"=|%(-?[0-9]+(?:[.,][0-9]*)?)%"
MOODLE_ANSWER = r".+?(?<!\\)(?<!&)(?<!&amp;)(?=[~#}]|$)"
MOODLE_FEEDBACK = r".*?(?<!\\)(?=[~}]|$)"
MOODLE_ALTERNATIVE = f"({MOODLE_FRACTION})?({MOODLE_ANSWER})(#({MOODLE_FEEDBACK}))?"
MOODLE_NUMBER = r"-?(([0-9]+[.,]?[0-9]*|[.,][0-9]+)([eE][-+]?[0-9]+)?)"
MOODLE_NUMERICAL = re.compile(f"^({MOODLE_NUMBER})(:{MOODLE_NUMBER})?$", re.S)
MOODLE_PART = re.compile(rf"\{{([0-9]*):(NUMERICAL|NM):({MOODLE_ALTERNATIVE}(~{MOODLE_ALTERNATIVE})*)\}}", re.S)


def moodle_alternatives(part):
    """A numerical part's alternatives as Moodle's importer reads them:
    (fraction, value, tolerance, feedback shown)."""
    read, remaining = [], part
    while (found := re.search("~?" + MOODLE_ALTERNATIVE, remaining, re.S)):
        fraction = 1.0 if found.group(1) == "=" else 0.01 * float(found.group(2).replace(",", ".")) \
            if found.group(2) else 0.0
        feedback = html.unescape(found.group(5) or "").replace("\\}", "}").replace("\\#", "#")
        number = MOODLE_NUMERICAL.match(found.group(3))
        assert number, found.group(3)
        tolerance = float(number.group(6)) if number.group(6) else 0.0
        read.append((fraction, float(number.group(1)), tolerance, feedback))
        remaining = remaining.split(found.group(0), 1)[1]
    return read


def moodle_range(alternative):
    """An alternative's range as Moodle's numerical grader takes it: the
    tolerance and 1e-14 of the value (at least of 1) on each side, both ends in."""
    _, value, tolerance, _ = alternative
    slack = tolerance + 1e-14 * max(1.0, abs(value))
    return value - slack, value + slack


def moodle_grade(alternatives, response):
    """The first alternative whose range holds the response, as Moodle's
    numerical grader takes it."""
    for alternative in alternatives:
        low, high = moodle_range(alternative)
        if low <= response <= high:
            return alternative
    return None


ASKED = {"window": ["order_quantity", "reorder_point", "interval"],
         "schedule": ["order_quantity", "price", "tier", "reorder_point", "cycle"],
         "eoq": ["orderQuantity", "cycleLength", "costPerPeriod", "reorderPoint"]}
ASKED_LETTERS = {"window": ["y", "R", "t"], "schedule": ["y", "c", "j", "R", "t0"], "eoq": ["y", "t0", "TCU", "R"]}
TOLERANCE = {"order_quantity": 0.005, "reorder_point": 0.005, "price": 0.005, "cycle": 0.005, "cycle_days": 0.005,
             "interval": 0.0, "tier": 0.0, "orderQuantity": 0.005, "cycleLength": 0.005, "costPerPeriod": 0.005,
             "reorderPoint": 0.005}
# The page a card's check opens, by the set's kind.
PAGES = {"window": "index.html", "schedule": "schedule.html", "eoq": "eoq.html"}
DECIMALS = {column: 2 if tolerance else 0 for column, tolerance in TOLERANCE.items()}


def asked_of(kind, arguments):
    """The key's columns of the asked numbers: a set in a period longer than a
    day asks t0 in working days."""
    columns = ASKED[kind]
    if "--period" in arguments and arguments[arguments.index("--period") + 1] != "день":
        columns = [("cycle_days" if column == "cycle" else column) for column in columns]
    return columns


def seed_of(arguments):
    return arguments[arguments.index("--seed") + 1]


def generate(report, arguments, files):
    """Runs --generate 30 (the seed in the arguments) with the files asked
    for: the key's rows and each file's bytes."""
    with tempfile.TemporaryDirectory() as folder:
        paths = {option: os.path.join(folder, name) for option, name in files.items()}
        call = [report, "--generate", "30", *arguments]
        for option, path in paths.items():
            call += [option, path]
        run = subprocess.run(call, capture_output=True, env={**os.environ, "LC_ALL": "C"}, check=True)
        key = list(csv.DictReader(io.StringIO(run.stdout.decode("utf-8")), delimiter=";"))
        return key, {option: open(path, "rb").read() for option, path in paths.items()}


def words(text):
    return " ".join(text.split())


def check_cards(raw, key, statements, seed, kind):
    """statements: each variant's statement lines, from the report."""
    assert len(raw) <= 300 * 1024, f"{len(raw)} bytes"
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "cards.pdf")
        open(path, "wb").write(raw)
        info = subprocess.run(["pdfinfo", path], capture_output=True, text=True, check=True).stdout
        assert re.search(r"Pages:\s+8\n", info), info
        assert "595 x 842 pts (A4)" in info, info
        fonts = subprocess.run(["pdffonts", path], capture_output=True, text=True, check=True).stdout.splitlines()[2:]
        assert fonts and all(line.split()[-5] == "yes" for line in fonts), fonts  # the emb column
        # Each card's QR code, read by zbar from the page as a printer at 150 dpi gives it.
        scanned = {}
        for page in range(1, 9):
            image = os.path.join(folder, f"page-{page}")
            subprocess.run(["pdftoppm", "-r", "150", "-png", "-singlefile", "-f", str(page), "-l", str(page), path,
                            image], check=True)
            codes = subprocess.run(["zbarimg", "--raw", "-q", image + ".png"], capture_output=True, text=True).stdout
            scanned[page] = sorted(codes.split())
        printed = {}
        for index, row in enumerate(key):
            page, quarter = index // 4 + 1, index % 4
            x, y = (quarter % 2) * 297, (quarter // 2) * 421
            text = subprocess.run(["pdftotext", "-f", str(page), "-l", str(page), "-x", str(x), "-y", str(y),
                                   "-W", "297", "-H", "420", path, "-"],
                                  capture_output=True, text=True, check=True).stdout
            card = words(text)
            title = f"Вариант {int(row['variant']):02d}"
            assert card.startswith(title), (title, card[:80])
            assert words(" ".join(statements[index])) in card, (title, card)
            assert f"зерно {seed}" in card and "y = " in card and "R = " in card, card
            # The price asked in the set's money.
            if row.get("schedule"):
                assert f"c = ________________ {row.get('currency') or '$'}" in card, card
            # Its own check, on the teacher's site: the page, the variant's
            # number, the seed, in the card's short query, its lines broken
            # only before a key; the same address in its QR code.
            name = PAGES[kind]
            label = "Проверить себя (код справа или адрес):"
            assert label in text, (title, text)
            below = text[text.index(label) + len(label):]
            address = "".join(line.strip() for line in below[:below.index("зерно")].split("\n"))
            if kind == "eoq":
                # The problem itself in the address, by its symbols, each as the table gives it.
                given = "&".join(f"{symbol}={row[symbol]}" for symbol in ("D", "K", "h", "p", "a", "L") if row[symbol])
                assert address == f"https://school.example/tarvel/{name}?v={int(row['variant'])}&{given}", address
            else:
                assert address.startswith(f"https://school.example/tarvel/{name}?v={int(row['variant'])}&s={seed}"), \
                    address
                assert re.fullmatch(r"[^&?]+\?[a-z]=[^&]+(&[a-z]=[^&]+)*", address), address
            printed.setdefault(page, []).append(address)
        for page, addresses in printed.items():
            assert scanned[page] == sorted(addresses), (page, scanned[page], addresses)


def statements_of(report, key, arguments):
    """Each row's statement as the single call restates it."""
    fields = [name for name in key[0] if name.startswith("Label") or name.startswith("LabeledEdit")]
    result = []
    for row in key:
        # D where the row gives it, not the cars and litres a car (a period's set).
        own_demand = not any(row[name] for name in fields if name.startswith("LabeledEdit"))
        call = [report] + [f"{name}={row[name]}" for name in fields if row[name] and (name != "Label_D" or own_demand)]
        if "schedule" in row and row["schedule"]:
            call += ["--schedule", row["schedule"]]
            if row["discount"] == "incremental":
                call += ["--incremental"]
            if row["holding_rate"]:
                call += ["--holding-rate", row["holding_rate"]]
            for option, column in (("--unit", "unit"), ("--period", "period"), ("--days-per-period", "days_per_period"),
                                   ("--holding-period", "holding_period"), ("--currency", "currency")):
                if row.get(column):
                    call += [option, row[column]]
        out = subprocess.run(call, capture_output=True, text=True, env={**os.environ, "LC_ALL": "C"}).stdout
        result.append(out.split("\n\n")[0].splitlines())
    return result


def statements_of_quiz(raw):
    """Each question's statement: its paragraphs before the answer rule."""
    result = []
    for question in ElementTree.fromstring(raw).findall("question")[1:]:
        paragraphs = re.findall(r"<p>(.*?)</p>", question.findtext("questiontext/text"))
        lines = []
        for paragraph in paragraphs:
            if paragraph.startswith("Ответ ("):
                break
            lines.append(html.unescape(paragraph))
        result.append(lines)
    return result


def half_up(text, decimals):
    return Decimal(text.replace(",", ".")).quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP)


def written_to_the_rule(text, decimals):
    """A value as a student writes it to the card's rule, with a point."""
    return str(half_up(text, decimals))


def check_feedback_is_the_grading(report, kind, arguments, marks):
    """Each listed answer, written as the card asks with a comma, graded by
    --grade against the same set: its mark is the quiz's feedback, so that a
    feedback naming two mistakes where the answer meets one is caught."""
    letters = ASKED_LETTERS[kind]
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "answers.csv")
        with open(path, "w", encoding="utf-8", newline="") as answers:
            writer = csv.writer(answers)
            writer.writerow(["variant", *letters])
            for variant, letter, written, _ in marks:
                writer.writerow([variant] + [written if other == letter else "" for other in letters])
        run = subprocess.run([report, "--grade", path, "--generate", "30", *arguments],
                             capture_output=True, env={**os.environ, "LC_ALL": "C"})
    graded = list(csv.reader(io.StringIO(run.stdout.decode("utf-8"))))
    header = graded[0]
    for (variant, letter, written, feedback), cells in zip(marks, graded[1:]):
        cell = dict(zip(header, cells))
        assert cell["variant"] == variant and cell[letter] == written, (cell, variant, letter, written)
        assert cell[letter + ": оценка"] == feedback, (variant, letter, written, cell[letter + ": оценка"], feedback)


def check_key_xlsx(raw, key, kind, seed, asked):
    import openpyxl  # Debian's python3-openpyxl
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "key.xlsx")
        open(path, "wb").write(raw)
        book = openpyxl.load_workbook(path)
        sheet = book.worksheets[0]
        coverage_sheet = book["Покрытие"]
    rows = list(sheet.iter_rows(values_only=True))
    assert rows[0][0].startswith(f"Ключ: 30\xa0вариантов, зерно {seed}"), rows[0]
    headings = list(rows[2])
    assert headings[0] == "Вариант" and headings[1] == ("Зона" if kind == "window" else "Случай"), headings
    for row, expected in zip(rows[3:33], key):
        cells = dict(zip(headings, row))
        assert cells["Вариант"] == int(expected["variant"])
        for letter, column in zip(ASKED_LETTERS[kind], asked):
            whole = expected[column]
            if TOLERANCE[column]:
                assert isinstance(cells[letter], (int, float)), (letter, cells[letter])
                assert Decimal(repr(cells[letter])) == half_up(whole, 2), (letter, cells[letter], whole)
                full = cells[letter + ", все цифры"]
                assert abs(full - float(whole.replace(",", "."))) <= 1e-14 * abs(full), (letter, full, whole)
            else:
                assert cells[letter] == int(whole), (letter, cells[letter], whole)
        # Each variant's data beside its answers, as --batch names the columns.
        for name in key[0]:
            if name.startswith("Label") or name.startswith("LabeledEdit") or name in ("schedule", "discount"):
                value, written = cells[name], expected[name]
                if value is None or isinstance(value, str):
                    assert (value or "") == written, (name, value, written)
                else:
                    assert Decimal(repr(value)) == Decimal(written.replace(",", ".")), (name, value, written)
    assert len(rows) == 33, "the key's sheet is one table"
    coverage = list(coverage_sheet.iter_rows(values_only=True))
    assert coverage[0][:2] == ("Покрытие", "Вариантов"), coverage
    assert all(isinstance(count, int) for _, count, *rest in coverage[1:]), coverage


def check_key_pdf(raw, key, seed):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "key.pdf")
        open(path, "wb").write(raw)
        text = subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, text=True, check=True).stdout
    assert f"Ключ: 30 вариантов, зерно {seed}" in text.replace("\xa0", " "), text[:200]
    for row in key:
        rounded = str(half_up(row.get("order_quantity") or row["orderQuantity"], 2)).replace(".", ",")
        assert rounded in text, (row["variant"], rounded)
    assert "Покрытие" in text and "Данные вариантов" in text
    # The data's heading on the page of its table, never alone at a page's foot.
    page = next(page for page in text.split("\f") if "Данные вариантов" in page)
    after = page.split("Данные вариантов", 1)[1].split("\n")
    assert sum(1 for line in after if line.strip()) >= 2, page[-300:]
    # Nor the coverage's with fewer than three of its rows (seed 2027 in
    # pieces a month left one at the foot of the data's last page).
    page = next(page for page in text.split("\f") if "Покрытие" in page)
    after = page.split("Покрытие", 1)[1].split("\n")
    assert sum(1 for line in after if line.strip()) >= 1 + 3, page[-300:]
    # The data's headings and cells in Russian: no batch column's name, no discount's.
    for name in ("LabeledEdit", "Label_", "all-units", "incremental", "holding_rate", "holding_period", "currency",
                 "schedule"):
        assert name not in text, (name, text[text.find(name) - 200:text.find(name) + 50])
    # No text under 8 pt: a word's box is its font's height, 1.164 em in DejaVu Sans.
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "key.pdf")
        open(path, "wb").write(raw)
        boxes = subprocess.run(["pdftotext", "-bbox", path, "-"], capture_output=True, text=True, check=True).stdout
    heights = [float(y1) - float(y0) for y0, y1 in re.findall(r'<word xMin="[^"]*" yMin="([^"]*)" xMax="[^"]*" yMax="([^"]*)"', boxes)]
    assert heights and min(heights) / 1.164 >= 8 - 1e-3, min(heights) / 1.164


def check(report, kind, arguments):
    seed = seed_of(arguments)
    asked = asked_of(kind, arguments)
    key, files = generate(report, arguments + ["--site", "https://school.example/tarvel"],
                          {"--moodle": "quiz.xml", "--cards": "cards.pdf"})
    # The cards state what the quiz states (the window's words, each number
    # agreeing with its noun; a schedule's statement as the report writes it).
    statements = statements_of_quiz(files["--moodle"])
    if kind == "schedule":
        assert statements == statements_of(report, key, arguments)
    check_cards(files["--cards"], key, statements, seed, kind)
    for name in ("key.xlsx", "key.pdf", "key.csv"):
        same_key, file = generate(report, arguments, {"--key": name})
        assert same_key == key
        if name == "key.xlsx":
            check_key_xlsx(file["--key"], key, kind, seed, asked)
        elif name == "key.pdf":
            check_key_pdf(file["--key"], key, seed)
        else:
            assert file["--key"].decode("utf-8") == "".join(  # the table as printed
                ";".join(r) + "\n" for r in [list(key[0].keys())] + [list(r.values()) for r in key])
    raw = files["--moodle"]
    assert raw.startswith(b'<?xml version="1.0" encoding="UTF-8"?>\n'), "nothing before the declaration"
    quiz = ElementTree.fromstring(raw)
    assert quiz.tag == "quiz"
    questions = quiz.findall("question")
    assert questions[0].get("type") == "category"
    assert questions[0].findtext("category/text") == f"$course$/Tarvel/зерно {seed}"
    cloze = questions[1:]
    assert len(cloze) == len(key) == 30, (len(cloze), len(key))
    marks = []  # (variant, letter, the answer as a student writes it, the quiz's feedback)
    for question, row in zip(cloze, key):
        assert question.get("type") == "cloze"
        name = question.findtext("name/text")
        assert name == f"Вариант {int(row['variant']):02d}, зерно {seed}", name
        assert question.find("questiontext").get("format") == "html"
        text = question.findtext("questiontext/text")
        found = list(SUBANSWER.finditer(text))
        assert len(found) == len(asked), (name, text)
        # No brace outside the sub-answers: the statement holds none the importer could read.
        assert "{" not in SUBANSWER.sub("", text) and "}" not in SUBANSWER.sub("", text), name
        for match, column in zip(found, asked):
            # The right answer as the card asks it («1993.59», not every digit).
            assert Decimal(match.group(1)) == half_up(row[column], DECIMALS[column]), (name, column, match.group(1))
            assert match.group(1) == written_to_the_rule(match.group(1), DECIMALS[column]), (name, match.group(1))
            for wrong in re.finditer(ALTERNATIVE, match.group(4)):
                assert wrong.group(3).startswith("неверно: "), wrong.group(3)
        parts = [moodle_alternatives(part.group(3)) for part in MOODLE_PART.finditer(text)]
        assert len(parts) == len(asked), (name, len(parts))
        for alternatives, column, letter in zip(parts, asked, ASKED_LETTERS[kind]):
            assert alternatives[0][0] == 1.0 and alternatives[0][3] == "верно", (name, alternatives[0])
            # Every answer the grading takes as right, Moodle takes as right:
            # the key's value within the card's rounding, both ends.
            expected = float(row[column].replace(",", "."))
            for edge in (expected - TOLERANCE[column], expected + TOLERANCE[column]):
                assert moodle_grade(alternatives, edge) is alternatives[0], (name, column, edge, alternatives[0])
            for index, alternative in enumerate(alternatives):
                fraction, value, tolerance, feedback = alternative
                # A net stock may be short of zero (an EOQ's R where shortages are allowed): its right value.
                assert "\\" not in feedback and (value >= 0 or (kind == "eoq" and index == 0)), (name, column, alternative)
                # The answer a student writes to the card's rule, read with the
                # Russian interface's comma: this alternative's own feedback,
                # and the mark the grading gives it.
                decimals = DECIMALS[column] if value == int(value) or DECIMALS[column] else 2
                written = written_to_the_rule(repr(value), decimals)
                assert moodle_grade(alternatives, float(written)) is alternative, (name, column, written, alternative)
                marks.append((row["variant"], letter, written.replace(".", ","), feedback))
                # No two ranges meet: none hides a part of another, whatever the order.
                for other in alternatives[index + 1:]:
                    (low, high), (other_low, other_high) = moodle_range(alternative), moodle_range(other)
                    assert high < other_low or other_high < low, (name, column, alternative, other)
        general = question.findtext("generalfeedback/text")
        assert general.startswith("<p><strong>ХОД РЕШЕНИЯ</strong></p>") and "R = " in general, (name, general[:80])
        # A schedule's working speaks of no window the quiz does not have.
        assert kind == "window" or "окн" not in general.lower(), (name, general)
        assert "на английском языке\xa0— точка" in text, name
    check_feedback_is_the_grading(report, kind, arguments, marks)
    print(f"{kind} {' '.join(arguments)}: 30 questions as the importer reads them, 30 cards as pdftotext reads them,"
          " the key as openpyxl and pdftotext read it")


def check_unwritable_cards(report):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "missing", "cards.pdf")
        run = subprocess.run([report, "--generate", "5", "--seed", "1", "--cards", path], capture_output=True,
                             text=True, env={**os.environ, "LC_ALL": "C"})
        assert run.returncode == 2 and run.stdout == "", (run.returncode, run.stdout)
        assert f"не удалось записать «{path}»" in run.stderr, run.stderr
        assert os.listdir(folder) == [], os.listdir(folder)


def main():
    report = sys.argv[1]
    check_unwritable_cards(report)
    check(report, "window", ["--seed", "7"])
    # The EOQ family's set, as a method of the program's table draws it.
    check(report, "eoq", ["--model", "eoq", "--seed", "7"])
    check(report, "schedule",
          ["--seed", "7", "--kind", "schedule", "--discount", "mixed", "--holding", "mixed", "--tiers", "2-5"])
    # Two tiers' prices a cent apart (variant 14: 2,01 and 2 $), each its own alternative.
    check(report, "schedule", ["--seed", "4242", "--kind", "schedule", "--discount", "mixed", "--holding", "mixed"])
    check(report, "schedule", ["--seed", "7", "--kind", "schedule", "--currency", "руб."])
    # A textbook's monthly demand with the holding for a year, in roubles: the
    # cards state h (or i) a year, the quiz and the grading go by it converted.
    check(report, "schedule", ["--seed", "7", "--kind", "schedule", "--holding", "mixed", "--period", "месяц",
                               "--holding-period", "год", "--currency", "руб."])
    check(report, "schedule", ["--seed", "2027", "--kind", "schedule", "--discount", "mixed", "--holding", "mixed",
                               "--unit", "шт.", "--period", "месяц", "--holding-period", "год", "--currency", "руб."])


if __name__ == "__main__":
    main()
