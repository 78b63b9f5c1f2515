// The methods' variants for a class, by the method's name: apart from the
// methods' table, so that what draws no variants links none of their code.
#include <string_view>
#include <utility>

#include "methods/eoq/eoq.h"
#include "methods/methods.h"

namespace tarvel {

namespace {

constexpr std::pair<std::string_view, const MethodVariants& (*)()> kVariants[] = {{"eoq", EoqVariants}};

}  // namespace

const MethodVariants* VariantsOf(const Method& method) {
    for (const auto& [name, variants] : kVariants) {
        if (name == method.name) return &variants();
    }
    return nullptr;
}

}  // namespace tarvel
