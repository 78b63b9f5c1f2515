#include "tables/csv.h"

#include <algorithm>
#include <utility>

#include "model/number.h"
#include "tables/text_encoding.h"

namespace tarvel {

namespace {

// Cells of one line, its quotes read as characters.
CsvRow SplitPlain(std::string_view line, char delimiter) {
    CsvRow cells(1);
    for (char c : line) {
        if (c == delimiter) {
            cells.emplace_back();
        } else {
            cells.back() += c;
        }
    }
    return cells;
}

}  // namespace

char DelimiterOf(std::string_view header, char fallback) {
    for (char candidate : {'\t', ';', ','}) {
        if (header.find(candidate) != std::string_view::npos) return candidate;
    }
    return fallback;
}

CsvHeader ReadCsvHeader(CsvReader& reader, char fallback) {
    CsvHeader header;
    std::optional<std::string> first = reader.TakeLine();
    if (first && first->size() == 5 && first->rfind("sep=", 0) == 0) {
        header.sepLine = first;
        reader.SetDelimiter((*first)[4]);
        header.names = reader.Next();
        return header;
    }
    if (!first) return header;
    reader.SetDelimiter(DelimiterOf(*first, fallback));
    // The header line read again as a record (it may quote a name).
    CsvReader line([&, done = false](std::string& text) mutable {
        if (done) return false;
        text += *first;
        done = true;
        return true;
    });
    line.SetDelimiter(reader.Delimiter());
    header.names = line.Next();
    return header;
}

CsvReader::CsvReader(std::function<bool(std::string&)> more) : more_(std::move(more)) {}

bool CsvReader::Fill() {
    if (ended_) return false;
    if (pos_ > (1u << 20)) {  // what was read already goes
        text_.erase(0, pos_);
        pos_ = 0;
    }
    if (!more_(text_)) ended_ = true;
    return true;
}

void CsvReader::NoteLineEnd(std::size_t newline) {
    if (lineEndKnown_) return;
    lineEndKnown_ = true;
    lineEnd_ = newline > 0 && text_[newline - 1] == '\r' ? "\r\n" : "\n";
}

void CsvReader::Consume(std::size_t end, std::size_t lines) {
    pos_ = end;
    line_ += lines;
}

std::optional<std::string> CsvReader::TakeLine() {
    for (;;) {
        const std::size_t newline = text_.find('\n', pos_);
        if (newline != std::string::npos) {
            NoteLineEnd(newline);
            std::string line = text_.substr(pos_, newline - pos_);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            Consume(newline + 1, 1);
            return line;
        }
        if (!Fill()) break;
    }
    if (pos_ == text_.size()) return std::nullopt;
    std::string line = text_.substr(pos_);
    Consume(text_.size(), 1);
    return line;
}

namespace {

// Where a cell's plain run from `at` ends: at the next delimiter, line feed
// or carriage return, or the text's end.
std::size_t PlainRunEnd(std::string_view text, std::size_t at, char delimiter) {
    while (at < text.size() && text[at] != delimiter && text[at] != '\n' && text[at] != '\r') ++at;
    return at;
}

}  // namespace

std::optional<CsvRecord> CsvReader::Parse(std::size_t& end, bool& unclosed) const {
    CsvRecord record;
    record.line = line_;
    record.cells.reserve(width_);
    std::string cell;
    bool inQuotes = false, cellStart = true;
    std::size_t i = pos_;
    unclosed = false;
    while (i < text_.size()) {
        const char c = text_[i];
        if (inQuotes) {
            if (c != '"') {
                // The quoted text up to the next quote, at once.
                const std::size_t quote = std::min(text_.find('"', i), text_.size());
                cell.append(text_, i, quote - i);
                i = quote;
            } else if (i + 1 == text_.size() && !ended_) {
                return std::nullopt;  // a doubled quote may follow
            } else if (i + 1 < text_.size() && text_[i + 1] == '"') {
                cell += '"';
                i += 2;
            } else {
                inQuotes = false;
                ++i;
            }
            continue;
        }
        if (c == '"' && cellStart) {
            inQuotes = true;
            cellStart = false;
            ++i;
        } else if (c == delimiter_) {
            record.cells.push_back(std::move(cell));
            cell.clear();
            cellStart = true;
            ++i;
        } else if (c == '\n' || (c == '\r' && i + 1 < text_.size() && text_[i + 1] == '\n')) {
            end = i + (c == '\r' ? 2 : 1);
            record.cells.push_back(std::move(cell));
            record.emptyLine = i == pos_;
            return record;
        } else if (c == '\r' && i + 1 == text_.size() && !ended_) {
            return std::nullopt;  // its line feed may follow
        } else {
            // The character and those after it up to a delimiter or a line's end, at once.
            const std::size_t next = PlainRunEnd(text_, i + 1, delimiter_);
            cell.append(text_, i, next - i);
            cellStart = false;
            i = next;
        }
    }
    if (!ended_) return std::nullopt;
    end = text_.size();
    unclosed = inQuotes;
    record.cells.push_back(std::move(cell));
    return record;
}

std::optional<CsvRecord> CsvReader::Next() {
    for (;;) {
        if (pos_ == text_.size() && !Fill()) return std::nullopt;
        if (pos_ == text_.size()) continue;
        std::size_t end = 0;
        bool unclosed = false;
        std::optional<CsvRecord> record = Parse(end, unclosed);
        if (!record) {
            Fill();
            continue;
        }
        const std::size_t newline = text_.find('\n', pos_);
        if (newline != std::string::npos && newline < end) NoteLineEnd(newline);
        if (unclosed) {
            // The quote's line alone, read as it stands; the lines after it
            // are read again on their own.
            const std::size_t lineEnd = newline == std::string::npos ? text_.size() : newline;
            std::string_view line(text_.data() + pos_, lineEnd - pos_);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            CsvRecord quoteLine{SplitPlain(line, delimiter_), line_, false, true};
            Consume(newline == std::string::npos ? text_.size() : newline + 1, 1);
            return quoteLine;
        }
        std::size_t lines = 0;
        for (std::size_t i = pos_; i < end; ++i) lines += text_[i] == '\n';
        Consume(end, std::max<std::size_t>(lines, 1));
        width_ = std::max(width_, record->cells.size());
        return record;
    }
}

namespace {

// Appends the cell as CsvCell writes it.
void AppendCell(std::string& out, std::string_view text, char delimiter) {
    std::string safe;
    if (ReadAsFormula(text)) {
        safe = "'" + std::string(text);
        text = safe;
    }
    const bool quoted = std::any_of(text.begin(), text.end(),
                                    [&](char c) { return c == delimiter || c == '"' || c == '\r' || c == '\n'; });
    if (!quoted) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace

std::string CsvCell(std::string_view text, char delimiter) {
    std::string cell;
    AppendCell(cell, text, delimiter);
    return cell;
}

bool ReadAsFormula(std::string_view text) {
    if (text.empty() || std::string_view("=+-@\t\r").find(text.front()) == std::string_view::npos) return false;
    if (text == "-" || text == "+") return false;  // a dash for "none": a spreadsheet keeps it as text
    return !ScanNumber(text, NumberSyntax::Table()).number;
}

std::string CsvLine(const CsvRow& cells, char delimiter, const char* lineEnd) {
    std::string line;
    std::size_t size = std::char_traits<char>::length(lineEnd) + cells.size();  // room for the cells as they are
    for (const std::string& cell : cells) size += cell.size();
    line.reserve(size);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i != 0) line += delimiter;
        AppendCell(line, cells[i], delimiter);
    }
    line += lineEnd;
    return line;
}

namespace {

// The text without the spaces around it (a no-break space among them).
std::string_view Trimmed(std::string_view text) {
    const auto space = [](std::string_view t, bool front) {
        const std::string_view nbsp = "\xC2\xA0";
        if (t.empty()) return std::size_t{0};
        if (front && (t.front() == ' ' || t.front() == '\t')) return std::size_t{1};
        if (!front && (t.back() == ' ' || t.back() == '\t')) return std::size_t{1};
        if (front && t.substr(0, 2) == nbsp) return std::size_t{2};
        if (!front && t.size() >= 2 && t.substr(t.size() - 2) == nbsp) return std::size_t{2};
        return std::size_t{0};
    };
    for (std::size_t n; (n = space(text, true)) != 0;) text.remove_prefix(n);
    for (std::size_t n; (n = space(text, false)) != 0;) text.remove_suffix(n);
    return text;
}

// Latin and Cyrillic capitals in lower case, in place. In UTF-8: А-П (D0
// 90-9F) to а-п (D0 B0-BF), Р-Я (D0 A0-AF) to р-я (D1 80-8F), Ё (D0 81) to ё
// (D1 91).
void LowerCase(std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        char& c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != '\xD0' || i + 1 == text.size()) continue;
        const auto next = static_cast<unsigned char>(text[++i]);
        if (next >= 0x90 && next <= 0x9F) {
            text[i] = static_cast<char>(next + 0x20);
        } else if (next >= 0xA0 && next <= 0xAF) {
            c = '\xD1';
            text[i] = static_cast<char>(next - 0x20);
        } else if (next == 0x81) {
            c = '\xD1';
            text[i] = '\x91';
        }
    }
}

}  // namespace

