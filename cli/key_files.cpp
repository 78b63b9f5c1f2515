#include "cli/key_files.h"

#include <locale.h>
#include <xlsxwriter.h>

#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "cli/print_pages.h"
#include "model/number.h"
#include "model/utf8.h"

namespace tarvel {

namespace {

// --- .xlsx -------------------------------------------------------------------------

// A column's width in characters: its longest text, within reason.
double ColumnWidth(const std::string& heading, const std::vector<std::vector<KeyCell>>& rows, std::size_t column) {
    std::size_t widest = std::max<std::size_t>(8, Characters(heading));
    for (const auto& row : rows) {
        if (column < row.size()) widest = std::max(widest, Characters(row[column].text));
    }
    return static_cast<double>(std::min<std::size_t>(widest, 60)) + 1;
}

// libxlsxwriter prints its doubles (cell values, column widths) with the C
// library's printf, which follows the numeric locale: under ru_RU or de_DE it
// writes <v>411,89</v>, which a spreadsheet reads as 411. While one lives, this
// thread's numeric locale is "C", its other categories as they were.
class CNumericLocale {
public:
    CNumericLocale() {
        const locale_t current = duplocale(uselocale(nullptr));
        if (!current) return;
        own_ = newlocale(LC_NUMERIC_MASK, "C", current);  // takes `current` over where it succeeds
        if (!own_) {
            freelocale(current);
            return;
        }
        previous_ = uselocale(own_);
    }
    ~CNumericLocale() {
        if (!own_) return;
        uselocale(previous_);
        freelocale(own_);
    }
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;
    bool Held() const { return own_ != nullptr; }

private:
    locale_t own_ = nullptr;
    locale_t previous_ = nullptr;
};

// A cell's number format by the decimals it shows: "0.00" for two.
lxw_format* DecimalsFormat(lxw_workbook* workbook, std::map<int, lxw_format*>& formats, int decimals) {
    if (decimals <= 0) return nullptr;  // a whole number or all its digits: General
    lxw_format*& format = formats[decimals];
    if (!format) {
        format = workbook_add_format(workbook);
        format_set_num_format(format, ("0." + std::string(static_cast<std::size_t>(decimals), '0')).c_str());
    }
    return format;
}

}  // namespace

bool WriteKeyXlsx(const KeyTable& key, const std::string& path) {
    const CNumericLocale numbersAsWritten;
    if (!numbersAsWritten.Held()) return false;
    lxw_workbook* workbook = workbook_new(path.c_str());
    if (!workbook) return false;
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Ключ");
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);
    lxw_format* heading = workbook_add_format(workbook);
    format_set_bold(heading);
    format_set_bottom(heading, LXW_BORDER_THIN);
    std::map<int, lxw_format*> rounded;  // a rounded number shows the decimals it was rounded to
    const auto cell = [&](lxw_worksheet* on, lxw_row_t row, lxw_col_t column, const KeyCell& value) {
        if (value.number) {
            worksheet_write_number(on, row, column, *value.number, DecimalsFormat(workbook, rounded, value.decimals));
        } else {
            worksheet_write_string(on, row, column, value.text.c_str(), nullptr);
        }
    };

    // The answers, then each variant's data beside them (its number once):
    // a table --grade reads back as its key.
    worksheet_write_string(sheet, 0, 0, key.title.c_str(), bold);
    const lxw_row_t top = 2;
    std::vector<std::string> headings = key.headings;
    if (!key.dataHeadings.empty())
        headings.insert(headings.end(), key.dataHeadings.begin() + 1, key.dataHeadings.end());
    for (std::size_t c = 0; c < headings.size(); ++c) {
        const auto column = static_cast<lxw_col_t>(c);
        worksheet_write_string(sheet, top, column, headings[c].c_str(), heading);
        const bool data = c >= key.headings.size();
        worksheet_set_column(sheet, column, column,
                             data ? ColumnWidth(headings[c], key.dataRows, c - key.headings.size() + 1)
                                  : ColumnWidth(headings[c], key.rows, c),
                             nullptr);
    }
    for (std::size_t r = 0; r < key.rows.size(); ++r) {
        const auto row = static_cast<lxw_row_t>(top + 1 + r);
        std::vector<KeyCell> cells = key.rows[r];
        if (r < key.dataRows.size()) cells.insert(cells.end(), key.dataRows[r].begin() + 1, key.dataRows[r].end());
        for (std::size_t c = 0; c < cells.size(); ++c) cell(sheet, row, static_cast<lxw_col_t>(c), cells[c]);
    }

    // The coverage on a sheet of its own, so that the key's sheet is one table.
    lxw_worksheet* coverage = workbook_add_worksheet(workbook, "Покрытие");
    worksheet_write_string(coverage, 0, 0, "Покрытие", heading);
    worksheet_write_string(coverage, 0, 1, "Вариантов", heading);
    worksheet_set_column(coverage, 0, 0, 44, nullptr);
    lxw_row_t row = 0;
    for (const CoverageRow& line : key.coverage) {
        ++row;
        worksheet_write_string(coverage, row, 0, line.name.c_str(), nullptr);
        worksheet_write_number(coverage, row, 1, line.count, nullptr);
    }
    return workbook_close(workbook) == LXW_NO_ERROR;
}

// --- .pdf ------------------------------------------------------------------------

