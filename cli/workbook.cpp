#include "cli/workbook.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <orcus/format_detection.hpp>
#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "model/extended.h"
#include "model/number.h"
#include "model/utf8.h"
#include "tables/csv.h"

namespace tarvel {

namespace {

namespace iface = orcus::spreadsheet::iface;
using orcus::spreadsheet::col_t;
using orcus::spreadsheet::row_t;

// The cells' texts, by row and column.
using Cells = std::map<row_t, std::map<col_t, std::string>>;

std::string NumberText(double value) { return FormatNumber(Extended(value), ","); }

class Strings : public iface::import_shared_strings {
public:
    const std::string& At(std::size_t index) const {
        static const std::string none;
        return index < strings_.size() ? strings_[index] : none;
    }
    std::size_t append(std::string_view s) override {
        strings_.emplace_back(s);
        return strings_.size() - 1;
    }
    std::size_t add(std::string_view s) override {
        const auto found = std::find(strings_.begin(), strings_.end(), s);
        if (found != strings_.end()) return static_cast<std::size_t>(found - strings_.begin());
        return append(s);
    }
    void set_segment_font(std::size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(orcus::spreadsheet::color_elem_t, orcus::spreadsheet::color_elem_t,
                                orcus::spreadsheet::color_elem_t, orcus::spreadsheet::color_elem_t) override {}
    void append_segment(std::string_view s) override { segments_ += s; }
    std::size_t commit_segments() override {
        const std::size_t index = append(segments_);
        segments_.clear();
        return index;
    }

private:
    std::vector<std::string> strings_;
    std::string segments_;
};

// A formula cell: its result as last saved.
class Formula : public iface::import_formula {
public:
    explicit Formula(Cells& cells) : cells_(cells) {}
    void set_position(row_t row, col_t col) override { row_ = row, col_ = col; }
    void set_formula(orcus::spreadsheet::formula_grammar_t, std::string_view) override {}
    void set_shared_formula_index(std::size_t) override {}
    void set_result_string(std::string_view value) override { cells_[row_][col_] = std::string(value); }
    void set_result_value(double value) override { cells_[row_][col_] = NumberText(value); }
    void set_result_bool(bool value) override { cells_[row_][col_] = value ? "TRUE" : "FALSE"; }
    void set_result_empty() override {}
    void commit() override {}

private:
    Cells& cells_;
    row_t row_ = 0;
    col_t col_ = 0;
};

class Sheet : public iface::import_sheet {
public:
    explicit Sheet(const Strings& strings) : strings_(strings), formula_(cells) {}
    Cells cells;

