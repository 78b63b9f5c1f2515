#include "cli/workbook.h"

#include <expat.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>
#include <string>
#include <utility>
#include <vector>

#include "model/utf8.h"
#include "tables/workbook_sheet.h"

namespace tarvel {

namespace {

// ---- XML, as expat reads it, with its namespaces resolved ----
//
// Not with liborcus's own parser: on a part cut short or holding a NUL it
// reads past the end of the part.

// Expat writes a name in a namespace as its URI, this separator and the name.
constexpr char kNamespaceSeparator = ' ';

std::pair<std::string_view, std::string_view> SplitName(const XML_Char* name) {
    const std::string_view whole(name);
    const std::size_t space = whole.rfind(kNamespaceSeparator);
    if (space == std::string_view::npos) return {std::string_view(), whole};
    return {whole.substr(0, space), whole.substr(space + 1)};
}

// Expat's calls passed to a visitor; what the visitor throws is kept and
// the parse stopped, as an exception must not pass through expat's C.
class XmlParse {
public:
    XmlParse(XmlVisitor& visitor) : visitor_(visitor), parser_(XML_ParserCreateNS(nullptr, kNamespaceSeparator)) {
        if (!parser_) throw std::bad_alloc();
        XML_SetUserData(parser_, this);
        XML_SetElementHandler(parser_, &XmlParse::OnStart, &XmlParse::OnEnd);
        XML_SetCharacterDataHandler(parser_, &XmlParse::OnText);
    }
    ~XmlParse() { XML_ParserFree(parser_); }
    XmlParse(const XmlParse&) = delete;
    XmlParse& operator=(const XmlParse&) = delete;

    void Run(std::string_view xml, std::string_view name) {
        const XML_Status status = XML_Parse(parser_, xml.data(), static_cast<int>(xml.size()), XML_TRUE);
        if (thrown_) std::rethrow_exception(thrown_);
        if (status != XML_STATUS_OK) {
            throw DamagedWorkbook("часть " + Quoted(name) + " - не XML (ошибка в строке " +
                                  std::to_string(XML_GetCurrentLineNumber(parser_)) + ")");
        }
    }

private:
    template <typename Call>
    void Guarded(Call call) {
        if (thrown_) return;
        try {
            call();
        } catch (...) {
            thrown_ = std::current_exception();
            XML_StopParser(parser_, XML_FALSE);
        }
    }
    static void XMLCALL OnStart(void* self, const XML_Char* name, const XML_Char** pairs) {
        auto& parse = *static_cast<XmlParse*>(self);
        parse.Guarded([&] {
            parse.attributes_.clear();
            for (const XML_Char** pair = pairs; pair[0]; pair += 2) {
                const auto [ns, local] = SplitName(pair[0]);
                parse.attributes_.push_back({ns, local, pair[1]});
            }
            const auto [ns, local] = SplitName(name);
            parse.visitor_.Start({ns, local, parse.attributes_});
        });
    }
    static void XMLCALL OnEnd(void* self, const XML_Char* name) {
        auto& parse = *static_cast<XmlParse*>(self);
        parse.Guarded([&] {
            const auto [ns, local] = SplitName(name);
            parse.visitor_.End(ns, local);
        });
    }
    static void XMLCALL OnText(void* self, const XML_Char* text, int length) {
        auto& parse = *static_cast<XmlParse*>(self);
        parse.Guarded([&] { parse.visitor_.Text(std::string_view(text, static_cast<std::size_t>(length))); });
    }

