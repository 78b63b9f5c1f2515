#include "web/eoq_run.h"

#include "io/unit_texts.h"
#include "model/error.h"
#include "web/page_units.h"

namespace tarvel {

SolvedRun SolveEoqTexts(const Method& method, const emscripten::val& texts, const emscripten::val& units,
                        const DecimalSeparator& separator, std::optional<std::string>& field) {
    MethodTexts read;
    for (const MethodInput& input : method.inputs) {
        const emscripten::val text = texts[std::string(input.symbol)];
        if (text.isString()) read.inputs.emplace_back(std::string(input.symbol), text.as<std::string>());
    }
    if (const std::optional<UnitFault> fault = ReadUnits(page::UnitTextsFrom(units), read.units)) {
        field = std::string(page::ControlOf(*fault));
        throw Error(fault->message);
    }
    return method.solve(method.read(read, separator), separator);
}

}  // namespace tarvel
