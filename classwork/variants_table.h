// A set of variants as the table tarvel-report --generate prints: the
// columns variant and seed, the exercise's columns as --batch reads them,
// then the answer's, as the batch answers and writes a row (so that feeding
// the table to --batch gives the same bytes, as a test holds it to). The
// command line and the teacher's page write it here.
#pragma once

#include <string>

#include "classwork/variants.h"
#include "model/number.h"

namespace tarvel {

std::string VariantsTable(const VariantSet& set, const DecimalSeparator& separator);

// The key of a set with each variant's data (KeyTable::dataHeadings): the
// exercise's columns as --batch reads them, so that the key's .xlsx is a
// key --grade reads back, and, in Russian (dataTitles, KeyCell::shown), its
// PDF is read without the cards.
KeyTable KeyWithData(const VariantSet& set, const DecimalSeparator& separator);
// A batch column's heading on a page, in the card's words and symbols, its
// sums in the set's `money`; a column without one keeps its name.
std::string DataTitle(const std::string& column, const std::string& money);

}  // namespace tarvel
