// The encodings spreadsheets write CSV in, for tarvel-report --batch: UTF-8
// (with or without a byte-order mark), UTF-16 with its mark (a Russian
// Excel's "Unicode text"), and Windows-1251 (its "CSV"). Read into UTF-8 and
// written back as they came, with glibc's iconv.
#pragma once

#include <iconv.h>

#include <optional>
#include <string>
#include <string_view>

namespace tarvel {

enum class TextEncoding { Utf8, Utf16LE, Utf16BE, Windows1251 };

struct TextKind {
    TextEncoding encoding = TextEncoding::Utf8;
    bool byteOrderMark = false;
};

// What the first bytes of a file say: its byte-order mark, else UTF-8
// where they are valid UTF-8 (a sequence cut at their end aside), else
// Windows-1251. Nothing for a file that is not text: a zip (an .xlsx or
// .ods saved as it is) or NUL bytes.
std::optional<TextKind> DetectTextKind(std::string_view start);

// Decodes a file's bytes, block by block, into UTF-8. Text taken as UTF-8
// that has been plain ASCII so far turns out Windows-1251 at the first byte
// that is not UTF-8 (what came before reads the same in both).
class TextDecoder {
public:
    explicit TextDecoder(TextKind kind);
    ~TextDecoder();
    TextDecoder(const TextDecoder&) = delete;
    TextDecoder& operator=(const TextDecoder&) = delete;

    // The UTF-8 of `bytes` (its byte-order mark left out), as far as it is
    // whole: a cut sequence waits for the next block, or for `last`.
    std::string Decode(std::string_view bytes, bool last);
    // What the text turned out to be.
    TextKind Kind() const { return kind_; }

private:
    std::string Convert(std::string_view bytes, bool last);

    TextKind kind_;
    iconv_t iconv_ = reinterpret_cast<iconv_t>(-1);
    bool asciiSoFar_ = true;
    bool started_ = false;
    std::string pending_;  // bytes of a sequence cut at a block's end
};

// Encodes UTF-8 text in a file's encoding; characters Windows-1251 lacks
// become their nearest (iconv's transliteration) or "?".
class TextEncoder {
public:
    explicit TextEncoder(TextKind kind);
    ~TextEncoder();
    TextEncoder(const TextEncoder&) = delete;
    TextEncoder& operator=(const TextEncoder&) = delete;

    // The byte-order mark, where the file had one: written first.
    std::string Start() const;
    std::string Encode(std::string_view utf8);

private:
    TextKind kind_;
    iconv_t iconv_ = reinterpret_cast<iconv_t>(-1);
};

}  // namespace tarvel
