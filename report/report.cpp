#include "report/report.h"

#include "model/number.h"
#include "model/price_break.h"
#include "report/russian.h"

namespace tarvel {

std::string_view ZoneName(Zone zone) {
    switch (zone) {
        case Zone::One:
            return "1 зона";
        case Zone::Two:
            return "2 зона";
        case Zone::Three:
            break;
    }
    return "3 зона";
}

void WriteStatement(const InputSet& inputs, LineSink& sink) {
    const auto text = [&](Field field) { return inputs.Text(field); };
    sink.Append("Автомобильная мастерская специализируется на быстрой замене масла в автомобилях.");
    sink.Append("Мастерская покупает масло в большом количестве по " + text(Field::Label_c1) + " доллара за литр.");
    sink.Append("Цена может быть снижена до " + text(Field::Label_c2) +
                " долларов за литр при условии, что мастерская покупает более " + text(Field::Label_q) + " литров.");
    sink.Append("За день в мастерской обслуживается около " + text(Field::LabeledEdit2) +
                " автомобилей, и на каждый из них для замены требуется " + text(Field::LabeledEdit1) + " л масла.");
    sink.Append("Мастерская хранит на складе большие объёмы масла, что обходится в " + text(Field::Label_h) +
                " доллара в день за 1 литр.");
    sink.Append("Стоимость размещения заказа на большой объём масла равна " + text(Field::Label_K) + " долларов.");
    sink.Append("Срок выполнения заказа - " + text(Field::Label_L) + " дня.");
    sink.Append("Требуется определить оптимальную стратегию управления запасами.");
}

std::vector<std::string> CardStatement(const InputSet& inputs) {
    const auto text = [&](Field field) { return inputs.Text(field); };
    // The cases the sentences put the nouns in.
    constexpr NounForms kPoDollars{"доллару", "доллара", "долларов", "доллара"};               // по N
    constexpr NounForms kUpToDollars{"доллара", "долларов", "долларов", "доллара"};            // до N
    constexpr NounForms kMoreLitres{"литра", "литров", "литров", "литра"};                     // более N
    constexpr NounForms kAboutCars{"автомобиля", "автомобилей", "автомобилей", "автомобиля"};  // около N
    constexpr NounForms kCostsDollars{"доллар", "доллара", "долларов", "доллара"};  // обходится в N
    constexpr NounForms kDollars{"доллар", "доллара", "долларов", "доллара"};       // N
    constexpr NounForms kDays{"день", "дня", "дней", "дня"};                        // N
    const std::string nb(kNoBreak);
    return {
        "Автомобильная мастерская специализируется на быстрой замене масла в автомобилях.",
        "Мастерская покупает масло в большом количестве по " + Counted(text(Field::Label_c1), kPoDollars) + " за литр.",
        "Цена может быть снижена до " + Counted(text(Field::Label_c2), kUpToDollars) +
            " за литр при условии, что мастерская покупает более " + Counted(text(Field::Label_q), kMoreLitres) + ".",
        "За день в мастерской обслуживается около " + Counted(text(Field::LabeledEdit2), kAboutCars) +
            ", и на каждый из них для замены требуется " + text(Field::LabeledEdit1) + nb + "л масла.",
        "Мастерская хранит на складе большие объёмы масла, что обходится в " +
            Counted(text(Field::Label_h), kCostsDollars) + " в день за" + nb + "1" + nb + "литр.",
        "Стоимость размещения заказа на большой объём масла" + std::string(kDash) +
            Counted(text(Field::Label_K), kDollars) + ".",
        "Срок выполнения заказа" + std::string(kDash) + Counted(text(Field::Label_L), kDays) + ".",
        "Требуется определить оптимальную стратегию управления запасами.",
    };
}

namespace {

constexpr AnswerColumn kAnswerColumns[] = {
    {"zone", "zone", &Answer::zone, true, false},
    {"order_quantity", "orderQuantity", &Answer::orderQuantity, true, true},
    {"price", "price", &Answer::price, false, true},
    {"tier", "tier", &Answer::tier, false, true},
    {"daily_cost", "dailyCost", &Answer::dailyCost, false, true},
    {"reorder_point", "reorderPoint", &Answer::reorderPoint, true, true},
    {"interval", "interval", &Answer::interval, true, false},
    {"cycle", "cycle", &Answer::cycle, false, true},
    {"cycle_days", "cycleDays", &Answer::cycleDays, false, false, true},
};

}  // namespace

std::span<const AnswerColumn> AnswerColumns() { return kAnswerColumns; }

std::string Joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i != 0) text += separator;
        text += parts[i];
    }
    return text;
}

std::string JsonNumberText(const AnswerNumber& number) { return FormatNumber(number.value, "."); }

void WriteAnswerHeading(LineSink& sink) {
    sink.Append("");
    sink.Append("ОТВЕТ");
}

void WriteReport(const InputSet& inputs, const DecimalSeparator& separator, LineSink& sink, Answer* answer) {
    WriteReport(inputs, PriceBreakModel(inputs, separator), separator, sink, answer);
}

void WriteReport(const InputSet& inputs, const PriceBreakModel& model, const DecimalSeparator& separator,
                 LineSink& sink, Answer* answer) {
    Answer unused;
    Answer& values = answer ? *answer : unused;
    values = {};
    sink.Clear();
    WriteStatement(inputs, sink);
    WriteAnswerHeading(sink);
    WriteAnswer(model, separator, &sink, values);
}

void WriteAnswer(const PriceBreakModel& model, const DecimalSeparator& separator, LineSink* sink, Answer& answer) {
    // Each answer line into the sink and the answer's own list (none built without a sink).
    const auto append = [&](std::string_view before, const std::string& text, std::string_view after) {
        if (!sink) return;
        std::string line;
        line.reserve(before.size() + text.size() + after.size());
        line.append(before).append(text).append(after);
        sink->Append(line);
        answer.lines.push_back(std::move(line));
    };
    const auto number = [&](double value) { return AnswerNumber{value, FormatNumber(value, separator)}; };
    const Zone zone = model.ThresholdZone();
    answer.zone = number(static_cast<int>(zone));
    append("q попадает в следующую зону - ", std::string(ZoneName(zone)), "");
    answer.orderQuantity = number(model.OrderQuantity());
    append("Необходимо заказывать ", answer.orderQuantity->text, " л. масла,");
    answer.reorderPoint = number(model.ReorderPoint());
    append("когда уровень запаса понижается до ", answer.reorderPoint->text, " л.");
    answer.interval = number(model.OrderInterval());
    append("Таким образом, необходимо заказывать масло, через ", answer.interval->text, " суток");
}

}  // namespace tarvel
