#include "report/report.h"

#include "model/number.h"
#include "model/price_break.h"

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

namespace {

// The statement's lines, with the field texts as typed.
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

std::optional<AnswerNumber> ZoneNumber(const Answer& answer, const DecimalSeparator& separator) {
    if (!answer.zone) return std::nullopt;
    const double zone = static_cast<int>(*answer.zone);
    return AnswerNumber{zone, FormatNumber(zone, separator)};
}

template <std::optional<AnswerNumber> Answer::*member>
std::optional<AnswerNumber> NumberOf(const Answer& answer, const DecimalSeparator&) {
    return answer.*member;
}

template <std::optional<AnswerNumber> ScheduleAnswer::*member>
std::optional<AnswerNumber> ScheduleNumberOf(const ScheduleAnswer& answer) {
    return answer.*member;
}

constexpr AnswerColumn kAnswerColumns[] = {
    {"zone", "zone", ZoneNumber, nullptr},
    {"order_quantity", "orderQuantity", NumberOf<&Answer::orderQuantity>,
     ScheduleNumberOf<&ScheduleAnswer::orderQuantity>},
    {"price", "price", nullptr, ScheduleNumberOf<&ScheduleAnswer::price>},
    {"tier", "tier", nullptr, ScheduleNumberOf<&ScheduleAnswer::tier>},
    {"daily_cost", "dailyCost", nullptr, ScheduleNumberOf<&ScheduleAnswer::dailyCost>},
    {"reorder_point", "reorderPoint", NumberOf<&Answer::reorderPoint>, ScheduleNumberOf<&ScheduleAnswer::reorderPoint>},
    {"interval", "interval", NumberOf<&Answer::interval>, nullptr},
    {"cycle", "cycle", nullptr, ScheduleNumberOf<&ScheduleAnswer::cycle>},
};

}  // namespace

std::span<const AnswerColumn> AnswerColumns() { return kAnswerColumns; }

void WriteReport(const InputSet& inputs, const DecimalSeparator& separator, LineSink& sink, Answer* answer) {
    Answer unused;
    Answer& values = answer ? *answer : unused;
    values = {};
    sink.Clear();
    WriteStatement(inputs, sink);
    sink.Append("");
    sink.Append("ОТВЕТ");

    // Each answer line into the sink and the answer's own list.
    const auto append = [&](std::string line) {
        sink.Append(line);
        values.lines.push_back(std::move(line));
    };
    const auto number = [&](double value) { return AnswerNumber{value, FormatNumber(value, separator)}; };
    const PriceBreakModel model(inputs, separator);
    values.zone = model.ThresholdZone();
    append("q попадает в следующую зону - " + std::string(ZoneName(*values.zone)));
    values.orderQuantity = number(model.OrderQuantity());
    append("Необходимо заказывать " + values.orderQuantity->text + " л. масла,");
    values.reorderPoint = number(model.ReorderPoint());
    append("когда уровень запаса понижается до " + values.reorderPoint->text + " л.");
    values.interval = number(model.OrderInterval());
    append("Таким образом, необходимо заказывать масло, через " + values.interval->text + " суток");
}

}  // namespace tarvel
