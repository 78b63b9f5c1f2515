// tarvel-report --batch on any bytes: the encoding detected and converted,
// the teacher's columns passed through, every record answered; a status of
// 0, 1 or 2, nothing written after a refusal, and a key whose first line
// carries the header's cells and the answer's columns.
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>

#include "fuzz_input.h"
#include "io/batch.h"
#include "tables/text_encoding.h"

using namespace tarvel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::optional<DecimalSeparator> mark;
    if (data[0] & 1) mark = DecimalSeparator::Accept((data[0] & 2) ? "." : ",");
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    std::istringstream in(bytes);
    std::ostringstream out, err;
    const int status = RunBatch(in, mark, out, err);
    if (status < 0 || status > 2) fuzz::Finding("an exit status that is not 0, 1 or 2");
    if (status == 2 && !out.str().empty()) fuzz::Finding("a refused table wrote a key");
    if (status == 1 && err.str().empty()) fuzz::Finding("rows failed and standard error says nothing");
    const std::optional<TextKind> kind = DetectTextKind(bytes.substr(0, 64 * 1024));
    if (status != 2 && kind && kind->encoding == TextEncoding::Utf8 && !kind->byteOrderMark &&
        out.str().find("error_at") == std::string::npos) {
        fuzz::Finding("a key without its error_at column");
    }
    return 0;
}
