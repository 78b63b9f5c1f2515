// A teacher's own workbook (.xlsx from Excel, LibreOffice or Python's
// writers, .ods), its first sheet as the CSV text the tables' readers take,
// read from its parts' XML as an unzip and an XML parser give them: the
// command line's (liborcus, expat) and the teacher's page's (the browser's
// own), so that a workbook reads alike wherever it is opened.
//
// A cell's text is, by what the cell holds:
// - text (shared, inline or a formula's): as written; ODS text paragraphs
//   joined by a line break;
// - a number (a percent, a currency amount, a formula's result too): its
//   value as the program writes numbers, with the comma, whatever the
//   format shows (15 % is 0,15; 432,00 ₽ is 432);
// - a date or a time (an .ods date or time cell; an .xlsx number whose
//   format shows a date or a time, DateTimePartsOf): DateTimeText;
// - yes/no: «ИСТИНА» or «ЛОЖЬ», as a Russian spreadsheet shows them;
// - a formula's error («#VALUE!», «Err:502»): the error as saved, which no
//   reader takes for a number, so a graded answer is «не прочитано»;
// - a formula with no saved result (a file no spreadsheet has recalculated):
//   «=» and its formula, unreadable for the same reason;
// - nothing: an empty cell. Repeated cells and rows (.ods) are each read.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

// What a date-time format shows of its value: the date, the time of day,
// or hours counted past a day ("[h]:mm").
struct DateTimeParts {
    bool date = false;
    bool time = false;
    bool elapsedHours = false;
    bool Any() const { return date || time; }
};

// An .xlsx number format's code read for its date and time parts, in its
// first section, without quoted text, escaped characters and bracketed
// colours, locales or conditions: "y" or "d" (or "m" with neither "h" nor
// "s") show the date, "h" or "s" the time, "[h]" hours past a day. Nothing
// for a number format ("0.00%", "# ##0,00 ₽", "General").
DateTimeParts DateTimePartsOf(std::string_view formatCode);
// Excel's built-in formats by their number (14-22, 27-36, 45-47, 50-58).
DateTimeParts DateTimePartsOfBuiltIn(int formatId);

// A date-time value, `seconds` from 30.12.1899 00:00 (an .xlsx serial
// times 86 400, rounded to the second), as this program writes dates
// whatever order the format gives: «ДД.ММ.ГГГГ» for the date, «ЧЧ:ММ:СС»
// for the time (to the second, even where the format shows minutes only:
// a form's timestamp keeps what it holds), both with a space between
// («18.12.2026 10:00:00»); the time of day, or all the hours with
// `elapsedHours` («36:00:00»). Nothing for a value outside 01.01.0001 -
// 31.12.9999 (the cell is then written as its number).
std::optional<std::string> DateTimeText(long long seconds, DateTimeParts parts);

// An element as an XML parser reads it, its namespaces resolved: each name
// in its namespace's URI ("" for none; a namespace's own declarations are
// no attributes).
struct XmlAttribute {
    std::string_view ns;
    std::string_view name;
    std::string_view value;
};

struct XmlElement {
    std::string_view ns;
    std::string_view name;
    const std::vector<XmlAttribute>& attributes;

    // The attribute `name` in the namespace `ns` ("" for an unprefixed one).
    const std::string_view* Attribute(std::string_view ns, std::string_view name) const {
        for (const XmlAttribute& attribute : attributes) {
            if (attribute.name == name && attribute.ns == ns) return &attribute.value;
        }
        return nullptr;
    }
};

// What reads a part: its elements and their text in the order written.
class XmlVisitor {
public:
    virtual void Start(const XmlElement&) {}
    virtual void End(std::string_view /*ns*/, std::string_view /*name*/) {}
    virtual void Text(std::string_view) {}

protected:
    ~XmlVisitor() = default;
};

// A workbook's reading that cannot go on, with the whole message.
struct SheetUnreadable : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// «таблицу .xlsx или .ods не удалось прочитать: » and what.
SheetUnreadable DamagedWorkbook(const std::string& what);

inline constexpr const char* kNotAWorkbook = "это не таблица .xlsx или .ods и не CSV";

// A workbook's zip, its parts by their paths ("xl/workbook.xml").
class WorkbookParts {
public:
    virtual bool Has(std::string_view name) const = 0;
    // A part's text as it is ("mimetype"); nothing where there is none.
    virtual std::optional<std::string> Text(std::string_view name) const = 0;
    // A part's XML read by `visitor`; false where there is no such part. A
    // part that is no XML throws SheetUnreadable.
    virtual bool Read(std::string_view name, XmlVisitor& visitor) const = 0;

protected:
    ~WorkbookParts() = default;
};

// The first sheet of a workbook as UTF-8 CSV with a byte-order mark, ";"
// between cells: a title above the table (rows of fewer than two cells) left
// out, the header and every row after it to the last that holds something,
// each cell's text as above. Nothing, with the reason in `problem`, for
// parts that are no .xlsx or .ods workbook or cannot be read, or a sheet of
// more than 2 000 000 filled cells or 20 000 000 cells in its table. What
// `parts` throws besides passes on.
std::optional<std::string> WorkbookPartsCsv(const WorkbookParts& parts, std::string& problem);

}  // namespace tarvel
