#!/usr/bin/python3
"""Makes the workbooks of tests/workbooks/ that the reader's tests read, as
teachers' programs write them (answers.xlsx and answers.ods were saved by
hand in LibreOffice 7.4). Run with Debian's python3 (python3-openpyxl) and
LibreOffice (libreoffice-calc-nogui); the files are committed, so the tests
need neither:

    /usr/bin/python3 tests/workbooks/make_workbooks.py

- form_export.ods, form_export.xlsx: a form's export (its timestamp column)
  as CSV, opened by LibreOffice under ru_RU and saved.
- answers_openpyxl.xlsx: the table of answers.ods as openpyxl 3.0 writes it
  (inline strings, a package path from the root).
- typed_cells.ods, typed_cells.xlsx: typed cells (a date-time, a date, a
  time, an elapsed time, yes/no, a percent, a currency, errors of formulas),
  rows repeated down the sheet and a run of equal cells, cells from row 10
  to row 100, written as LibreOffice's own flat XML and saved by it.
- typed_cells_openpyxl.xlsx: the same cells as openpyxl writes them, its
  formulas never calculated.
- dates_1904_openpyxl.xlsx, dates_iso_openpyxl.xlsx: dates counted from
  1904 (as Excel for the Mac did) and dates written as ISO 8601 text
  (t="d"), by openpyxl.
- repeated_rows.ods: rows and cells repeated as OpenDocument lets a writer
  repeat them (LibreOffice 7.4 repeats only empty rows), zipped here.

It then writes the workbook fuzz target's seeds (fuzz/corpus/workbook/):
each workbook here as it is, and with only the parts the reader reads,
stored uncompressed, so that a mutation reaches the XML.
"""
import datetime
import os
import pathlib
import subprocess
import tempfile
import zipfile

import openpyxl

HERE = pathlib.Path(__file__).resolve().parent

FORM_EXPORT = 'Отметка времени,Вариант,y,R,t\n18.12.2026 10:00:00,1,"1993,59","432,00",4\n'

HEADER = ["Отметка времени", "Дата", "Время", "Сдал", "Доля", "Сумма", "Вариант", "y", "R", "t"]

FODS_HEAD = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.3"
 office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
<number:date-style style:name="N1"><number:day number:style="long"/><number:text>.</number:text>
 <number:month number:style="long"/><number:text>.</number:text><number:year number:style="long"/>
 <number:text> </number:text><number:hours number:style="long"/><number:text>:</number:text>
 <number:minutes number:style="long"/><number:text>:</number:text><number:seconds number:style="long"/></number:date-style>
<number:date-style style:name="N2"><number:day number:style="long"/><number:text>.</number:text>
 <number:month number:style="long"/><number:text>.</number:text><number:year number:style="long"/></number:date-style>
<number:time-style style:name="N3"><number:hours number:style="long"/><number:text>:</number:text>
 <number:minutes number:style="long"/></number:time-style>
<number:boolean-style style:name="N4"><number:boolean/></number:boolean-style>
<number:percentage-style style:name="N5"><number:number number:decimal-places="0" number:min-integer-digits="1"/>
 <number:text>%</number:text></number:percentage-style>
<number:currency-style style:name="N6"><number:number number:decimal-places="2" number:min-integer-digits="1"
 number:grouping="true"/><number:text> </number:text><number:currency-symbol number:language="ru"
 number:country="RU">₽</number:currency-symbol></number:currency-style>
<number:time-style style:name="N7" number:truncate-on-overflow="false"><number:hours number:style="long"/>
 <number:text>:</number:text><number:minutes number:style="long"/><number:text>:</number:text>
 <number:seconds number:style="long"/></number:time-style>
""" + "".join(
    f'<style:style style:name="ce{n}" style:family="table-cell" style:parent-style-name="Default" '
    f'style:data-style-name="N{n}"/>\n' for n in range(1, 8)) + """</office:automatic-styles>
