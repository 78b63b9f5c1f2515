// The OK action over nine arbitrary texts: ten to fourteen lines, fourteen
// exactly when no error was raised, and a statement that quotes every text
// verbatim.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "model/error.h"
#include "model/input_set.h"
#include "report/report.h"

using namespace tarvel;

namespace {

bool Contains(const std::string& line, const std::string& text) { return line.find(text) != std::string::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const DecimalSeparator separator = fuzz::DecimalSeparatorFrom(data[0]);
    const auto texts = fuzz::Texts(data + 1, size - 1, kAllFields.size());
    TextInputSet inputs(separator);
    for (std::size_t i = 0; i < kAllFields.size(); ++i) inputs.SetText(kAllFields[i], texts[i]);

    LineList sink;
    bool failed = false;
    try {
        WriteReport(inputs, separator, sink);
    } catch (const Error&) {
        failed = true;
    }
    const std::vector<std::string>& lines = sink.lines;
    if (lines.size() < 10 || lines.size() > 14) fuzz::Finding("wrong number of lines");
    if ((lines.size() == 14) == failed) fuzz::Finding("fourteen lines and an error, or fewer and none");
    if (lines[8] != "" || lines[9] != "ОТВЕТ") fuzz::Finding("the heading moved");
    const auto text = [&](Field field) { return inputs.Text(field); };
    const bool quoted = Contains(lines[1], text(Field::Label_c1)) && Contains(lines[2], text(Field::Label_c2)) &&
                        Contains(lines[2], text(Field::Label_q)) && Contains(lines[3], text(Field::LabeledEdit2)) &&
                        Contains(lines[3], text(Field::LabeledEdit1)) && Contains(lines[4], text(Field::Label_h)) &&
                        Contains(lines[5], text(Field::Label_K)) && Contains(lines[6], text(Field::Label_L));
    if (!quoted) fuzz::Finding("a statement line does not quote its text");
    return 0;
}
