// The price-break model: answers, failures and the order of field reads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/error.h"
#include "model/number.h"
#include "model/price_break.h"
#include "report/report.h"
#include "test_inputs.h"

namespace tarvel {
namespace {

using testing::ExactText;
using testing::Inputs;
using testing::kComma;
using testing::kPoint;
using testing::Show;
using F = Field;

TEST(PriceBreakModel, WorkedExample) {
    const Inputs inputs;  // D "187,5", h "0,02", K "20", L "2", c1 "3", c2 "2,5", q "1000"
    const PriceBreakModel model(inputs, kComma);

    EXPECT_EQ(model.EconomicQuantity(), 0x1.322fabf90ea67p+9);  // the double nearest sqrt(375000)
    EXPECT_EQ(Show(model.EconomicQuantity()), "612,372435695794");
    EXPECT_NEAR(model.CostAtEconomicQuantity(), 574.74744871, 1e-8);

    const ZoneLimitWorking q = model.ZoneLimitSteps();
    EXPECT_NEAR(q.b, -10599.7448713, 1e-7);
    EXPECT_EQ(q.c, 375000);
    EXPECT_NEAR(q.discriminant, 1.10854591e8, 1);
    EXPECT_NEAR(q.rootPlus, 10564.2477865, 1e-7);
    EXPECT_NEAR(q.rootMinus, 35.4970848, 1e-7);
    EXPECT_EQ(q.limit, q.rootPlus);
    EXPECT_EQ(model.ZoneLimit(), q.rootPlus);

    EXPECT_EQ(model.ThresholdZone(), Zone::Two);
    EXPECT_EQ(model.OrderQuantity(), 1000);
    EXPECT_EQ(model.ReorderPoint(), 375);
    EXPECT_EQ(model.OrderInterval(), 3);
}

struct AnswerCase {
    const char* name;
    Inputs inputs;
    Zone zone;
    const char* quantity;
    const char* reorderPoint;
    const char* interval;
};

TEST(PriceBreakModel, Answers) {
    const std::string ym = ExactText(std::sqrt(375000.0));
    const AnswerCase cases[] = {
        {"defaults", {}, Zone::Two, "1000", "375", "3"},
        {"zone 1", {{F::Label_q, "500"}}, Zone::One, "612,372435695794", "375", "1"},
        {"below Q", {{F::Label_q, "10564"}}, Zone::Two, "10564", "375", "54"},
        {"above Q", {{F::Label_q, "10565"}}, Zone::Three, "612,372435695794", "375", "1"},
        {"q = ym is zone 2", {{F::Label_q, ym.c_str()}}, Zone::Two, "612,372435695794", "375", "1"},
        {"q = 0", {{F::Label_q, "0"}}, Zone::One, "612,372435695794", "375", "1"},
        {"negative q", {{F::Label_q, "-5"}}, Zone::Three, "612,372435695794", "375", "1"},
        {"dearer discount", {{F::Label_c2, "4"}}, Zone::Three, "612,372435695794", "375", "1"},
        {"no discriminant, zone 1",
         {{F::Label_c2, "3,1"}, {F::Label_q, "500"}},
         Zone::One,
         "612,372435695794",
         "375",
         "1"},
        {"no lead time", {{F::Label_L, "0"}}, Zone::Two, "1000", "0", "5"},
        {"tie rounds down to even", {{F::Label_D, "100"}, {F::Label_q, "450"}}, Zone::Two, "450", "200", "2"},
        {"tie rounds up to even", {{F::Label_D, "100"}, {F::Label_q, "550"}}, Zone::Two, "550", "200", "4"},
        {"spaces and signs", {{F::Label_q, " +1000 "}, {F::Label_K, "2E1"}}, Zone::Two, "1000", "375", "3"},
        {"start-up D", {{F::Label_D, "156,25"}}, Zone::Two, "1000", "312,5", "4"},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PriceBreakModel model(c.inputs, kComma);
        EXPECT_EQ(model.ThresholdZone(), c.zone);
        EXPECT_EQ(Show(model.OrderQuantity()), c.quantity);
        EXPECT_EQ(Show(model.ReorderPoint()), c.reorderPoint);
        EXPECT_EQ(Show(model.OrderInterval()), c.interval);
    }
}

TEST(PriceBreakModel, OneRulePlacesTheThreshold) {
    const std::optional<double> noLimit;
    const struct {
        double q, ym;
        std::optional<double> limit;
        std::optional<Zone> zone;
    } cases[] = {
        {0, 600, noLimit, Zone::One},       // 0 <= q < ym, without Q
        {599, 600, 1000, Zone::One},        // Q is not looked at
        {-5, 600, noLimit, Zone::Three},    // a negative q
        {600, 600, noLimit, std::nullopt},  // q = ym needs Q
        {600, 600, 1000, Zone::Two},        // ym <= q < Q
        {999, 600, 1000, Zone::Two},        //
        {1000, 600, 1000, Zone::Three},     // q = Q
        {700, 600, 500, Zone::Three},       // Q below ym: no zone 2
        {-0.0, 0, noLimit, std::nullopt},   // -0 is not below ym = 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "q " << c.q << ", ym " << c.ym);
        EXPECT_EQ(ClassifyThreshold(c.q, c.ym, c.limit), c.zone);
    }
}

TEST(PriceBreakModel, ZonesRootAndPricePaid) {
    const struct {
        const char* name;
        Inputs inputs;
        bool limitIsRootPlus;
        bool hasZone2;
        std::size_t tierPaidForYm;  // an order of ym litres
        const char* costPaidForY;   // the daily cost paid for the quantity to order
    } cases[] = {
        {"worked example: Q above ym", {{F::Label_D, "187,5"}}, true, true, kFullPriceTier, "482,5"},
        {"dearer discount: both roots below ym, TCU1 at ym",
         {{F::Label_c2, "4"}},
         false,
         false,
         kFullPriceTier,
         "574,747448713916"},
        {"q below ym: ym at the discount", {{F::Label_q, "500"}}, true, true, kDiscountTier, "480,997448713916"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PriceBreakModel model(c.inputs, kComma);
        const ZoneLimitWorking working = model.ZoneLimitSteps();
        EXPECT_EQ(working.limitIsRootPlus, c.limitIsRootPlus);
        EXPECT_EQ(working.limit, c.limitIsRootPlus ? working.rootPlus : working.rootMinus);
        const Zones zones = model.ZoneLimits();
        EXPECT_EQ(zones.economicQuantity, model.EconomicQuantity());
        EXPECT_EQ(zones.limit, working.limit);
        EXPECT_EQ(zones.HasZone2(), c.hasZone2);
        EXPECT_EQ(zones.Zone2End(), c.hasZone2 ? zones.limit : zones.economicQuantity);
        EXPECT_EQ(model.DailyCostPaid(zones.economicQuantity).tier, c.tierPaidForYm);
        EXPECT_EQ(Show(model.DailyCostPaid(model.OrderQuantity()).cost), c.costPaidForY);
    }
    // The threshold itself is discounted.
    const PriceSchedule schedule{{{0, 3}, {1000, 2.5}}};
    EXPECT_EQ(schedule.TierOf(999.9), kFullPriceTier);
    EXPECT_EQ(schedule.TierOf(1000), kDiscountTier);
    EXPECT_EQ(schedule.TierOf(1000.1), kDiscountTier);
}

// The prices as a schedule: (0, c1) and (q, c2) as typed, whatever their
// order, read in the order the answer first needs them (q, c2, c1).
TEST(PriceBreakModel, ExposesItsPricesAsASchedule) {
    const struct {
        const char* name;
        Inputs inputs;
        double q;
        double c1, c2;
        std::size_t tierOfZero;  // where an order of 0 litres falls
    } cases[] = {
        {"the exercise", {}, 1000, 3, 2.5, kFullPriceTier},
        {"a dearer discount", {{F::Label_c2, "4"}}, 1000, 3, 4, kFullPriceTier},
        {"a negative threshold: every order is discounted", {{F::Label_q, "-5"}}, -5, 3, 2.5, kDiscountTier},
        {"a threshold of 0", {{F::Label_q, "0"}}, 0, 3, 2.5, kDiscountTier},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PriceSchedule schedule = PriceBreakModel(c.inputs, kComma).Schedule();
        ASSERT_EQ(schedule.tiers.size(), 2u);
        EXPECT_EQ(schedule.tiers[kFullPriceTier].from, 0);
        EXPECT_EQ(schedule.tiers[kFullPriceTier].price, Extended(c.c1));
        EXPECT_EQ(schedule.tiers[kDiscountTier].from, c.q);
        EXPECT_EQ(schedule.tiers[kDiscountTier].price, Extended(c.c2));
        EXPECT_EQ(schedule.TierOf(0), c.tierOfZero);
    }
    // A price as read, not rounded to double.
    const Extended price = PriceBreakModel(Inputs{{F::Label_c2, "2,4"}}, kComma).Schedule().tiers[kDiscountTier].price;
    EXPECT_EQ(price, ParseNumber("2,4", kComma));
    EXPECT_NE(price, Extended(2.4));

    using Fields = std::vector<Field>;
    EXPECT_EQ(testing::FailureOrder([](const InputSet& i) { PriceBreakModel(i, testing::kComma).Schedule(); }),
              (Fields{F::Label_q, F::Label_c2, F::Label_c1}));
    // The tier paid reads the threshold alone; a tier's price, that price alone.
    EXPECT_EQ(testing::FailureOrder([](const InputSet& i) { PriceBreakModel(i, testing::kComma).TierPaid(5); }),
              (Fields{F::Label_q}));
    EXPECT_EQ(
        testing::FailureOrder([](const InputSet& i) { PriceBreakModel(i, testing::kComma).TierPrice(kDiscountTier); }),
        (Fields{F::Label_c2}));
}

TEST(PriceBreakModel, DearerDiscountTakesTheLowerRoot) {
    const Inputs inputs{{F::Label_c2, "4"}};
    const ZoneLimitWorking q = PriceBreakModel(inputs, kComma).ZoneLimitSteps();
    EXPECT_NEAR(q.rootPlus, -21.4, 0.05);
    EXPECT_EQ(q.limit, q.rootMinus);
    EXPECT_NEAR(q.limit, -17503.83, 0.01);
}

std::string Failure(const InputSet& inputs, std::string (*operation)(const PriceBreakModel&)) {
    try {
        operation(PriceBreakModel(inputs, kComma));
    } catch (const Error& error) {
        return error.Message();
    }
    return "(no error)";
}

std::string ZoneOf(const PriceBreakModel& m) { return FormatNumber(static_cast<int>(m.ThresholdZone()), ","); }
std::string Interval(const PriceBreakModel& m) { return Show(m.OrderInterval()); }
std::string Quantity(const PriceBreakModel& m) { return Show(m.OrderQuantity()); }

TEST(PriceBreakModel, Failures) {
    const struct {
        const char* name;
        Inputs inputs;
        std::string (*operation)(const PriceBreakModel&);
        const char* message;
    } cases[] = {
        {"no holding cost", {{F::Label_h, "0"}}, ZoneOf, "Floating point division by zero"},
        {"no holding cost, no ordering cost",
         {{F::Label_h, "0"}, {F::Label_K, "0"}},
         ZoneOf,
         "Invalid floating point operation"},
        {"negative holding cost", {{F::Label_h, "-0,02"}}, ZoneOf, "Invalid floating point operation"},
        {"no ordering cost: ym = 0, TCU1 divides 0 by 0",
         {{F::Label_K, "0"}},
         ZoneOf,
         "Invalid floating point operation"},
        {"no demand", {{F::Label_D, "0"}}, ZoneOf, "Invalid floating point operation"},
        {"no demand, negative q: (y - R)/D is 0/0",
         {{F::Label_D, "0"}, {F::Label_q, "-5"}},
         Interval,
         "Invalid floating point operation"},
        {"negative discriminant", {{F::Label_c2, "3,1"}}, ZoneOf, "Invalid floating point operation"},
        {"q too large for a double", {{F::Label_q, "1E400"}}, ZoneOf, "Floating point overflow"},
        {"2K overflows", {{F::Label_K, "1E4932"}}, ZoneOf, "Floating point overflow"},
        {"ym too large for a double",
         {{F::Label_K, "1E400"}, {F::Label_D, "1E300"}},
         ZoneOf,
         "Floating point overflow"},
        {"interval beyond 64 bits", {{F::Label_L, "-1E30"}}, Interval, "Invalid floating point operation"},
        {"unreadable q", {{F::Label_q, "1,2,3"}}, Quantity, "'1,2,3' is not a valid floating point value"},
        {"empty D", {{F::Label_D, ""}}, Quantity, "'' is not a valid floating point value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Failure(c.inputs, c.operation), c.message);
    }
}

TEST(PriceBreakModel, ReadsFieldsInTheWrittenOrder) {
    using testing::FailureOrder;
    using Fields = std::vector<Field>;
    const auto model = [](const InputSet& inputs) { return PriceBreakModel(inputs, kComma); };
    EXPECT_EQ(FailureOrder([&](const InputSet& i) { model(i).EconomicQuantity(); }),
              (Fields{F::Label_K, F::Label_D, F::Label_h}));
    EXPECT_EQ(FailureOrder([&](const InputSet& i) { model(i).CostAtEconomicQuantity(); }),
              (Fields{F::Label_c1, F::Label_D, F::Label_K, F::Label_h}));
    EXPECT_EQ(FailureOrder([&](const InputSet& i) { model(i).ZoneLimit(); }),
              (Fields{F::Label_c2, F::Label_D, F::Label_c1, F::Label_K, F::Label_h}));
    EXPECT_EQ(FailureOrder([&](const InputSet& i) { model(i).ReorderPoint(); }), (Fields{F::Label_D, F::Label_L}));
    // The whole answer: q, K, D, h, then c2 and c1 (q is at least ym), then L.
    EXPECT_EQ(FailureOrder([&](const InputSet& i) {
                  const PriceBreakModel m = model(i);
                  m.ThresholdZone();
                  m.OrderQuantity();
                  m.ReorderPoint();
                  m.OrderInterval();
              }),
              (Fields{F::Label_q, F::Label_K, F::Label_D, F::Label_h, F::Label_c2, F::Label_c1, F::Label_L}));
}

TEST(PriceBreakModel, FieldsNeverReadCannotFail) {
    const Inputs inputs{{F::Label_q, "500"}, {F::Label_c1, "три"}, {F::Label_c2, ""}};
    const PriceBreakModel model(inputs, kComma);
    EXPECT_EQ(model.ThresholdZone(), Zone::One);
    EXPECT_EQ(model.OrderInterval(), 1);

    // With q at or above ym the same texts fail, at c2 before c1.
    const Inputs above{{F::Label_c1, "три"}, {F::Label_c2, "x"}};
    EXPECT_EQ(Failure(above, ZoneOf), "'x' is not a valid floating point value");
}

TEST(PriceBreakModel, TheFirstUnreadableFieldInReadingOrderIsReported) {
    const Inputs inputs{{F::Label_L, "l"}, {F::Label_h, "h"}, {F::Label_K, "k"}, {F::Label_q, "q"}};
    EXPECT_EQ(Failure(inputs, ZoneOf), "'q' is not a valid floating point value");
    const Inputs laterFields{{F::Label_L, "l"}, {F::Label_h, "h"}, {F::Label_K, "k"}};
    EXPECT_EQ(Failure(laterFields, ZoneOf), "'k' is not a valid floating point value");
}

}  // namespace
}  // namespace tarvel

namespace tarvel {
namespace {

using testing::Inputs;

// Where an error arises: the field whose text could not be read, or the
// quantity whose computation failed, the innermost one.
TEST(PriceBreakModel, ErrorsSayWhereTheyArose) {
    const struct {
        Inputs inputs;
        const char* where;
    } cases[] = {
        {{{Field::Label_h, "0"}}, "ym"},        {{{Field::Label_K, "0"}}, "TCU1"},
        {{{Field::Label_c2, "3,1"}}, "Q"},      {{{Field::Label_q, "1E400"}}, "Label_q"},
        {{{Field::Label_L, "2,,"}}, "Label_L"}, {{{Field::Label_L, "-1E30"}}, "t"},
        {{{Field::Label_L, "1E307"}}, "R"},     {{{Field::Label_D, ""}}, "Label_D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        std::string where = "(none)";
        try {
            LineList sink;
            WriteReport(c.inputs, testing::kComma, sink);
        } catch (const Error& error) {
            where = error.Where();
        }
        EXPECT_EQ(where, c.where);
    }
}

// One model asked again after a text changed: the new text is read and the
// quantities computed anew, as a model made on the new texts gives them,
// its error where the new text is not a number.
TEST(PriceBreakModel, ReadsAChangedTextAnew) {
    struct Case {
        Field field;
        const char* text;
    };
    for (const Case& c : {Case{F::Label_K, "40"}, Case{F::Label_D, "100"}, Case{F::Label_h, "0,5"},
                          Case{F::Label_c2, "2,9"}, Case{F::Label_q, "20"}, Case{F::Label_h, "x"}}) {
        SCOPED_TRACE(c.text);
        Inputs inputs;
        const PriceBreakModel model(inputs, kComma);
        const auto answers = [](const PriceBreakModel& m) {
            std::string all;
            const std::optional<std::string> error = RaisedMessage([&] {
                all += Show(m.EconomicQuantity()) + " " + Show(m.CostAtEconomicQuantity()) + " " + Show(m.ZoneLimit()) +
                       " " + Show(m.OrderQuantity()) + " " + Show(m.OrderInterval());
            });
            return all + error.value_or("");
        };
        const std::string before = answers(model);
        inputs.SetText(c.field, c.text);
        const std::string after = answers(model);
        EXPECT_NE(after, before);
        EXPECT_EQ(after, answers(PriceBreakModel(inputs, kComma)));
    }
}

// The model on texts read once gives every operation's number and error as
// the model on the texts does, a text that is not a number among them.
TEST(PriceBreakModel, TextsReadOnceReadAsTheTexts) {
    for (const Inputs& inputs : {Inputs{}, Inputs{{F::Label_h, "x"}}, Inputs{{F::Label_q, "1e400"}},
                                 Inputs{{F::Label_c2, "3"}, {F::Label_K, "y"}}, Inputs{{F::Label_L, ""}}}) {
        const ReadFields fields(inputs, kComma);
        const PriceBreakModel onTexts(inputs, kComma), once(fields);
        const auto both = [&](auto operation) {
            std::string texts, read;
            const std::optional<Fault> a = RaisedFault([&] { texts = Show(operation(onTexts)); });
            const std::optional<Fault> b = RaisedFault([&] { read = Show(operation(once)); });
            EXPECT_EQ(texts, read);
            EXPECT_EQ(a, b);
        };
        both([](const PriceBreakModel& m) { return m.EconomicQuantity(); });
        both([](const PriceBreakModel& m) { return m.CostAtEconomicQuantity(); });
        both([](const PriceBreakModel& m) { return m.ZoneLimit(); });
        both([](const PriceBreakModel& m) { return static_cast<double>(static_cast<int>(m.ThresholdZone())); });
        both([](const PriceBreakModel& m) { return m.OrderQuantity(); });
        both([](const PriceBreakModel& m) { return m.ReorderPoint(); });
        both([](const PriceBreakModel& m) { return m.OrderInterval(); });
        both([](const PriceBreakModel& m) { return m.DailyCostPaid(700).cost; });
    }
}

}  // namespace
}  // namespace tarvel
