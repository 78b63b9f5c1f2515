#include "web/page_address.h"

#include <optional>
#include <string>

#include "model/input_set.h"

namespace tarvel::page {

AddressQuery QueryOf(const emscripten::val& address) {
    AddressQuery query;
    for (unsigned i = 0; i < address["length"].as<unsigned>(); ++i) {
        query.emplace_back(address[i][0].as<std::string>(), address[i][1].as<std::string>());
    }
    return query;
}

Exercise ExerciseOfAddress(const AddressQuery& query) {
    Exercise exercise = ExerciseOfScheduleAddress(query);
    if (exercise.schedule) return exercise;
    exercise.assignments.clear();
    for (const auto& [key, text] : query) {
        if (const std::optional<Field> field = FieldByName(key)) exercise.assignments.emplace_back(*field, text);
    }
    return exercise;
}

}  // namespace tarvel::page
