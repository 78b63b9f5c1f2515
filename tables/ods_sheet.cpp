#include "tables/ods_sheet.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/utf8.h"
#include "tables/cell_text.h"

namespace tarvel {

namespace {

// A repetition count ("3"), at least one, at most `most`.
long long Repeats(const std::string_view* text, long long most) {
    const std::optional<long long> count = text ? WholeOfDigits(*text) : std::nullopt;
    return std::clamp(count.value_or(1), 1LL, most);
}

constexpr std::string_view kOffice = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr std::string_view kTable = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr std::string_view kText = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr std::string_view kStyle = "urn:oasis:names:tc:opendocument:xmlns:style:1.0";
constexpr std::string_view kNumber = "urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0";
constexpr std::string_view kCalc = "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0";

bool Is(std::string_view ns, std::string_view name, std::string_view wantedNs, std::string_view wanted) {
    return name == wanted && ns == wantedNs;
}

// The cell styles and what their date and time formats show.
class OdsStylesReader : public XmlVisitor {
public:
    void Start(const XmlElement& e) override {
        if (e.ns == kNumber && (e.name == "date-style" || e.name == "time-style")) {
            const std::string_view* name = e.Attribute(kStyle, "name");
            const std::string_view* truncated = e.Attribute(kNumber, "truncate-on-overflow");
            dataStyle_ = name ? *name : "";
            parts_ = {false, false, e.name == "time-style" && truncated && *truncated == "false"};
        } else if (e.ns == kNumber && !dataStyle_.empty()) {
            static constexpr std::string_view kDate[] = {"day",         "month",   "year",        "era",
                                                         "day-of-week", "quarter", "week-of-year"};
            static constexpr std::string_view kTime[] = {"hours", "minutes", "seconds", "am-pm"};
            parts_.date = parts_.date || std::find(std::begin(kDate), std::end(kDate), e.name) != std::end(kDate);
            parts_.time = parts_.time || std::find(std::begin(kTime), std::end(kTime), e.name) != std::end(kTime);
        } else if (Is(e.ns, e.name, kStyle, "style")) {
            const std::string_view* name = e.Attribute(kStyle, "name");
            const std::string_view* data = e.Attribute(kStyle, "data-style-name");
            const std::string_view* parent = e.Attribute(kStyle, "parent-style-name");
            if (name)
                cellStyles_[std::string(*name)] = {std::string(data ? *data : ""), std::string(parent ? *parent : "")};
        }
    }
    void End(std::string_view ns, std::string_view name) override {
        if (ns == kNumber && (name == "date-style" || name == "time-style") && !dataStyle_.empty()) {
            dataStyles_[dataStyle_] = parts_;
            dataStyle_.clear();
        }
    }
    // What the cell style `name` (or the one it is based on) shows of a date.
    DateTimeParts PartsOf(std::string name) const {
        for (int depth = 0; depth < 16; ++depth) {
            const auto style = cellStyles_.find(name);
            if (style == cellStyles_.end()) return {};
            if (!style->second.first.empty()) {
                const auto data = dataStyles_.find(style->second.first);
                return data == dataStyles_.end() ? DateTimeParts{} : data->second;
            }
            name = style->second.second;
        }
        return {};
    }

private:
    std::map<std::string, DateTimeParts> dataStyles_;
    std::map<std::string, std::pair<std::string, std::string>> cellStyles_;  // its data style, its parent
    std::string dataStyle_;
    DateTimeParts parts_;
};

// What an .ods cell holds, as read.
struct OdsCell {
    std::string valueType, calcType, value, dateValue, timeValue, booleanValue, formula, style;
    std::optional<std::string> stringValue;
    std::string shown;  // its paragraphs, as the sheet shows them
    long long repeats = 1;
    int paragraphs = 0;
};

class OdsContentReader : public XmlVisitor {
public:
    OdsContentReader(SheetGrid& grid, const OdsStylesReader& styles) : grid_(grid), styles_(styles) {}
    bool sawTable = false;

