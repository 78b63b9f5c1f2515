#include "tables/text_encoding.h"

#include <cerrno>
#include <stdexcept>

namespace tarvel {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LEMark = "\xFF\xFE";
constexpr std::string_view kUtf16BEMark = "\xFE\xFF";
constexpr std::string_view kZip = "PK\x03\x04";

const iconv_t kNoIconv = reinterpret_cast<iconv_t>(-1);

// How far `text` is valid UTF-8 (shortest forms, no surrogates), and
// whether what follows is only a sequence cut at the end.
struct Utf8Check {
    std::size_t valid = 0;
    bool cutAtEnd = false;
    bool ascii = true;
};

// Whether `next`, the j-th byte of a sequence that `lead` starts, may stand
// there: a continuation byte, and no overlong form or surrogate.
bool Continues(unsigned char lead, std::size_t j, unsigned char next) {
    if ((next & 0xC0) != 0x80) return false;
    if (j != 1) return true;
    if (lead == 0xE0) return next >= 0xA0;
    if (lead == 0xED) return next < 0xA0;
    if (lead == 0xF0) return next >= 0x90;
    if (lead == 0xF4) return next < 0x90;
    return true;
}

// The length of the sequence a lead byte starts; 0 for a byte no sequence
// starts with.
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

Utf8Check CheckUtf8(std::string_view text) {
    Utf8Check check;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = SequenceLength(lead);
        std::size_t j = 1;
        while (j < length && i + j < text.size() && Continues(lead, j, static_cast<unsigned char>(text[i + j]))) ++j;
        if (length == 0 || j < length) {
            check.cutAtEnd = length != 0 && i + j == text.size();
            break;
        }
        check.ascii = false;
        i += length;
    }
    check.valid = i;
    return check;
}

const char* IconvName(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf16LE:
            return "UTF-16LE";
        case TextEncoding::Utf16BE:
            return "UTF-16BE";
        case TextEncoding::Windows1251:
            return "CP1251";
        case TextEncoding::Utf8:
            break;
    }
    return "UTF-8";
}

iconv_t Open(const std::string& to, const std::string& from) {
    const iconv_t cd = iconv_open(to.c_str(), from.c_str());
    if (cd == kNoIconv) throw std::runtime_error("iconv cannot convert " + from + " to " + to);
    return cd;
}

// Converts what it can of `in`; a sequence cut at its end is left in
// `leftover` (unless `last`), a byte that cannot be converted becomes
// `replacement`.
std::string Run(iconv_t cd, std::string_view in, bool last, std::string& leftover, std::string_view replacement) {
    std::string out(in.size() * 2 + 16, '\0');
    char* from = const_cast<char*>(in.data());
    std::size_t fromLeft = in.size();
    std::size_t used = 0;
    while (fromLeft > 0) {
        char* to = out.data() + used;
        std::size_t toLeft = out.size() - used;
        const std::size_t result = iconv(cd, &from, &fromLeft, &to, &toLeft);
        used = out.size() - toLeft;
        if (result != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
        } else if (errno == EINVAL && !last) {
            leftover.assign(from, fromLeft);
            break;
        } else {  // EILSEQ, or a cut sequence at the very end
            out.replace(used, replacement.size(), replacement);
            used += replacement.size();
            if (out.size() < used + 16) out.resize(out.size() * 2);
            ++from;
            --fromLeft;
        }
    }
    out.resize(used);
    return out;
}

}  // namespace

std::optional<TextKind> DetectTextKind(std::string_view start) {
    if (start.substr(0, kZip.size()) == kZip) return std::nullopt;
    if (start.substr(0, kUtf8Mark.size()) == kUtf8Mark) return TextKind{TextEncoding::Utf8, true};
    if (start.substr(0, kUtf16LEMark.size()) == kUtf16LEMark) return TextKind{TextEncoding::Utf16LE, true};
    if (start.substr(0, kUtf16BEMark.size()) == kUtf16BEMark) return TextKind{TextEncoding::Utf16BE, true};
    if (start.find('\0') != std::string_view::npos) return std::nullopt;
    const Utf8Check check = CheckUtf8(start);
    if (check.valid == start.size() || check.cutAtEnd) return TextKind{TextEncoding::Utf8, false};
    return TextKind{TextEncoding::Windows1251, false};
}

TextDecoder::TextDecoder(TextKind kind) : kind_(kind) {
    if (kind_.encoding != TextEncoding::Utf8) iconv_ = Open("UTF-8", IconvName(kind_.encoding));
}

TextDecoder::~TextDecoder() {
    if (iconv_ != kNoIconv) iconv_close(iconv_);
}

std::string TextDecoder::Decode(std::string_view bytes, bool last) {
    std::string block = std::move(pending_) + std::string(bytes);
    pending_.clear();
    std::string_view text = block;
    if (!started_) {
        started_ = true;
        if (kind_.byteOrderMark) text.remove_prefix(kind_.encoding == TextEncoding::Utf8 ? 3 : 2);
    }
    if (kind_.encoding == TextEncoding::Utf8 && asciiSoFar_) {
        const Utf8Check check = CheckUtf8(text);
        const bool whole = check.valid == text.size() || (check.cutAtEnd && !last);
        if (whole) {
            asciiSoFar_ = check.ascii;
            if (check.cutAtEnd && !last) {  // the rest of the sequence comes with the next block
                pending_ = std::string(text.substr(check.valid));
                text = text.substr(0, check.valid);
            }
        } else if (check.ascii) {
            // Plain ASCII up to a byte that is not UTF-8: Windows-1251.
            kind_.encoding = TextEncoding::Windows1251;
            iconv_ = Open("UTF-8", IconvName(kind_.encoding));
        } else {
            asciiSoFar_ = false;  // UTF-8 with a stray byte: kept as it is
        }
    }
    if (kind_.encoding == TextEncoding::Utf8) return std::string(text);
    return Convert(text, last);
}

std::string TextDecoder::Convert(std::string_view bytes, bool last) {
    return Run(iconv_, bytes, last, pending_, "\xEF\xBF\xBD");
}

TextEncoder::TextEncoder(TextKind kind) : kind_(kind) {
    if (kind_.encoding == TextEncoding::Windows1251) iconv_ = Open("CP1251//TRANSLIT", "UTF-8");
    if (kind_.encoding == TextEncoding::Utf16LE || kind_.encoding == TextEncoding::Utf16BE) {
        iconv_ = Open(IconvName(kind_.encoding), "UTF-8");
    }
}

TextEncoder::~TextEncoder() {
    if (iconv_ != kNoIconv) iconv_close(iconv_);
}

std::string TextEncoder::Start() const {
    if (!kind_.byteOrderMark) return {};
    switch (kind_.encoding) {
        case TextEncoding::Utf16LE:
            return std::string(kUtf16LEMark);
        case TextEncoding::Utf16BE:
            return std::string(kUtf16BEMark);
        case TextEncoding::Utf8:
            return std::string(kUtf8Mark);
        case TextEncoding::Windows1251:
            break;
    }
    return {};
}

std::string TextEncoder::Encode(std::string_view utf8) {
    if (iconv_ == kNoIconv) return std::string(utf8);
    std::string leftover;
    const std::string_view replacement = kind_.encoding == TextEncoding::Windows1251 ? std::string_view("?")
                                         : kind_.encoding == TextEncoding::Utf16LE   ? std::string_view("?\0", 2)
                                                                                     : std::string_view("\0?", 2);
    return Run(iconv_, utf8, true, leftover, replacement);
}

}  // namespace tarvel
