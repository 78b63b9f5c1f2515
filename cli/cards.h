// Printable cards of a set of variants: A4 pages, four cards to a page with
// cut marks, each with its title, the statement as the report restates it
// (no answer), the blanks to fill, the answer rule, and the seed and the
// variant in its footer. Drawn with Qt's PDF writer: text stays text, the
// font is embedded as a subset. Needs Qt's application object.
#pragma once

#include <string>

#include "classwork/quiz_item.h"
#include "model/number.h"

namespace tarvel {

// Writes the cards of a set's items to `path`, each with the address of
// its own check (QuizItem::address); false where the file could not be
// written.
bool WriteCards(const Quiz& quiz, const std::string& path);

// Where card `index` of a page lies on it, in points from the page's top
// left (A4: 595 x 842): two across, two down.
struct CardPlace {
    double x = 0, y = 0, width = 0, height = 0;
};
CardPlace CardPlaceOf(int index);
inline constexpr int kCardsPerPage = 4;

}  // namespace tarvel