    void Start(const XmlElement& e) override {
        if (Is(e.ns, e.name, kTable, "table")) {
            if (++tablesOpen_ == 1) ++tables_;
            sawTable = true;
        }
        if (tables_ != 1 || tablesOpen_ != 1) return;
        if (inCell_) return StartInCell(e);
        if (Is(e.ns, e.name, kTable, "table-column")) return StartColumn(e);
        if (Is(e.ns, e.name, kTable, "table-row")) {
            rowRepeats_ = Repeats(e.Attribute(kTable, "number-rows-repeated"), kSheetRows);
            column_ = 0;
            runs_.clear();
        } else if (Is(e.ns, e.name, kTable, "table-cell") || Is(e.ns, e.name, kTable, "covered-table-cell")) {
            StartCell(e);
        }
    }
    void End(std::string_view ns, std::string_view name) override {
        if (Is(ns, name, kTable, "table")) --tablesOpen_;
        if (tables_ != 1 || tablesOpen_ != 1) return;
        if (Is(ns, name, kOffice, "annotation")) --annotations_;
        if (Is(ns, name, kText, "p")) inParagraph_ = false;
        if (Is(ns, name, kTable, "table-cell") || Is(ns, name, kTable, "covered-table-cell")) EndCell();
        if (Is(ns, name, kTable, "table-row")) EndRow();
    }
    void Text(std::string_view text) override {
        if (inCell_ && inParagraph_ && annotations_ == 0) cell_.shown += text;
    }

private:
    void StartColumn(const XmlElement& e) {
        const long long count = Repeats(e.Attribute(kTable, "number-columns-repeated"), kSheetColumns);
        const std::string_view* style = e.Attribute(kTable, "default-cell-style-name");
        columnsDefined_ = std::min(columnsDefined_ + count, kSheetColumns);
        columnStyles_.emplace_back(columnsDefined_, style ? *style : "");
    }
    void StartCell(const XmlElement& e) {
        cell_ = OdsCell{};
        cell_.repeats = Repeats(e.Attribute(kTable, "number-columns-repeated"), kSheetColumns);
        const auto take = [&](std::string& into, std::string_view ns, std::string_view name) {
            if (const std::string_view* value = e.Attribute(ns, name)) into = *value;
        };
        take(cell_.valueType, kOffice, "value-type");
        take(cell_.calcType, kCalc, "value-type");
        take(cell_.value, kOffice, "value");
        take(cell_.dateValue, kOffice, "date-value");
        take(cell_.timeValue, kOffice, "time-value");
        take(cell_.booleanValue, kOffice, "boolean-value");
        take(cell_.formula, kTable, "formula");
        take(cell_.style, kTable, "style-name");
        if (const std::string_view* value = e.Attribute(kOffice, "string-value"))
            cell_.stringValue = std::string(*value);
        inCell_ = true;
        inParagraph_ = false;
        annotations_ = 0;
    }
    void StartInCell(const XmlElement& e) {
        if (Is(e.ns, e.name, kOffice, "annotation")) ++annotations_;
        if (annotations_ > 0) return;
        if (Is(e.ns, e.name, kText, "p")) {
            if (cell_.paragraphs++ > 0) cell_.shown += '\n';
            inParagraph_ = true;
        } else if (inParagraph_ && Is(e.ns, e.name, kText, "s")) {
            cell_.shown.append(static_cast<std::size_t>(Repeats(e.Attribute(kText, "c"), 1000)), ' ');
        } else if (inParagraph_ && Is(e.ns, e.name, kText, "tab")) {
            cell_.shown += '\t';
        } else if (inParagraph_ && Is(e.ns, e.name, kText, "line-break")) {
            cell_.shown += '\n';
        }
    }
    void EndCell() {
        if (!inCell_) return;
        inCell_ = false;
        std::string text = CellText();
        if (!text.empty() && column_ < kSheetColumns) runs_.push_back({column_, cell_.repeats, std::move(text)});
        column_ = std::min(column_ + cell_.repeats, kSheetColumns);
    }
    void EndRow() {
        const long long last = std::min(row_ + rowRepeats_, kSheetRows);
        for (long long row = row_; row < last && !runs_.empty(); ++row) {
            for (const Run& run : runs_) {
                for (long long column = run.column; column < std::min(run.column + run.repeats, kSheetColumns);
                     ++column) {
                    grid_.Set(row, column, run.text);
                }
            }
        }
        row_ = last;
        runs_.clear();
    }
    // What a date or time format shows for this cell: its style's, else
    // its column's.
    DateTimeParts CellParts() const {
        if (!cell_.style.empty()) return styles_.PartsOf(cell_.style);
        const auto run = std::upper_bound(columnStyles_.begin(), columnStyles_.end(), column_,
                                          [](long long column, const auto& style) { return column < style.first; });
        return run == columnStyles_.end() ? DateTimeParts{} : styles_.PartsOf(run->second);
    }
    std::string DateText() const {
        const std::optional<Moment> moment = IsoMoment(cell_.dateValue);
        DateTimeParts parts = CellParts();
        if (!parts.Any()) parts = {true, moment && moment->hasTime, false};
        const std::optional<std::string> text = moment ? DateTimeText(moment->seconds, parts) : std::nullopt;
        return text.value_or(cell_.shown);
    }
    std::string TimeText() const {
        const std::optional<long long> seconds = IsoDuration(cell_.timeValue);
        DateTimeParts parts = CellParts();
        if (!parts.Any()) parts = {false, true, false};
        const std::optional<std::string> text = seconds ? DateTimeText(*seconds, parts) : std::nullopt;
        return text.value_or(cell_.shown);
    }
    std::string CellText() const {
        const std::string_view type = cell_.valueType;
        if (cell_.calcType == "error") return cell_.shown;
        if (type == "float" || type == "percentage" || type == "currency") {
            return cell_.value.empty() ? cell_.shown : NumberCellText(cell_.value);
        }
        if (type == "date") return DateText();
        if (type == "time") return TimeText();
        if (type == "boolean") {
            if (cell_.booleanValue == "true" || cell_.booleanValue == "false")
                return YesNoText(cell_.booleanValue == "true");
            return cell_.shown;
        }
        if (type == "string") return cell_.stringValue.value_or(cell_.shown);
        if (!cell_.shown.empty() || cell_.formula.empty()) return cell_.shown;
        const std::size_t equals = cell_.formula.find('=');
        return equals == std::string::npos ? "=" + cell_.formula : cell_.formula.substr(equals);
    }

    struct Run {
        long long column, repeats;
        std::string text;
    };

    SheetGrid& grid_;
    const OdsStylesReader& styles_;
    int tables_ = 0, tablesOpen_ = 0;
    std::vector<std::pair<long long, std::string>> columnStyles_;  // to the column before, the style
    long long columnsDefined_ = 0;
    long long row_ = 0, rowRepeats_ = 1, column_ = 0;
    std::vector<Run> runs_;  // the row's cells
    OdsCell cell_;
    bool inCell_ = false, inParagraph_ = false;
    int annotations_ = 0;
};

}  // namespace

bool ReadOds(const WorkbookParts& package, SheetGrid& grid) {
    OdsStylesReader styles;
    package.Read("styles.xml", styles);
    if (!package.Read("content.xml", styles)) throw DamagedWorkbook("нет content.xml");
    OdsContentReader reader(grid, styles);
    package.Read("content.xml", reader);
    return reader.sawTable;
}

bool IsOds(const WorkbookParts& package) {
    const std::optional<std::string> type = package.Text("mimetype");
    if (type) return type->starts_with("application/vnd.oasis.opendocument.spreadsheet");
    return !package.Has("[Content_Types].xml") && package.Has("content.xml");
}

}  // namespace tarvel