    iface::import_formula* get_formula() override { return &formula_; }
    void set_auto(row_t row, col_t col, std::string_view s) override { cells[row][col] = std::string(s); }
    void set_string(row_t row, col_t col, orcus::spreadsheet::string_id_t index) override {
        cells[row][col] = strings_.At(index);
    }
    void set_value(row_t row, col_t col, double value) override { cells[row][col] = NumberText(value); }
    void set_bool(row_t row, col_t col, bool value) override { cells[row][col] = value ? "TRUE" : "FALSE"; }
    void set_date_time(row_t row, col_t col, int year, int month, int day, int hour, int minute,
                       double second) override {
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute,
                      static_cast<int>(second));
        cells[row][col] = text;
    }
    void set_format(row_t, col_t, std::size_t) override {}
    void set_format(row_t, col_t, row_t, col_t, std::size_t) override {}
    void fill_down_cells(row_t row, col_t col, row_t count) override {
        const auto found = cells.find(row);
        if (found == cells.end() || !found->second.count(col)) return;
        const std::string text = found->second.at(col);
        for (row_t r = row + 1; r <= row + count; ++r) cells[r][col] = text;
    }
    orcus::spreadsheet::range_size_t get_sheet_size() const override { return {1048576, 16384}; }

private:
    const Strings& strings_;
    Formula formula_;
};

// An A1 address ("B3", "$B$3", "Лист1!B3") as row and column from 0, for
// the sheets' dimensions and tables: liborcus asks for one while it reads.
class References : public iface::import_reference_resolver {
public:
    orcus::spreadsheet::src_address_t resolve_address(std::string_view address) override {
        if (const std::size_t bang = address.rfind('!'); bang != std::string_view::npos) {
            address.remove_prefix(bang + 1);
        }
        orcus::spreadsheet::src_address_t at{0, 0, 0};
        std::size_t i = 0;
        long column = 0, row = 0;
        for (; i < address.size() && (address[i] == '$' || (address[i] >= 'A' && address[i] <= 'Z')); ++i) {
            if (address[i] != '$') column = std::min(column * 26 + (address[i] - 'A' + 1), 1L << 20);
        }
        for (; i < address.size() && (address[i] == '$' || (address[i] >= '0' && address[i] <= '9')); ++i) {
            if (address[i] != '$') row = std::min(row * 10 + (address[i] - '0'), 1L << 22);
        }
        if (i != address.size() || column == 0 || row == 0) throw std::invalid_argument("адрес ячейки");
        at.row = static_cast<row_t>(row - 1);
        at.column = static_cast<col_t>(column - 1);
        return at;
    }
    orcus::spreadsheet::src_range_t resolve_range(std::string_view range) override {
        const std::size_t colon = range.find(':');
        const auto first = resolve_address(range.substr(0, colon));
        return {first, colon == std::string_view::npos ? first : resolve_address(range.substr(colon + 1))};
    }
};

// What liborcus reads into: the workbook's sheets, of which the first is kept.
class Factory : public iface::import_factory {
public:
    iface::import_shared_strings* get_shared_strings() override { return &strings_; }
    iface::import_reference_resolver* get_reference_resolver(orcus::spreadsheet::formula_ref_context_t) override {
        return &references_;
    }
    iface::import_sheet* append_sheet(orcus::spreadsheet::sheet_t, std::string_view name) override {
        sheets_.push_back(std::make_unique<Sheet>(strings_));
        names_.emplace_back(name);
        return sheets_.back().get();
    }
    iface::import_sheet* get_sheet(std::string_view name) override {
        const auto found = std::find(names_.begin(), names_.end(), name);
        return found == names_.end() ? nullptr : sheets_[static_cast<std::size_t>(found - names_.begin())].get();
    }
    iface::import_sheet* get_sheet(orcus::spreadsheet::sheet_t index) override {
        return index >= 0 && static_cast<std::size_t>(index) < sheets_.size() ? sheets_[index].get() : nullptr;
    }
    void finalize() override {}
    const Sheet* First() const { return sheets_.empty() ? nullptr : sheets_.front().get(); }

private:
    Strings strings_;
    References references_;
    std::vector<std::unique_ptr<Sheet>> sheets_;
    std::vector<std::string> names_;
};

// The cells as CSV: from the first row of two cells or more (a title above
// the table left out) to the last row that holds something.
std::string AsCsv(const Cells& cells) {
    const auto header = std::find_if(cells.begin(), cells.end(), [](const auto& row) {
        return std::count_if(row.second.begin(), row.second.end(),
                             [](const auto& cell) { return !Folded(cell.second).empty(); }) >= 2;
    });
    std::string csv = "\xEF\xBB\xBF";
    if (header == cells.end()) return csv;
    col_t width = 0;
    for (auto row = header; row != cells.end(); ++row) {
        if (!row->second.empty()) width = std::max(width, static_cast<col_t>(row->second.rbegin()->first + 1));
    }
    row_t last = header->first;
    for (auto row = header; row != cells.end(); ++row) {
        if (std::any_of(row->second.begin(), row->second.end(),
                        [](const auto& cell) { return !Folded(cell.second).empty(); })) {
            last = row->first;
        }
    }
    for (row_t r = header->first; r <= last; ++r) {
        const auto row = cells.find(r);
        CsvRow line(row == cells.end() ? 0 : static_cast<std::size_t>(width));
        if (row != cells.end()) {
            for (const auto& [col, text] : row->second) line[static_cast<std::size_t>(col)] = text;
        }
        csv += CsvLine(line, ';', "\n");
    }
    return csv;
}

}  // namespace

std::optional<std::string> WorkbookAsCsv(std::string_view bytes, std::string& problem) {
    Factory factory;
    try {
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        switch (orcus::detect(data, bytes.size())) {
            case orcus::format_t::xlsx:
                orcus::orcus_xlsx(&factory).read_stream(bytes);
                break;
            case orcus::format_t::ods:
                orcus::orcus_ods(&factory).read_stream(bytes);
                break;
            default:
                problem = "это не таблица .xlsx или .ods и не CSV";
                return std::nullopt;
        }
    } catch (const std::exception& error) {
        problem = std::string("таблицу .xlsx или .ods не удалось прочитать: ") + error.what();
        return std::nullopt;
    } catch (...) {  // a damaged file: whatever the library throws, the call says so
        problem = "таблицу .xlsx или .ods не удалось прочитать";
        return std::nullopt;
    }
    if (!factory.First()) {
        problem = "в книге нет ни одного листа";
        return std::nullopt;
    }
    return AsCsv(factory.First()->cells);
}

}  // namespace tarvel
