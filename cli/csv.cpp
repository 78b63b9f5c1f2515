#include "cli/csv.h"

#include <istream>
#include <stdexcept>

namespace tarvel {

namespace {

constexpr std::size_t kBlock = 64 * 1024;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

char DelimiterOf(std::string_view header, char fallback) {
    for (char candidate : {'\t', ';', ','}) {
        if (header.find(candidate) != std::string_view::npos) return candidate;
    }
    return fallback;
}

}  // namespace

CsvReader::CsvReader(std::istream& in, char fallback) : in_(in) {
    if (csv_init(&parser_, 0) != 0) throw std::bad_alloc();
    // A cell is kept as it is written: no spaces trimmed.
    csv_set_space_func(&parser_, [](unsigned char) { return 0; });
    // The header line decides the delimiter: read up to its end (or a block).
    std::string start;
    std::string block(kBlock, '\0');
    while (start.find('\n') == std::string::npos && start.size() < kBlock && in_) {
        in_.read(block.data(), static_cast<std::streamsize>(block.size()));
        start.append(block.data(), static_cast<std::size_t>(in_.gcount()));
    }
    std::string_view text = start;
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    const std::string_view header = text.substr(0, text.find('\n'));
    if (!header.empty() && header.back() == '\r') lineEnd_ = "\r\n";
    delimiter_ = DelimiterOf(header, fallback);
    csv_set_delim(&parser_, static_cast<unsigned char>(delimiter_));
    Feed(text);
}

CsvReader::~CsvReader() { csv_free(&parser_); }

void CsvReader::Feed(std::string_view bytes) {
    if (csv_parse(&parser_, bytes.data(), bytes.size(), EndCell, EndRow, this) != bytes.size()) {
        throw std::runtime_error(csv_strerror(csv_error(&parser_)));
    }
}

void CsvReader::EndCell(void* cell, std::size_t size, void* self) {
    static_cast<CsvReader*>(self)->row_.emplace_back(cell ? static_cast<const char*>(cell) : "", cell ? size : 0);
}

void CsvReader::EndRow(int, void* self) {
    auto* reader = static_cast<CsvReader*>(self);
    reader->ready_.push_back(std::move(reader->row_));
    reader->row_.clear();
}

std::optional<CsvRow> CsvReader::Next() {
    std::string block(kBlock, '\0');
    while (ready_.empty() && !finished_) {
        in_.read(block.data(), static_cast<std::streamsize>(block.size()));
        const auto got = static_cast<std::size_t>(in_.gcount());
        if (got != 0) Feed(std::string_view(block.data(), got));
        if (!in_) {
            csv_fini(&parser_, EndCell, EndRow, this);
            finished_ = true;
        }
    }
    if (ready_.empty()) return std::nullopt;
    CsvRow row = std::move(ready_.front());
    ready_.pop_front();
    return row;
}

std::string CsvCell(std::string_view text, char delimiter) {
    if (text.find_first_of(std::string{delimiter, '"', '\r', '\n'}) == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string CsvLine(const CsvRow& cells, char delimiter, const char* lineEnd) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i != 0) line += delimiter;
        line += CsvCell(cells[i], delimiter);
    }
    return line + lineEnd;
}

}  // namespace tarvel
