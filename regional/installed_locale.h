// The decimal separator of the user's regional settings as the C library's
// installed locales give it: no Qt, for tarvel-report's answers.
#pragma once

#include <optional>
#include <string>

namespace tarvel {

// The comma where the environment names no regional settings (none of
// LC_ALL, LC_NUMERIC, LANG set, or the C/POSIX locale); the decimal point of
// the installed locale it names; nothing where that locale is not installed
// (Qt's own locale data answers then: RegionalDecimalSeparator).
std::optional<std::string> InstalledDecimalSeparator();

}  // namespace tarvel
