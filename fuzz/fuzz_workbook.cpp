// A workbook's first sheet read from any bytes (an .xlsx or .ods zip, cut,
// changed or made up): CSV with its byte-order mark, or a reason, never
// both and never neither; a crash, a hang or a runaway allocation is a
// finding.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cli/workbook.h"
#include "fuzz_input.h"

using namespace tarvel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string problem;
    const std::optional<std::string> csv = WorkbookAsCsv(bytes, problem);
    if (csv.has_value() == !problem.empty()) fuzz::Finding("a reading that is both or neither a table and a refusal");
    if (csv && !csv->starts_with("\xEF\xBB\xBF")) fuzz::Finding("a table without its byte-order mark");
    return 0;
}
