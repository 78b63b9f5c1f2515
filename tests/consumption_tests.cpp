// The daily consumption rule.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "model/consumption.h"
#include "model/error.h"
#include "test_inputs.h"

namespace tarvel {
namespace {

using testing::Inputs;
using F = Field;

// The rule after `changed` got `text`: the new Label_D, "(kept)", or the error.
std::string After(Inputs& inputs, Field changed, const char* text) {
    inputs.SetText(changed, text);
    try {
        const auto derived = DailyConsumption(inputs, changed, testing::kComma);
        return derived ? *derived : "(kept)";
    } catch (const Error& error) {
        return error.Message();
    }
}

TEST(DailyConsumption, FollowsTheTextAsItIsTyped) {
    const struct {
        const char* name;
        Field field;
        std::vector<std::pair<const char*, const char*>> steps;  // text, result
    } cases[] = {
        {"deleting the digits of 125", F::LabeledEdit2, {{"12", "15"}, {"1", "1,25"}, {"", "(kept)"}}},
        {"typing 150 into the emptied field",
         F::LabeledEdit2,
         {{"", "(kept)"}, {"1", "1,25"}, {"15", "18,75"}, {"150", "187,5"}}},
        {"typing 1,2, into the emptied oil field",
         F::LabeledEdit1,
         {{"", "(kept)"},
          {"1", "125"},
          {"1,", "125"},
          {"1,2", "150"},
          {"1,2,", "'1,2,' is not a valid floating point value"}}},
        {"a lone comma reads as 0", F::LabeledEdit1, {{",", "0"}}},
        {"2,50 litres per car", F::LabeledEdit1, {{"2,50", "312,5"}}},
        {"a long product keeps its extended digits", F::LabeledEdit1, {{"0,1", "12,5"}, {"1,1", "137,5"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Inputs inputs;
        for (const auto& [text, result] : c.steps) {
            SCOPED_TRACE(text);
            EXPECT_EQ(After(inputs, c.field, text), result);
        }
    }
}

TEST(DailyConsumption, OnlyTheChangedFieldIsTestedForEmptiness) {
    Inputs inputs;
    EXPECT_EQ(After(inputs, F::LabeledEdit1, ""), "(kept)");
    EXPECT_EQ(After(inputs, F::LabeledEdit2, "1"), "'' is not a valid floating point value");
}

TEST(DailyConsumption, ReadsOilPerCarFirst) {
    for (Field changed : {F::LabeledEdit1, F::LabeledEdit2}) {
        EXPECT_EQ(
            testing::FailureOrder([&](const InputSet& inputs) { DailyConsumption(inputs, changed, testing::kComma); }),
            (std::vector<Field>{F::LabeledEdit1, F::LabeledEdit2}));
    }
}

TEST(DailyConsumption, UpdatesLabelDOnlyWithANewText) {
    TextInputSet inputs(DecimalSeparator::Comma());
    inputs.SetText(F::LabeledEdit2, "150");
    EXPECT_EQ(UpdateDailyConsumption(inputs, F::LabeledEdit2, testing::kComma), std::optional<std::string>("187,5"));
    EXPECT_EQ(inputs.Text(F::Label_D), "187,5");
    inputs.SetText(F::LabeledEdit1, "");
    EXPECT_EQ(UpdateDailyConsumption(inputs, F::LabeledEdit1, testing::kComma),
              std::nullopt);  // an empty changed field
    EXPECT_EQ(inputs.Text(F::Label_D), "187,5");
    inputs.SetText(F::LabeledEdit1, "x");
    EXPECT_THROW(UpdateDailyConsumption(inputs, F::LabeledEdit1, testing::kComma), Error);
    EXPECT_EQ(inputs.Text(F::Label_D), "187,5");
}

}  // namespace
}  // namespace tarvel
