// The exercise on a page as its address gives it, for the modules a page
// loads later (the check, the chart): the window's changed fields by their
// names, or the schedule page's keys (where the address gives tiers).
#pragma once

#include <emscripten/val.h>

#include "io/options.h"
#include "model/exercise.h"

namespace tarvel::page {

// [key, text] pairs, as the page passes its address.
AddressQuery QueryOf(const emscripten::val& address);

Exercise ExerciseOfAddress(const AddressQuery& query);

}  // namespace tarvel::page
