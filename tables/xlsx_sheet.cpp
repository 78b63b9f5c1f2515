#include "tables/xlsx_sheet.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/number.h"
#include "model/utf8.h"
#include "tables/cell_text.h"

namespace tarvel {

namespace {

// The folder of a part's path ("xl/" of "xl/workbook.xml").
std::string_view FolderOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

// A relationship's target as a part's path: from the package's root where
// it starts with "/" (as openpyxl writes them), else from `folder`.
std::string PartPath(std::string_view folder, std::string_view target) {
    const std::string joined =
        target.starts_with('/') ? std::string(target) : std::string(folder) + std::string(target);
    std::vector<std::string_view> segments;
    for (std::size_t at = 0; at <= joined.size();) {
        const std::size_t slash = std::min(joined.find('/', at), joined.size());
        const std::string_view segment = std::string_view(joined).substr(at, slash - at);
        if (segment == "..") {
            if (!segments.empty()) segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        at = slash + 1;
    }
    std::string path;
    for (const std::string_view segment : segments) path += (path.empty() ? "" : "/") + std::string(segment);
    return path;
}

struct Relationship {
    std::string id, type, target;
};

class RelationshipsReader : public XmlVisitor {
public:
    std::vector<Relationship> found;
    void Start(const XmlElement& element) override {
        if (element.name != "Relationship") return;
        const std::string_view* id = element.Attribute("", "Id");
        const std::string_view* type = element.Attribute("", "Type");
        const std::string_view* target = element.Attribute("", "Target");
        if (id && type && target) found.push_back({std::string(*id), std::string(*type), std::string(*target)});
    }
};

// The relationships of the part at `path` ("" for the package's own).
std::vector<Relationship> RelationshipsOf(const WorkbookParts& package, std::string_view path) {
    const std::size_t name = FolderOf(path).size();
    const std::string rels = std::string(FolderOf(path)) + "_rels/" + std::string(path.substr(name)) + ".rels";
    RelationshipsReader reader;
    package.Read(rels, reader);
    return std::move(reader.found);
}

const Relationship* OfType(const std::vector<Relationship>& relationships, std::string_view kind) {
    const auto found = std::find_if(relationships.begin(), relationships.end(), [&](const Relationship& r) {
        return r.type.size() > kind.size() && r.type.ends_with(kind) && r.type[r.type.size() - kind.size() - 1] == '/';
    });
    return found == relationships.end() ? nullptr : &*found;
}

class WorkbookReader : public XmlVisitor {
public:
    bool isWorkbook = false;
    bool date1904 = false;
    std::optional<std::string> firstSheet;  // its relationship's id
    void Start(const XmlElement& element) override {
        if (element.name == "workbook") {
            isWorkbook = true;
        } else if (element.name == "workbookPr") {
            const std::string_view* value = element.Attribute("", "date1904");
            date1904 = value && (*value == "1" || *value == "true");
        } else if (element.name == "sheet" && !firstSheet) {
            for (const XmlAttribute& attribute : element.attributes) {
                if (attribute.name == "id" && !attribute.ns.empty()) firstSheet = attribute.value;
            }
        }
    }
};

class SharedStringsReader : public XmlVisitor {
public:
    std::vector<std::string> strings;
    void Start(const XmlElement& element) override {
        if (element.name == "si") strings.emplace_back();
        if (element.name == "rPh") ++phonetic_;  // a reading aid above the text, not the text
        if (element.name == "t") inText_ = phonetic_ == 0 && !strings.empty();
    }
    void End(std::string_view, std::string_view name) override {
        if (name == "rPh") --phonetic_;
        if (name == "t") inText_ = false;
    }
    void Text(std::string_view text) override {
        if (inText_) strings.back() += text;
    }

private:
    int phonetic_ = 0;
    bool inText_ = false;
};

// The number formats of the cells' styles.
class StylesReader : public XmlVisitor {
public:
    std::map<long long, std::string> codes;  // a format's code by its number
    std::vector<long long> cellFormats;      // a cell style's format number, by the style's index

    void Start(const XmlElement& element) override {
        if (element.name == "numFmt") {
            const std::string_view* id = element.Attribute("", "numFmtId");
            const std::string_view* code = element.Attribute("", "formatCode");
            if (id && code && WholeOfDigits(*id)) codes[*WholeOfDigits(*id)] = *code;
        } else if (element.name == "cellXfs") {
            inCellStyles_ = true;
        } else if (element.name == "xf" && inCellStyles_) {
            const std::string_view* id = element.Attribute("", "numFmtId");
            cellFormats.push_back(id ? WholeOfDigits(*id).value_or(0) : 0);
        }
    }
    void End(std::string_view, std::string_view name) override {
        if (name == "cellXfs") inCellStyles_ = false;
    }

    DateTimeParts PartsOf(const std::optional<std::string>& style) const {
        const std::optional<long long> index = style ? WholeOfDigits(*style) : std::optional<long long>(0);
        if (!index || *index >= static_cast<long long>(cellFormats.size())) return {};
        const long long format = cellFormats[static_cast<std::size_t>(*index)];
        const auto code = codes.find(format);
        if (code != codes.end()) return DateTimePartsOf(code->second);
        return format <= 1000 ? DateTimePartsOfBuiltIn(static_cast<int>(format)) : DateTimeParts{};
    }

private:
    bool inCellStyles_ = false;
};

// An A1 address ("B3", "J100") as row and column from 0; nothing for
// another text or one beyond a sheet.
std::optional<std::pair<long long, long long>> CellAddress(std::string_view address) {
    std::size_t at = 0;
    long long column = 0;
    for (; at < address.size() && address[at] >= 'A' && address[at] <= 'Z'; ++at) {
        column = column * 26 + (address[at] - 'A' + 1);
        if (column > kSheetColumns) return std::nullopt;
    }
    const std::optional<long long> row = WholeOfDigits(address.substr(at));
    if (column == 0 || !row || *row == 0 || *row > kSheetRows) return std::nullopt;
    return std::pair(*row - 1, column - 1);
}

// What a sheet's cell holds, as read.
struct XlsxCell {
    long long row = 0, column = 0;
    std::string type, value, formula, text;
    std::optional<std::string> style;
    bool hasValue = false, hasFormula = false, isInline = false;
};

class SheetReader : public XmlVisitor {
public:
    SheetReader(SheetGrid& grid, const std::vector<std::string>& strings, const StylesReader& styles, bool date1904)
        : grid_(grid), strings_(strings), styles_(styles), date1904_(date1904) {}

    void Start(const XmlElement& element) override {
        if (element.name == "row") return StartRow(element);
        if (element.name == "c") return StartCell(element);
        if (!inCell_) return;
        if (element.name == "v") capture_ = &cell_.value, cell_.hasValue = true;
        if (element.name == "f") capture_ = &cell_.formula, cell_.hasFormula = true;
        if (element.name == "is") cell_.isInline = true;
        if (element.name == "rPh") ++phonetic_;
        if (element.name == "t" && cell_.isInline && phonetic_ == 0) capture_ = &cell_.text;
    }
    void End(std::string_view, std::string_view name) override {
        if (name == "v" || name == "f" || name == "t") capture_ = nullptr;
        if (name == "rPh") --phonetic_;
        if (name == "c" && inCell_) {
            grid_.Set(cell_.row, cell_.column, CellText());
            inCell_ = false;
        }
    }
    void Text(std::string_view text) override {
        if (capture_) *capture_ += text;
    }

private:
    void StartRow(const XmlElement& element) {
        const std::string_view* number = element.Attribute("", "r");
        const std::optional<long long> row = number ? WholeOfDigits(*number) : std::optional(row_ + 2);
        if (!row || *row == 0 || *row > kSheetRows)
            throw DamagedWorkbook("неверный номер строки " + Quoted(number ? *number : ""));
        row_ = *row - 1;
        column_ = -1;
    }
    void StartCell(const XmlElement& element) {
        cell_ = XlsxCell{};
        const std::string_view* address = element.Attribute("", "r");
        const auto at = address ? CellAddress(*address) : std::optional(std::pair(row_, column_ + 1));
        if (!at || at->first < 0 || at->second >= kSheetColumns)
            throw DamagedWorkbook("неверный адрес ячейки " + Quoted(address ? *address : ""));
        std::tie(cell_.row, cell_.column) = *at;
        column_ = cell_.column;
        if (const std::string_view* type = element.Attribute("", "t")) cell_.type = *type;
        if (const std::string_view* style = element.Attribute("", "s")) cell_.style = std::string(*style);
        inCell_ = true;
        phonetic_ = 0;
    }
    std::string SharedString() const {
        const std::optional<long long> index = WholeOfDigits(cell_.value);
        if (!index || *index >= static_cast<long long>(strings_.size())) {
            throw DamagedWorkbook("нет общей строки " + Quoted(cell_.value));
        }
        return strings_[static_cast<std::size_t>(*index)];
    }
    std::string NumberText() const {
        const DateTimeParts parts = styles_.PartsOf(cell_.style);
        const std::optional<double> serial = DoubleValue(ScanNumber(cell_.value, NumberSyntax::Table()));
        if (parts.Any() && serial && std::abs(*serial) < 1e7) {
            long long seconds = std::llround(*serial * kDaySeconds);
            // Excel's first two months of 1900 count a 29 February that never was.
            if (date1904_) seconds += 1462 * kDaySeconds;
            if (!date1904_ && parts.date && *serial < 60) seconds += kDaySeconds;
            if (const std::optional<std::string> text = DateTimeText(seconds, parts)) return *text;
        }
        return NumberCellText(cell_.value);
    }
    std::string DateText() const {
        const std::optional<Moment> moment = IsoMoment(cell_.value);
        DateTimeParts parts = styles_.PartsOf(cell_.style);
        if (!parts.Any()) parts = {true, moment && moment->hasTime, false};
        const std::optional<std::string> text = moment ? DateTimeText(moment->seconds, parts) : std::nullopt;
        return text.value_or(cell_.value);
    }
    std::string CellText() const {
        const std::string_view type = cell_.type;
        // A formula never calculated (as Python's writers leave it): no result, or an empty one that is no text.
        const bool noResult = !cell_.hasValue || (cell_.value.empty() && type != "str");
        if (noResult && !cell_.isInline) return cell_.hasFormula ? "=" + cell_.formula : "";
        if (type == "s") return SharedString();
        if (type == "inlineStr") return cell_.text;
        if (type == "b")
            return cell_.value == "1" ? YesNoText(true) : cell_.value == "0" ? YesNoText(false) : cell_.value;
        if (type == "d") return DateText();
        if (type == "str" || type == "e") return cell_.value;
        return NumberText();
    }

    SheetGrid& grid_;
    const std::vector<std::string>& strings_;
    const StylesReader& styles_;
    const bool date1904_;
    long long row_ = -1, column_ = -1;
    XlsxCell cell_;
    bool inCell_ = false;
    int phonetic_ = 0;
    std::string* capture_ = nullptr;
};

}  // namespace

bool ReadXlsx(const WorkbookParts& package, SheetGrid& grid) {
    const std::vector<Relationship> packageParts = RelationshipsOf(package, "");
    const Relationship* office = OfType(packageParts, "officeDocument");
    const std::string path = office ? PartPath("", office->target) : "xl/workbook.xml";
    WorkbookReader workbook;
    if (!package.Read(path, workbook)) return false;
    if (!workbook.isWorkbook) return false;
    if (!workbook.firstSheet) throw SheetUnreadable(kNoSheet);
    const std::vector<Relationship> parts = RelationshipsOf(package, path);
    const auto sheet = std::find_if(parts.begin(), parts.end(),
                                    [&](const Relationship& part) { return part.id == *workbook.firstSheet; });
    const std::string sheetPath = sheet == parts.end() ? "" : PartPath(FolderOf(path), sheet->target);
    if (sheetPath.empty() || !package.Has(sheetPath)) throw DamagedWorkbook("нет первого листа книги");
    const auto parse = [&](const char* kind, XmlVisitor& visitor) {
        const Relationship* part = OfType(parts, kind);
        const std::string name = part ? PartPath(FolderOf(path), part->target) : "";
        if (part) package.Read(name, visitor);
    };
    SharedStringsReader strings;
    parse("sharedStrings", strings);
    StylesReader styles;
    parse("styles", styles);
    SheetReader reader(grid, strings.strings, styles, workbook.date1904);
    package.Read(sheetPath, reader);
    return true;
}

}  // namespace tarvel
