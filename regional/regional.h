// The decimal separator of the user's regional settings.
#pragma once

#include <string>

namespace tarvel {

// The numeric locale of the environment (LC_ALL, then LC_NUMERIC, then
// LANG): its decimal point as the installed locale gives it, or as Qt's
// locale data has it where that locale is not installed. Where none is set,
// or it names the C/POSIX locale (no regional settings at all), the comma,
// which the program's own Russian texts use. UTF-8, as the locale has it: the program takes it through
// DecimalSeparator::Accept (model/number.h).
std::string RegionalDecimalSeparator();

}  // namespace tarvel
