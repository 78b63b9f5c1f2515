#include "regional/installed_locale.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <string_view>

namespace tarvel {

namespace {

// The first of LC_ALL, LC_NUMERIC, LANG that is set and not empty.
std::string_view NumericLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return value;
    }
    return {};
}

bool NamesNoRegion(std::string_view name) {
    return name.empty() || name == "C" || name == "POSIX" || name.starts_with("C.") || name.starts_with("POSIX.");
}

}  // namespace

std::optional<std::string> InstalledDecimalSeparator() {
    const std::string name(NumericLocaleName());
    if (NamesNoRegion(name)) return ",";
    // Only asked, never made the process's locale: nothing else reads numbers by it.
    const locale_t locale = newlocale(LC_NUMERIC_MASK, name.c_str(), static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0)) return std::nullopt;
    std::string separator = nl_langinfo_l(RADIXCHAR, locale);
    freelocale(locale);
    if (separator.empty()) return std::nullopt;
    return separator;
}

}  // namespace tarvel
