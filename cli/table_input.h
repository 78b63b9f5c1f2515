// A table's file opened for its reader: a CSV file (or standard input) read
// as it is read, a block at a time, so that a batch of any length keeps to
// the same memory; a workbook (.xlsx, .ods) read whole, as the CSV of its
// first sheet. --batch, --grade and --key read their tables here.
#pragma once

#include <array>
#include <fstream>
#include <iosfwd>
#include <istream>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>

namespace tarvel {

// The bytes already read from a stream (to tell a workbook from a CSV
// file), then the rest of it.
class PrefixedBuffer : public std::streambuf {
public:
    void Reset(std::string prefix, std::streambuf* rest);

protected:
    int_type underflow() override;

private:
    std::string prefix_;
    std::streambuf* rest_ = nullptr;
    std::array<char, 64 * 1024> block_;  // not cleared: each block is written before it is read
};

class TableInput {
public:
    TableInput() : stream_(&buffer_) {}
    TableInput(const TableInput&) = delete;
    TableInput& operator=(const TableInput&) = delete;

    // Opens `path`, or `in` (standard input where null) for "-". Nothing
    // where it can be read; else the reason, as a message after the
    // option's name says it («путь» - папка, а не файл; не удалось прочитать
    // «путь»: ...; a workbook that cannot be read).
    std::optional<std::string> Open(const std::string& path, std::istream* in);
    // The table's bytes (a workbook's as CSV), once opened.
    std::istream& Stream() { return stream_; }

private:
    std::ifstream file_;
    std::istringstream workbook_;
    PrefixedBuffer buffer_;
    std::istream stream_;
};

// A table's bytes read whole from its file, or from `in` for "-" (TableInput).
std::optional<std::string> ReadTableFile(const std::string& path, std::istream* in, std::string& bytes);

}  // namespace tarvel