std::string Folded(std::string_view name) {
    std::string folded(Trimmed(name));
    LowerCase(folded);
    return folded;
}

std::optional<CsvTable> ReadCsvTableText(std::string_view text, TextKind kind, std::string& problem) {
    CsvTable table;
    table.kind = kind;
    CsvReader reader([&, done = false](std::string& more) mutable {
        if (done) return false;
        more += text;
        done = true;
        return true;
    });
    CsvHeader header = ReadCsvHeader(reader, ';');
    if (!header.names || header.names->emptyLine) {
        problem = "нет строки заголовка";
        return std::nullopt;
    }
    table.sepLine = std::move(header.sepLine);
    table.delimiter = reader.Delimiter();
    table.lineEnd = reader.LineEnd();
    table.header = std::move(header.names->cells);
    while (std::optional<CsvRecord> record = reader.Next()) table.records.push_back(std::move(*record));
    return table;
}

std::optional<CsvTable> ReadCsvTable(std::string_view bytes, std::string& problem) {
    const std::optional<TextKind> kind = DetectTextKind(bytes);
    if (!kind) {
        problem = kNotCsv;
        return std::nullopt;
    }
    TextDecoder decoder(*kind);
    const std::string text = decoder.Decode(bytes, true);
    return ReadCsvTableText(text, decoder.Kind(), problem);
}

}  // namespace tarvel
