/*
 * Opens a table from a path or stream and looks at its first four bytes to choose how it is
 * served. Other bytes go back in front of the unread rest through PrefixedBuffer; a zip is read to
 * its end, turned into CSV by WorkbookAsCsv and served from memory. Either way the caller reads
 * Stream(), as ReadTableFile does. A returned string is the failure message, nullopt is success.
 */
#include "cli/table_input.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <system_error>
#include <utility>

#include "cli/workbook.h"
#include "model/utf8.h"

namespace tarvel {

bool IsWorkbook(std::string_view bytes) { return bytes.substr(0, 4) == std::string_view("PK\x03\x04", 4); }

void PrefixedBuffer::Reset(std::string prefix, std::streambuf* rest) {
    prefix_ = std::move(prefix);
    rest_ = rest;
    // Set after the move, so the pointers are into prefix_ itself; an empty prefix sends the first
    // read straight to underflow.
    setg(prefix_.data(), prefix_.data(), prefix_.data() + prefix_.size());
}

PrefixedBuffer::int_type PrefixedBuffer::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    const std::streamsize read = rest_ ? rest_->sgetn(block_.data(), block_.size()) : 0;
    if (read <= 0) return traits_type::eof();
    setg(block_.data(), block_.data(), block_.data() + read);
    return traits_type::to_int_type(*gptr());
}

std::optional<std::string> TableInput::Open(const std::string& path, std::istream* in) {
    std::istream* source = in ? in : &std::cin;
    if (path != "-") {
        std::error_code code;
        if (std::filesystem::is_directory(path, code)) return Quoted(path) + " - папка, а не файл";
        file_.open(path, std::ios::binary);
        if (!file_) return "не удалось прочитать " + Quoted(path) + ": " + std::strerror(errno);
        source = &file_;
    }
    // A zip's first bytes tell a workbook: it is read whole, as the CSV of its first sheet.
    std::string start(4, '\0');
    // Input shorter than four bytes sets the stream's fail state, but gcount still gives what came
    // ("1;" leaves two bytes), and PrefixedBuffer goes on through rdbuf, which ignores that state.
    source->read(start.data(), static_cast<std::streamsize>(start.size()));
    start.resize(static_cast<std::size_t>(source->gcount()));
    if (!IsWorkbook(start)) {
        buffer_.Reset(std::move(start), source->rdbuf());
        return std::nullopt;
    }
    std::string bytes = start;
    bytes.append(std::istreambuf_iterator<char>(*source), std::istreambuf_iterator<char>());
    std::string problem;
    std::optional<std::string> csv = WorkbookAsCsv(bytes, problem);
    if (!csv) return path == "-" ? problem : Quoted(path) + ": " + problem;
    workbook_.str(std::move(*csv));
    stream_.rdbuf(workbook_.rdbuf());
    return std::nullopt;
}

std::optional<std::string> ReadTableFile(const std::string& path, std::istream* in, std::string& bytes) {
    TableInput input;
    if (std::optional<std::string> problem = input.Open(path, in)) return problem;
    // In blocks, not a character at a time.
    std::istream& stream = input.Stream();
    std::array<char, 4096> block;  // not cleared: written before it is read
    bytes.clear();
    do {
        stream.read(block.data(), static_cast<std::streamsize>(block.size()));
        // Appended before the loop tests the stream, as the last, short read fails it: 5000 bytes
        // come as 4096 and then 904.
        bytes.append(block.data(), static_cast<std::size_t>(stream.gcount()));
    } while (stream);
    return std::nullopt;
}

}  // namespace tarvel
