// Input sets for the tests: texts in memory, the order of the first reads
// as the errors show it, and the answer lines.
#pragma once

#include <initializer_list>
#include <iomanip>
#include <locale>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "model/error.h"
#include "model/input_set.h"
#include "model/number.h"

namespace tarvel::testing {

// The separators the tests work with.
inline const DecimalSeparator kComma = DecimalSeparator::Comma();
inline const DecimalSeparator kPoint = DecimalSeparator::Accept(".");

// A number as the report prints it, with the comma.
inline std::string Show(double value) { return FormatNumber(value, kComma); }

// A double written with 17 significant digits and the comma: read back, the
// same double.
inline std::string ExactText(double value) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << std::setprecision(17) << value;
    std::string digits = text.str();
    for (char& c : digits) c = c == '.' ? ',' : c;
    return digits;
}

// The window's initial texts (Label_D "187,5") with some fields changed.
class Inputs : public TextInputSet {
public:
    Inputs(std::initializer_list<std::pair<Field, const char*>> changes = {}) : TextInputSet(kComma) {
        for (const auto& [field, text] : changes) SetText(field, text);
    }
};

// The order in which an operation first reads the fields, as far as it can
// be seen from outside: with every text unreadable, each its own, the error
// quotes the first field read; made readable again (its initial text), the
// next failure quotes the next one, until the operation succeeds.
template <typename Operation>
std::vector<Field> FailureOrder(Operation operation) {
    Inputs inputs;
    for (Field field : kAllFields) inputs.SetText(field, "x" + std::string(FieldName(field)));
    std::vector<Field> order;
    for (std::size_t attempt = 0; attempt <= kAllFields.size(); ++attempt) {
        std::string message;
        try {
            operation(static_cast<const InputSet&>(inputs));
            return order;
        } catch (const Error& error) {
            message = error.Message();
        }
        bool found = false;
        for (Field field : kAllFields) {
            if (message == NotANumberMessage(inputs.Text(field))) {
                order.push_back(field);
                inputs.SetText(field, DefaultText(field, kComma));
                found = true;
            }
        }
        if (!found) {
            order.push_back(static_cast<Field>(-1));  // an error that quotes no field
            return order;
        }
    }
    return order;
}

// The four answer lines of the report for a zone ("2 зона") and the texts
// of y, R and t.
inline std::vector<std::string> AnswerLines(const std::string& zone, const std::string& y, const std::string& r,
                                            const std::string& t) {
    return {"q попадает в следующую зону - " + zone, "Необходимо заказывать " + y + " л. масла,",
            "когда уровень запаса понижается до " + r + " л.",
            "Таким образом, необходимо заказывать масло, через " + t + " суток"};
}

}  // namespace tarvel::testing
