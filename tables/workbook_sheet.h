// A teacher's own workbook (.xlsx from Excel, LibreOffice or Python's
// writers, .ods), its first sheet as the CSV text the tables' readers take,
// read from its parts' XML as an unzip and an XML parser give them: the
// command line's (liborcus, expat) and the teacher's page's (the browser's
// own), so that a workbook reads alike wherever it is opened.
//
//
// A cell's text is as tables/cell_text.h says.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tables/cell_text.h"
#include "tables/sheet.h"

namespace tarvel {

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

inline constexpr const char* kNoSheet = "в книге нет ни одного листа";

// A sheet's rows and columns, as both formats bound them.
inline constexpr long long kSheetRows = 1048576;
inline constexpr long long kSheetColumns = 16384;
// What a workbook may hold: its filled cells, and the cells of its table
// (the rows from the header to the last times the widest row).
inline constexpr std::size_t kMostFilledCells = 2'000'000;
inline constexpr std::size_t kMostTableCells = 20'000'000;

// The sheet's filled cells by row and column, from 0, as a format's reader
// finds them; more than kMostFilledCells throw SheetUnreadable.
class SheetGrid {
public:
    void Set(long long row, long long column, std::string text) {
        if (text.empty()) return;
        std::string& cell = rows_[static_cast<int>(row)][static_cast<int>(column)];
        if (cell.empty() && ++filled_ > kMostFilledCells) {
            throw SheetUnreadable("в книге больше 2 000 000 заполненных ячеек");
        }
        cell = std::move(text);
    }
    const SheetCells& All() const { return rows_; }

private:
    SheetCells rows_;
    std::size_t filled_ = 0;
};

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