namespace {

using TextRows = std::vector<std::vector<std::string>>;

// The cells as a page shows them: in its words where they have their own.
TextRows Texts(const std::vector<std::vector<KeyCell>>& rows) {
    TextRows texts;
    for (const auto& row : rows) {
        std::vector<std::string>& line = texts.emplace_back();
        for (const KeyCell& cell : row) line.push_back(cell.shown.empty() ? cell.text : cell.shown);
    }
    return texts;
}

// Which columns hold numbers only, to be set to the right; texts (the case,
// the tiers) and the first column, the variant's number, to the left.
std::vector<bool> NumericColumns(std::size_t count, const TextRows& rows) {
    std::vector<bool> numeric(count, true);
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size() && c < count; ++c) {
            if (!row[c].empty() && !ScanNumber(row[c], NumberSyntax::Table()).number) numeric[c] = false;
        }
    }
    if (count > 0) numeric[0] = false;
    return numeric;
}

// The key's pages: tables at a legible size (never under 8 pt), a table
// too wide for the page in blocks of its columns, each with the first (the
// variant's number) again; the headings again on each new page.
class KeyPages {
public:
    KeyPages(QPdfWriter& writer, QPainter& painter) : writer_(writer), painter_(painter) {}

    // A title stays with what follows it: on the page of the table's
    // headings and first rows.
    void Title(const std::string& title, double points = 12) {
        NewPageUnless(points + 12 + (1 + kKeptRows) * kRow);
        painter_.setFont(PrintFont(points, true));
        painter_.drawText(QRectF(kMargin, y_, Width() - 2 * kMargin, 20), Qt::AlignLeft | Qt::AlignVCenter,
                          PrintText(title));
        y_ += points + 12;
    }

    void Table(const std::vector<std::string>& headings, const TextRows& rows) {
        const QFontMetricsF body(PrintFont(kBody)), head(PrintFont(kBody, true));
        std::vector<double> widths(headings.size(), 0);
        for (std::size_t c = 0; c < headings.size(); ++c) {
            widths[c] = head.horizontalAdvance(PrintText(headings[c]));
            for (const auto& row : rows) {
                if (c < row.size()) widths[c] = std::max(widths[c], body.horizontalAdvance(PrintText(row[c])));
            }
            widths[c] += 2 * kPad;
        }
        const std::vector<bool> numeric = NumericColumns(headings.size(), rows);
        // Blocks of columns that fit the page's width, each after the first column.
        std::vector<std::vector<std::size_t>> blocks;
        for (std::size_t c = 1; c < headings.size(); ++c) {
            double used = widths[0];
            if (!blocks.empty()) {
                for (std::size_t b : blocks.back()) used += widths[b];
            }
            if (blocks.empty() || used + widths[c] > Width() - 2 * kMargin) blocks.emplace_back();
            blocks.back().push_back(c);
        }
        for (std::size_t b = 0; b < blocks.size(); ++b) {
            std::vector<std::size_t> columns{0};
            columns.insert(columns.end(), blocks[b].begin(), blocks[b].end());
            if (b > 0) Gap(12);
            Block(columns, widths, numeric, headings, rows);
        }
    }

    void Gap(double points) { y_ += points; }

private:
    static constexpr double kMargin = 36, kBody = 9, kRow = 15, kPad = 5;
    // A table's headings never end a page with fewer of its rows than this
    // (or than all of a shorter table's).
    static constexpr std::size_t kKeptRows = 3;
    double Width() const { return writer_.pageLayout().paintRectPoints().width(); }
    double Height() const { return writer_.pageLayout().paintRectPoints().height(); }

    bool NewPageUnless(double room) {
        if (y_ + room <= Height() - kMargin) return false;
        writer_.newPage();
        y_ = kMargin;
        return true;
    }

    void Block(const std::vector<std::size_t>& columns, const std::vector<double>& widths,
               const std::vector<bool>& numeric, const std::vector<std::string>& headings, const TextRows& rows) {
        const auto line = [&](const std::vector<std::string>& cells, bool heading) {
            painter_.setFont(PrintFont(kBody, heading));
            double x = kMargin;
            for (std::size_t c : columns) {
                const Qt::Alignment align = numeric[c] ? Qt::AlignRight : Qt::AlignLeft;
                const std::string text = c < cells.size() ? cells[c] : std::string();
                painter_.drawText(QRectF(x + kPad, y_, widths[c] - 2 * kPad, kRow), align | Qt::AlignVCenter,
                                  PrintText(text));
                x += widths[c];
            }
            y_ += kRow;
            if (heading) painter_.drawLine(QPointF(kMargin, y_), QPointF(x, y_));
        };
        NewPageUnless(static_cast<double>(1 + std::min(rows.size(), kKeptRows)) * kRow);
        line(headings, true);
        for (const auto& row : rows) {
            if (NewPageUnless(kRow)) line(headings, true);
            line(row, false);
        }
    }

    QPdfWriter& writer_;
    QPainter& painter_;
    double y_ = kMargin;
};

}  // namespace

bool WriteKeyPdf(const KeyTable& key, const std::string& path) {
    QPdfWriter writer(PrintText(path));
    SetUpA4(writer, QPageLayout::Landscape, "Tarvel: " + key.title);
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    QPen pen(Qt::black);
    pen.setWidthF(0.5);
    painter.setPen(pen);
    KeyPages pages(writer, painter);
    pages.Title(key.title);
    pages.Table(key.headings, Texts(key.rows));
    if (!key.dataHeadings.empty()) {
        pages.Gap(18);
        pages.Title("Данные вариантов", 10);
        pages.Table(key.dataTitles.empty() ? key.dataHeadings : key.dataTitles, Texts(key.dataRows));
    }
    pages.Gap(18);
    TextRows coverage;
    for (const CoverageRow& row : key.coverage) coverage.push_back({row.name, std::to_string(row.count)});
    pages.Table({"Покрытие", "Вариантов"}, coverage);
    return painter.end();
}

}  // namespace tarvel