    XmlVisitor& visitor_;
    XML_Parser parser_;
    std::vector<XmlAttribute> attributes_;
    std::exception_ptr thrown_;
};

// A part's XML (`name` for the message) read by `visitor`.

void ParseXml(std::string_view xml, std::string_view name, XmlVisitor& visitor) { XmlParse(visitor).Run(xml, name); }

// What one part of a workbook may unpack to.
constexpr std::uint32_t kMostPartBytes = 128U << 20;

std::uint32_t LittleEndian(std::string_view bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int k = count - 1; k >= 0; --k)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
    return value;
}

// Whether a zip's sizes, as a part's two headers give them, fit the file
// (packed) and kMostPartBytes (unpacked): liborcus allocates what a header
// says before it reads the part. True where the zip has no directory to
// read (the zip reader then refuses it).
bool ZipSizesFit(std::string_view bytes) {
    const std::size_t end = bytes.rfind(std::string_view("PK\x05\x06", 4));
    if (end == std::string_view::npos || end + 22 > bytes.size()) return true;
    const auto fits = [&](std::size_t at, std::size_t packed, std::size_t unpacked) {
        return LittleEndian(bytes, at + packed, 4) <= bytes.size() &&
               LittleEndian(bytes, at + unpacked, 4) <= kMostPartBytes;
    };
    std::size_t at = LittleEndian(bytes, end + 16, 4);
    // The directory's two counts (this disk's parts, all parts) may differ
    // in a damaged file, and the zip reader takes this disk's: the larger
    // of the two is checked.
    const std::uint32_t parts = std::max(LittleEndian(bytes, end + 8, 2), LittleEndian(bytes, end + 10, 2));
    for (std::uint32_t part = 0; part < parts; ++part) {
        if (at + 46 > bytes.size() || bytes.substr(at, 4) != std::string_view("PK\x01\x02", 4)) return false;
        if (!fits(at, 20, 24)) return false;
        const std::size_t local = LittleEndian(bytes, at + 42, 4);
        if (local + 30 <= bytes.size() && bytes.substr(local, 4) == std::string_view("PK\x03\x04", 4) &&
            !fits(local, 18, 22)) {
            return false;
        }
        at += 46 + LittleEndian(bytes, at + 28, 2) + LittleEndian(bytes, at + 30, 2) + LittleEndian(bytes, at + 32, 2);
    }
    return true;
}

// A workbook's zip and the parts in it, its XML read by expat.
class Package final : public WorkbookParts {
public:
    explicit Package(std::string_view bytes)
        : stream_(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), archive_(&stream_) {
        archive_.load();
    }
    bool Has(std::string_view name) const override {
        for (std::size_t entry = 0; entry < archive_.get_file_entry_count(); ++entry) {
            if (archive_.get_file_entry_name(entry) == name) return true;
        }
        return false;
    }
    std::optional<std::string> Text(std::string_view name) const override {
        std::vector<unsigned char> buffer;
        if (!archive_.read_file_entry(name, buffer)) return std::nullopt;
        // The reader ends the part with a NUL of its own.
        if (!buffer.empty() && buffer.back() == 0) buffer.pop_back();
        return std::string(buffer.begin(), buffer.end());
    }
    bool Read(std::string_view name, XmlVisitor& visitor) const override {
        const std::optional<std::string> xml = Text(name);
        if (xml) ParseXml(*xml, name, visitor);
        return xml.has_value();
    }

private:
    orcus::zip_archive_stream_blob stream_;
    orcus::zip_archive archive_;
};

}  // namespace

std::optional<std::string> WorkbookAsCsv(std::string_view bytes, std::string& problem) {
    try {
        if (!ZipSizesFit(bytes))
            throw DamagedWorkbook("части сжатого файла записаны с размерами, которых не может быть");
        std::unique_ptr<Package> package;
        try {
            package = std::make_unique<Package>(bytes);
        } catch (...) {  // no zip that can be opened
            problem = kNotAWorkbook;
            return std::nullopt;
        }
        return WorkbookPartsCsv(*package, problem);
    } catch (const SheetUnreadable& error) {
        problem = error.what();
    } catch (const std::exception& error) {
        problem = DamagedWorkbook(error.what()).what();
    } catch (...) {  // a damaged file: whatever the library throws, the call says so
        problem = "таблицу .xlsx или .ods не удалось прочитать";
    }
    return std::nullopt;
}

}  // namespace tarvel
