#include "tables/workbook_sheet.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/extended.h"
#include "model/number.h"
#include "model/utf8.h"
#include "tables/csv.h"
#include "tables/sheet.h"

namespace tarvel {

namespace {

// A sheet's rows and columns, as both formats bound them.
constexpr long long kRows = 1048576;
constexpr long long kColumns = 16384;
// What a workbook may hold: its filled cells, and the cells of its table
// (the rows from the header to the last times the widest row).
constexpr std::size_t kMostFilledCells = 2'000'000;
constexpr std::size_t kMostTableCells = 20'000'000;

constexpr const char* kNoSheet = "в книге нет ни одного листа";

// The sheet's filled cells by row and column, from 0.
class Grid {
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

// A whole number written with digits only; nothing for another text or one
// of more than 15 digits.
std::optional<long long> Whole(std::string_view text) {
    if (text.empty() || text.size() > 15) return std::nullopt;
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// A repetition count ("3"), at least one, at most `most`.
long long Repeats(const std::string_view* text, long long most) {
    const std::optional<long long> count = text ? Whole(*text) : std::nullopt;
    return std::clamp(count.value_or(1), 1LL, most);
}

std::string Digits(long long value, int width) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    std::string text(buffer, end);
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    return text;
}

// The civil calendar's days from 1 January 1970, and back (the proleptic
// Gregorian calendar, as both formats count).
long long DaysFromCivil(long long year, long long month, long long day) {
    year -= month <= 2 ? 1 : 0;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const long long yearOfEra = year - era * 400;
    const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

struct CivilDate {
    long long year, month, day;
};

CivilDate CivilFromDays(long long days) {
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long shifted = (5 * dayOfYear + 2) / 153;
    const long long day = dayOfYear - (153 * shifted + 2) / 5 + 1;
    const long long month = shifted + (shifted < 10 ? 3 : -9);
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// The day a value of 0 stands for: 30.12.1899, as Excel (past February
// 1900) and LibreOffice count.
const long long kOriginDays = DaysFromCivil(1899, 12, 30);
constexpr long long kDaySeconds = 86400;

long long FloorDivide(long long value, long long by) {
    const long long quotient = value / by;
    return quotient * by > value ? quotient - 1 : quotient;
}

// The value of a number's text in the format's own syntax, as the program
// writes numbers; the text itself where it is none.
std::string NumberCellText(std::string_view text) {
    const std::optional<double> value = DoubleValue(ScanNumber(text, NumberSyntax::Table()));
    return value ? FormatNumber(Extended(*value), ",") : std::string(text);
}

const char* YesNoText(bool value) { return value ? "ИСТИНА" : "ЛОЖЬ"; }

// An ISO 8601 date ("2026-12-18", "2026-12-18T10:00:00.5", a zone after it
// left as it is) as seconds from the origin, and whether it gives a time.
struct Moment {
    long long seconds = 0;
    bool hasTime = false;
};

// Digits at `at`, exactly `count` of them (at least, with `more`), moving
// `at` past them; -1 for none.
long long FieldAt(std::string_view text, std::size_t& at, std::size_t count, bool more = false) {
    std::size_t end = at;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9' && (more || end - at < count)) ++end;
    if (end - at < count || end - at > 9) return -1;
    const long long value = Whole(text.substr(at, end - at)).value_or(-1);
    at = end;
    return value;
}

bool Skip(std::string_view text, std::size_t& at, char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

// A field after the separator `c`; -1 for none.
long long FieldAfter(std::string_view text, std::size_t& at, char c) {
    return Skip(text, at, c) ? FieldAt(text, at, 2) : -1;
}

// Half a second and more of a fraction's digits at `at` rounds up.
long long RoundedFraction(std::string_view text, std::size_t& at) {
    if (!Skip(text, at, '.') && !Skip(text, at, ',')) return 0;
    const bool up = at < text.size() && text[at] >= '5' && text[at] <= '9';
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    return up ? 1 : 0;
}

// A time of day at `at` ("10:31:49.5", the seconds optional) added to `moment`.
std::optional<Moment> WithClock(std::string_view text, std::size_t at, Moment moment) {
    const long long hour = FieldAt(text, at, 2);
    const long long minute = FieldAfter(text, at, ':');
    const long long second = at < text.size() && text[at] == ':' ? FieldAfter(text, at, ':') : 0;
    if (hour < 0 || hour > 24 || minute < 0 || minute > 59 || second < 0 || second > 60) return std::nullopt;
    moment.seconds += hour * 3600 + minute * 60 + second + RoundedFraction(text, at);
    moment.hasTime = true;
    return moment;
}

// An ISO 8601 date, date and time, or time alone (as openpyxl writes a time).
std::optional<Moment> IsoMoment(std::string_view text) {
    std::size_t at = 0;
    if (text.size() > 2 && text[2] == ':') return WithClock(text, 0, Moment{});
    const long long year = FieldAt(text, at, 4, true);
    const long long month = FieldAfter(text, at, '-');
    const long long day = FieldAfter(text, at, '-');
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    const Moment date{(DaysFromCivil(year, month, day) - kOriginDays) * kDaySeconds, false};
    if (!Skip(text, at, 'T')) return at == text.size() ? std::optional(date) : std::nullopt;
    return WithClock(text, at, date);
}

// Seconds in a duration's unit: days before its "T", hours, minutes and
// seconds after it; 0 for another letter.
long long UnitSeconds(char unit, bool clock) {
    if (!clock) return unit == 'D' ? kDaySeconds : 0;
    switch (unit) {
        case 'H':
            return 3600;
        case 'M':
            return 60;
        case 'S':
            return 1;
        default:
            return 0;
    }
}

// An ISO 8601 duration ("PT10H31M49S", "-P1DT2H") in seconds.
std::optional<long long> IsoDuration(std::string_view text) {
    std::size_t at = 0;
    const bool negative = Skip(text, at, '-');
    if (!Skip(text, at, 'P')) return std::nullopt;
    long long seconds = 0;
    bool clock = false;
    while (at < text.size()) {
        clock = Skip(text, at, 'T') || clock;
        const long long count = FieldAt(text, at, 1, true);
        const long long rounded = RoundedFraction(text, at);
        const long long scale = count >= 0 && at < text.size() ? UnitSeconds(text[at++], clock) : 0;
        if (scale == 0 || (rounded && scale != 1)) return std::nullopt;
        seconds += count * scale + rounded;
    }
    return negative ? -seconds : seconds;
}

// The letters of a bracketed part of a format ("h" of "[hh]"), if it
// is an elapsed time's.
char ElapsedLetter(std::string_view inside) {
    if (inside.empty()) return 0;
    const char letter = static_cast<char>(inside[0] | 0x20);
    if (letter != 'h' && letter != 'm' && letter != 's') return 0;
    for (const char c : inside) {
        if ((c | 0x20) != letter) return 0;
    }
    return letter;
}

// How far a format code's token at `at` reaches that is no letter of a
// date or a time: quoted text, an escaped character, a padding or fill
// character, a bracketed part (an elapsed time's noted in `parts`).
std::size_t SkipLiteral(std::string_view code, std::size_t at, DateTimeParts& parts) {
    switch (code[at]) {
        case '"': {
            const std::size_t close = code.find('"', at + 1);
            return close == std::string_view::npos ? code.size() : close + 1;
        }
        case '\\':
        case '_':
        case '*':
            return std::min(at + 2, code.size());
        case '[': {
            const std::size_t close = code.find(']', at + 1);
            if (close == std::string_view::npos) return code.size();
            if (const char letter = ElapsedLetter(code.substr(at + 1, close - at - 1))) {
                parts.time = true;
                parts.elapsedHours = parts.elapsedHours || letter == 'h';
            }
            return close + 1;
        }
        default:
            return at;
    }
}

}  // namespace

DateTimeParts DateTimePartsOf(std::string_view formatCode) {
    DateTimeParts parts;
    bool month = false;
    std::size_t at = 0;
    while (at < formatCode.size() && formatCode[at] != ';') {
        if (const std::size_t past = SkipLiteral(formatCode, at, parts); past != at) {
            at = past;
            continue;
        }
        switch (formatCode[at++] | 0x20) {
            case 'y':
            case 'd':
                parts.date = true;
                break;
            case 'h':
            case 's':
                parts.time = true;
                break;
            case 'm':
                month = true;
                break;
            default:
                break;
        }
    }
    if (month && !parts.time) parts.date = true;
    return parts;
}

DateTimeParts DateTimePartsOfBuiltIn(int formatId) {
    if ((formatId >= 14 && formatId <= 17) || (formatId >= 27 && formatId <= 31) || formatId == 36 ||
        (formatId >= 50 && formatId <= 58)) {
        return {true, false, false};
    }
    if ((formatId >= 18 && formatId <= 21) || (formatId >= 32 && formatId <= 35) || formatId == 45 || formatId == 47) {
        return {false, true, false};
    }
    if (formatId == 46) return {false, true, true};
    if (formatId == 22) return {true, true, false};
    return {};
}

std::optional<std::string> DateTimeText(long long seconds, DateTimeParts parts) {
    const long long days = FloorDivide(seconds, kDaySeconds);
    std::string text;
    if (parts.date) {
        const CivilDate date = CivilFromDays(kOriginDays + days);
        if (date.year < 1 || date.year > 9999) return std::nullopt;
        text = Digits(date.day, 2) + "." + Digits(date.month, 2) + "." + Digits(date.year, 4);
    }
    if (parts.time) {
        const bool elapsed = parts.elapsedHours && !parts.date;
        long long clock = elapsed ? seconds : seconds - days * kDaySeconds;
        if (!text.empty()) text += ' ';
        if (clock < 0) text += '-', clock = -clock;
        text += Digits(clock / 3600, 2) + ":" + Digits(clock / 60 % 60, 2) + ":" + Digits(clock % 60, 2);
    }
    return text;
}

SheetUnreadable DamagedWorkbook(const std::string& what) {
    return SheetUnreadable("таблицу .xlsx или .ods не удалось прочитать: " + what);
}

namespace {

// ---- .xlsx ----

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
            if (id && code && Whole(*id)) codes[*Whole(*id)] = *code;
        } else if (element.name == "cellXfs") {
            inCellStyles_ = true;
        } else if (element.name == "xf" && inCellStyles_) {
            const std::string_view* id = element.Attribute("", "numFmtId");
            cellFormats.push_back(id ? Whole(*id).value_or(0) : 0);
        }
    }
    void End(std::string_view, std::string_view name) override {
        if (name == "cellXfs") inCellStyles_ = false;
    }

    DateTimeParts PartsOf(const std::optional<std::string>& style) const {
        const std::optional<long long> index = style ? Whole(*style) : std::optional<long long>(0);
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
        if (column > kColumns) return std::nullopt;
    }
    const std::optional<long long> row = Whole(address.substr(at));
    if (column == 0 || !row || *row == 0 || *row > kRows) return std::nullopt;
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
    SheetReader(Grid& grid, const std::vector<std::string>& strings, const StylesReader& styles, bool date1904)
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
        const std::optional<long long> row = number ? Whole(*number) : std::optional(row_ + 2);
        if (!row || *row == 0 || *row > kRows)
            throw DamagedWorkbook("неверный номер строки " + Quoted(number ? *number : ""));
        row_ = *row - 1;
        column_ = -1;
    }
    void StartCell(const XmlElement& element) {
        cell_ = XlsxCell{};
        const std::string_view* address = element.Attribute("", "r");
        const auto at = address ? CellAddress(*address) : std::optional(std::pair(row_, column_ + 1));
        if (!at || at->first < 0 || at->second >= kColumns)
            throw DamagedWorkbook("неверный адрес ячейки " + Quoted(address ? *address : ""));
        std::tie(cell_.row, cell_.column) = *at;
        column_ = cell_.column;
        if (const std::string_view* type = element.Attribute("", "t")) cell_.type = *type;
        if (const std::string_view* style = element.Attribute("", "s")) cell_.style = std::string(*style);
        inCell_ = true;
        phonetic_ = 0;
    }
    std::string SharedString() const {
        const std::optional<long long> index = Whole(cell_.value);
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

    Grid& grid_;
    const std::vector<std::string>& strings_;
    const StylesReader& styles_;
    const bool date1904_;
    long long row_ = -1, column_ = -1;
    XlsxCell cell_;
    bool inCell_ = false;
    int phonetic_ = 0;
    std::string* capture_ = nullptr;
};

// An .xlsx package's first sheet into `grid`; false for a package that
// holds no workbook.
bool ReadXlsx(const WorkbookParts& package, Grid& grid) {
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

// ---- .ods ----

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
    OdsContentReader(Grid& grid, const OdsStylesReader& styles) : grid_(grid), styles_(styles) {}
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
            rowRepeats_ = Repeats(e.Attribute(kTable, "number-rows-repeated"), kRows);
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
        const long long count = Repeats(e.Attribute(kTable, "number-columns-repeated"), kColumns);
        const std::string_view* style = e.Attribute(kTable, "default-cell-style-name");
        columnsDefined_ = std::min(columnsDefined_ + count, kColumns);
        columnStyles_.emplace_back(columnsDefined_, style ? *style : "");
    }
    void StartCell(const XmlElement& e) {
        cell_ = OdsCell{};
        cell_.repeats = Repeats(e.Attribute(kTable, "number-columns-repeated"), kColumns);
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
        if (!text.empty() && column_ < kColumns) runs_.push_back({column_, cell_.repeats, std::move(text)});
        column_ = std::min(column_ + cell_.repeats, kColumns);
    }
    void EndRow() {
        const long long last = std::min(row_ + rowRepeats_, kRows);
        for (long long row = row_; row < last && !runs_.empty(); ++row) {
            for (const Run& run : runs_) {
                for (long long column = run.column; column < std::min(run.column + run.repeats, kColumns); ++column) {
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

    Grid& grid_;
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

// An .ods package's first sheet into `grid`; false where it has none.
bool ReadOds(const WorkbookParts& package, Grid& grid) {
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

}  // namespace

std::optional<std::string> WorkbookPartsCsv(const WorkbookParts& package, std::string& problem) {
    try {
        Grid grid;
        const bool ods = IsOds(package);
        if (ods ? !ReadOds(package, grid) : !ReadXlsx(package, grid)) {
            problem = ods ? kNoSheet : kNotAWorkbook;
            return std::nullopt;
        }
        if (SheetCsvCells(grid.All()) > kMostTableCells)
            throw SheetUnreadable("в таблице книги больше 20 000 000 ячеек");
        return SheetCsv(grid.All());
    } catch (const SheetUnreadable& error) {
        problem = error.what();
    }
    return std::nullopt;
}

}  // namespace tarvel
