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

namespace tarvel {

namespace {

// --- .xlsx -------------------------------------------------------------------------

// A column's width in characters: its longest text, within reason.
double ColumnWidth(const KeyTable& key, std::size_t column) {
    std::size_t widest = 8;
    const auto characters = [](const std::string& text) {
        return static_cast<std::size_t>(std::count_if(
            text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    };
    widest = std::max(widest, characters(key.headings[column]));
    for (const auto& row : key.rows) widest = std::max(widest, characters(row[column].text));
    return static_cast<double>(std::min<std::size_t>(widest, 60)) + 1;
}

// libxlsxwriter prints its doubles (cell values, column widths) with the C
// library's printf, which follows the numeric locale: under ru_RU or de_DE it
// writes <v>411,89</v>, which a spreadsheet reads as 411. While one lives, this
// thread's numeric locale is "C", its other categories as they were.
class CNumericLocale {
public:
    CNumericLocale()
        : own_(newlocale(LC_NUMERIC_MASK, "C", duplocale(uselocale(nullptr)))),
          previous_(own_ ? uselocale(own_) : nullptr) {}
    ~CNumericLocale() {
        if (!own_) return;
        uselocale(previous_);
        freelocale(own_);
    }
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;
    bool Held() const { return own_ != nullptr; }

private:
    locale_t own_;
    locale_t previous_;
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

    worksheet_write_string(sheet, 0, 0, key.title.c_str(), bold);
    const lxw_row_t top = 2;
    for (std::size_t c = 0; c < key.headings.size(); ++c) {
        const auto column = static_cast<lxw_col_t>(c);
        worksheet_write_string(sheet, top, column, key.headings[c].c_str(), heading);
        worksheet_set_column(sheet, column, column, ColumnWidth(key, c), nullptr);
    }
    lxw_row_t row = top + 1;
    for (const auto& cells : key.rows) {
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const KeyCell& cell = cells[c];
            const auto column = static_cast<lxw_col_t>(c);
            if (cell.number) {
                worksheet_write_number(sheet, row, column, *cell.number,
                                       DecimalsFormat(workbook, rounded, cell.decimals));
            } else {
                worksheet_write_string(sheet, row, column, cell.text.c_str(), nullptr);
            }
        }
        ++row;
    }
    ++row;
    worksheet_write_string(sheet, row, 0, "Покрытие", heading);
    worksheet_write_string(sheet, row, 1, "Вариантов", heading);
    for (const CoverageRow& coverage : key.coverage) {
        ++row;
        worksheet_write_string(sheet, row, 0, coverage.name.c_str(), nullptr);
        worksheet_write_number(sheet, row, 1, coverage.count, nullptr);
    }
    return workbook_close(workbook) == LXW_NO_ERROR;
}

// --- .pdf ------------------------------------------------------------------------

namespace {

class KeyPages {
public:
    KeyPages(QPdfWriter& writer, QPainter& painter) : writer_(writer), painter_(painter) {}

    // The columns' widths: each its widest text, all scaled down together
    // where they would pass the page's width.
    void Measure(const KeyTable& key) {
        const QFontMetricsF body(PrintFont(kBody)), head(PrintFont(kBody, true));
        widths_.assign(key.headings.size(), 0);
        for (std::size_t c = 0; c < key.headings.size(); ++c) {
            widths_[c] = head.horizontalAdvance(PrintText(key.headings[c]));
            for (const auto& row : key.rows)
                widths_[c] = std::max(widths_[c], body.horizontalAdvance(PrintText(row[c].text)));
            widths_[c] += 2 * kPad;
        }
        double total = 0;
        for (double w : widths_) total += w;
        scale_ = std::min(1.0, (Width() - 2 * kMargin) / total);
    }

    void Title(const std::string& title) {
        painter_.setFont(PrintFont(12, true));
        painter_.drawText(QRectF(kMargin, y_, Width() - 2 * kMargin, 20), Qt::AlignLeft | Qt::AlignVCenter,
                          PrintText(title));
        y_ += 26;
    }

    void Row(const std::vector<std::string>& cells, bool heading) {
        if (y_ + kRow > Height() - kMargin) {
            writer_.newPage();
            y_ = kMargin;
            if (!heading && headings_) Row(*headings_, true);
        }
        painter_.setFont(PrintFont(kBody * std::max(scale_, 0.7), heading));
        double x = kMargin;
        for (std::size_t c = 0; c < cells.size() && c < widths_.size(); ++c) {
            const double w = widths_[c] * scale_;
            const Qt::Alignment align = c == 1 ? Qt::AlignLeft : Qt::AlignRight;
            painter_.drawText(QRectF(x + kPad * scale_, y_, w - 2 * kPad * scale_, kRow), align | Qt::AlignVCenter,
                              PrintText(cells[c]));
            x += w;
        }
        y_ += kRow;
        if (heading) painter_.drawLine(QPointF(kMargin, y_), QPointF(x, y_));
    }

    void Headings(const std::vector<std::string>& headings) {
        headings_ = &headings;
        Row(headings, true);
    }

    void Gap(double points) { y_ += points; }
    void SetColumns(std::vector<double> widths) {
        widths_ = std::move(widths);
        scale_ = 1;
        headings_ = nullptr;
    }

private:
    static constexpr double kMargin = 36, kBody = 8.5, kRow = 15, kPad = 5;
    double Width() const { return writer_.pageLayout().paintRectPoints().width(); }
    double Height() const { return writer_.pageLayout().paintRectPoints().height(); }

    QPdfWriter& writer_;
    QPainter& painter_;
    std::vector<double> widths_;
    double scale_ = 1;
    double y_ = kMargin;
    const std::vector<std::string>* headings_ = nullptr;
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
    pages.Measure(key);
    pages.Title(key.title);
    pages.Headings(key.headings);
    for (const auto& row : key.rows) {
        std::vector<std::string> texts;
        for (const KeyCell& cell : row) texts.push_back(cell.text);
        pages.Row(texts, false);
    }
    pages.Gap(18);
    pages.SetColumns({260, 80});
    pages.Row({"Покрытие", "Вариантов"}, true);
    for (const CoverageRow& coverage : key.coverage) pages.Row({coverage.name, std::to_string(coverage.count)}, false);
    return painter.end();
}

}  // namespace tarvel