<office:body><office:spreadsheet><table:table table:name="Ответы">
"""


def text(value):
    return f'<table:table-cell office:value-type="string"><text:p>{value}</text:p></table:table-cell>'


def number(value, style=None, kind="float"):
    styled = f' table:style-name="{style}"' if style else ""
    return f'<table:table-cell{styled} office:value-type="{kind}" office:value="{value}"><text:p>{value}</text:p></table:table-cell>'


def date(value, style):
    return f'<table:table-cell table:style-name="{style}" office:value-type="date" office:date-value="{value}"/>'


def time(value, style):
    return f'<table:table-cell table:style-name="{style}" office:value-type="time" office:time-value="{value}"/>'


def boolean(value):
    return (f'<table:table-cell table:style-name="ce4" office:value-type="boolean" '
            f'office:boolean-value="{"true" if value else "false"}"/>')


def formula(expression):
    return f'<table:table-cell table:formula="of:={expression}"/>'


EMPTY = "<table:table-cell/>"


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>\n"


def typed_cells_fods():
    repeated = row(date("2026-12-19T08:00:00", "ce1"), EMPTY, EMPTY, boolean(False), number("0.5", "ce5", "percentage"),
                   number("12.5", "ce6", "currency"), number(2), number(5), number(5), number(5))
    rows = [
        row(text("Ответы 9 «Б»")),
        row(*[text(name) for name in HEADER]),
        row(date("2026-12-18T10:00:00", "ce1"), date("2026-12-18", "ce2"), time("PT10H31M49S", "ce3"), boolean(True),
            number("0.15", "ce5", "percentage"), number("432", "ce6", "currency"), number(1), formula("1/0"),
            formula("&quot;a&quot;+1"), number(4)),
    ] + [repeated] * 7 + [
        row(text("одиннадцатая"), EMPTY, time("PT36H00M00S", "ce7"), EMPTY, EMPTY, EMPTY, number(3), number(893.87)),
    ] + [row(EMPTY)] * 8 + [
        row(EMPTY, date("2026-12-20", "ce2"), EMPTY, EMPTY, EMPTY, EMPTY, number(20)),
    ] + [row(EMPTY)] * 79 + [
        row(text("последняя"), EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, number(3), EMPTY, EMPTY, number(100)),
    ]
    return FODS_HEAD + "".join(rows) + "</table:table></office:spreadsheet></office:body></office:document>\n"


def typed_cells_openpyxl(path):
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "Ответы"
    sheet.append(["Ответы 9 «Б»"])
    sheet.append(HEADER)
    sheet.append([datetime.datetime(2026, 12, 18, 10, 0, 0), datetime.date(2026, 12, 18), datetime.time(10, 31, 49),
                  True, 0.15, 432, 1, "=1/0", '="a"+1', 4])
    for _ in range(7):
        sheet.append([datetime.datetime(2026, 12, 19, 8, 0, 0), None, None, False, 0.5, 12.5, 2, 5, 5, 5])
    sheet.append(["одиннадцатая", None, datetime.timedelta(hours=36), None, None, None, 3, 893.87])
    sheet["B20"] = datetime.date(2026, 12, 20)
    sheet["G20"] = 20
    sheet["A100"] = "последняя"
    sheet["G100"] = 3
    sheet["J100"] = 100
    formats = {"A": "DD.MM.YYYY HH:MM:SS", "B": "DD.MM.YYYY", "C": "HH:MM", "E": "0%", "F": '#,##0.00 "₽"'}
    for column, code in formats.items():
        for cell in sheet[column][2:]:
            cell.number_format = code
    sheet["C11"].number_format = "[HH]:MM:SS"
    book.save(path)


def dates_openpyxl(path, iso):
    book = openpyxl.Workbook(iso_dates=iso)
    if not iso:
        book.epoch = openpyxl.utils.datetime.CALENDAR_MAC_1904
    sheet = book.active
    sheet.append(["Отметка времени", "Дата", "Время"])
    sheet.append([datetime.datetime(2026, 12, 18, 10, 0, 0), datetime.date(2026, 12, 18), datetime.time(10, 31, 49)])
    for column, code in {"A": "DD.MM.YYYY HH:MM:SS", "B": "DD.MM.YYYY", "C": "HH:MM:SS"}.items():
        sheet[f"{column}2"].number_format = code
    book.save(path)


def answers_openpyxl(path):
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "Ответы"
    for line in (["Ответы 9 «Б»"], ["ФИО", "Вариант", "y, л", "R, л", "t, сут."], ["Анна Петрова", 1, 893.87, 141, 16],
                 ["Борис", 2, 1001.38, 116.6], ["Вера", "Вариант 03", "сто", 1, 2], ["анна петрова", 1, 1, 2, 3]):
        sheet.append(line)
    book.save(path)


def repeated_rows(path):
    cell = '<table:table-cell office:value-type="float" office:value="{0}"{1}><text:p>{0}</text:p></table:table-cell>'
    content = FODS_HEAD.replace("office:document ", "office:document-content ").replace(
        ' office:mimetype="application/vnd.oasis.opendocument.spreadsheet"', "") + "".join([
            row(text("Вариант"), text("y"), text("R"), text("t")),
            '<table:table-row table:number-rows-repeated="7">' + cell.format(2, "") +
            cell.format(5, ' table:number-columns-repeated="3"') + "</table:table-row>\n",
            row(cell.format(3, "")),
            '<table:table-row table:number-rows-repeated="3"><table:table-cell table:number-columns-repeated="4"/>'
            "</table:table-row>\n",
            row(cell.format(4, ' table:number-columns-repeated="2"'), EMPTY, cell.format(6, "")),
            '<table:table-row table:number-rows-repeated="1048560"><table:table-cell table:number-columns-repeated="16384"/>'
            "</table:table-row>\n",
        ]) + "</table:table></office:spreadsheet></office:body></office:document-content>\n"
    manifest = ('<?xml version="1.0" encoding="UTF-8"?>\n<manifest:manifest xmlns:manifest="urn:oasis:names:tc:'
                'opendocument:xmlns:manifest:1.0" manifest:version="1.3"><manifest:file-entry manifest:full-path="/" '
                'manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/><manifest:file-entry '
                'manifest:full-path="content.xml" manifest:media-type="text/xml"/></manifest:manifest>\n')
    with zipfile.ZipFile(path, "w") as book:
        book.writestr("mimetype", "application/vnd.oasis.opendocument.spreadsheet", zipfile.ZIP_STORED)
        book.writestr("content.xml", content, zipfile.ZIP_DEFLATED)
        book.writestr("META-INF/manifest.xml", manifest, zipfile.ZIP_DEFLATED)


READ_PARTS = ("mimetype", "content.xml", "styles.xml", "[Content_Types].xml", "_rels/.rels", "xl/workbook.xml",
              "xl/_rels/workbook.xml.rels", "xl/sharedStrings.xml", "xl/styles.xml")


def fuzz_seeds():
    seeds = HERE.parent.parent / "fuzz" / "corpus" / "workbook"
    seeds.mkdir(parents=True, exist_ok=True)
    for book in sorted(HERE.glob("*.xlsx")) + sorted(HERE.glob("*.ods")):
        (seeds / book.name).write_bytes(book.read_bytes())
        with zipfile.ZipFile(book) as source, zipfile.ZipFile(seeds / f"stored-{book.name}", "w") as stored:
            for entry in source.infolist():
                if entry.filename in READ_PARTS or entry.filename.startswith("xl/worksheets/sheet"):
                    stored.writestr(entry, source.read(entry), zipfile.ZIP_STORED)


def libreoffice(source, kind, work, options=None):
    call = ["soffice", f"-env:UserInstallation=file://{work}/profile", "--headless"]
    if options:
        call.append(f"--infilter={options}")
    environment = dict(os.environ, HOME=work, LC_ALL="ru_RU.UTF-8", LANG="ru_RU.UTF-8")
    subprocess.run(call + ["--convert-to", kind, "--outdir", str(HERE), str(source)], check=True, env=environment)


def main():
    with tempfile.TemporaryDirectory() as work:
        folder = pathlib.Path(work)
        (folder / "form_export.csv").write_text(FORM_EXPORT, encoding="utf-8")
        (folder / "typed_cells.fods").write_text(typed_cells_fods(), encoding="utf-8")
        for kind in ("ods", "xlsx"):
            libreoffice(folder / "form_export.csv", kind, work, "CSV:44,34,76,1")
            libreoffice(folder / "typed_cells.fods", kind, work)
    answers_openpyxl(HERE / "answers_openpyxl.xlsx")
    typed_cells_openpyxl(HERE / "typed_cells_openpyxl.xlsx")
    dates_openpyxl(HERE / "dates_1904_openpyxl.xlsx", iso=False)
    dates_openpyxl(HERE / "dates_iso_openpyxl.xlsx", iso=True)
    repeated_rows(HERE / "repeated_rows.ods")
    fuzz_seeds()


if __name__ == "__main__":
    main()
