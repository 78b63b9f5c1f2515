// The fields' key rules on arbitrary bytes: keys described by any name and
// code, and typed text that is not valid UTF-8. What passes is only ever
// Backspace, digits, the comma and the separator, in the order typed (a
// typed point as the comma where that is the separator).
#include <cstdint>
#include <string>

#include "form/key_rules.h"
#include "fuzz_input.h"

using namespace tarvel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const char16_t separator = fuzz::DecimalSeparatorFrom(data[0]).Key();
    const CharacterRule rule = RuleOf(kAllFields[data[1] % kAllFields.size()], separator);
    const Field field = kAllFields[data[1] % kAllFields.size()];
    const auto texts = fuzz::Texts(data + 2, size - 2, 3);

    const std::string kept = KeepTypedText(texts[0], rule);
    std::string typed = texts[0];
    if (separator == u',') {
        for (char& c : typed) c = c == '.' ? ',' : c;
    }
    std::size_t from = 0;
    for (char c : kept) {
        const bool allowed = c == '\b' || c == ',' || (c >= '0' && c <= '9') || (separator < 0x80 && c == separator) ||
                             static_cast<unsigned char>(c) >= 0x80;
        if (!allowed) fuzz::Finding("a rejected character was kept");
        from = typed.find(c, from);
        if (from == std::string::npos) fuzz::Finding("kept text is not a subsequence of the typed text");
        ++from;
    }
    if (field == Field::Label_D && !kept.empty()) fuzz::Finding("Label_D took a character");

    const KeyPress press{
        texts[1], texts[2], (data[0] & 0x10) != 0, (data[0] & 0x20) != 0, (data[0] & 0x40) != 0, (data[0] & 0x80) != 0};
    if (TypedCharacters(press).size() > 2) fuzz::Finding("a key typed more than one character");
    const KeyResult result = ResultOfKey(press, rule, (data[1] & 0x80) ? KeyHost::Desktop : KeyHost::Browser);
    if (result.action == KeyAction::RunOk && press.key != "Enter") fuzz::Finding("OK without Enter");
    if ((result.action == KeyAction::Replace) == result.text.empty()) fuzz::Finding("a replacement without its text");
    if (result.action == KeyAction::Replace && KeepTypedText(result.text, rule) != result.text) {
        fuzz::Finding("a replacement the field's rule rejects");
    }
    return 0;
}
