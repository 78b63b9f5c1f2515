// Input sets for the tests: texts in memory, with a log of every read.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "model/input_set.h"

namespace tarvel::testing {

// The window's initial texts (Label_D "187,5") with some fields changed.
class Inputs : public TextInputSet {
public:
    Inputs(std::initializer_list<std::pair<Field, const char*>> changes = {}) {
        for (const auto& [field, text] : changes) SetText(field, text);
    }
};

// Records the field of every read, in order.
class RecordingInputs : public InputSet {
public:
    explicit RecordingInputs(const InputSet& texts) : texts_(texts) {}
    std::string Text(Field field) const override {
        reads.push_back(field);
        return texts_.Text(field);
    }
    // The fields in the order of their first read.
    std::vector<Field> FirstReads() const {
        std::vector<Field> first;
        for (Field field : reads) {
            bool seen = false;
            for (Field f : first) seen = seen || f == field;
            if (!seen) first.push_back(field);
        }
        return first;
    }
    mutable std::vector<Field> reads;

private:
    const InputSet& texts_;
};

}  // namespace tarvel::testing
