// Conversions between field texts and numbers, the include for both ways:
// the separator and the syntax (model/decimal_separator.h), reading
// (model/number_read.h) and writing (model/number_write.h).
//
// Both work on UTF-8 text and take the decimal separator (one character,
// UTF-8 encoded) as an argument; neither depends on the C locale.
#pragma once

#include "model/decimal_separator.h"
#include "model/number_read.h"
#include "model/number_write.h"
