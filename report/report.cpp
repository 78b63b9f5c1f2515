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

void WriteReport(const InputSet& inputs, std::string_view separator, LineSink& sink, ReportAnswer* answer) {
    ReportAnswer unused;
    ReportAnswer& values = answer ? *answer : unused;
    const auto text = [&](Field field) { return inputs.Text(field); };
    sink.Clear();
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
    sink.Append("");
    sink.Append("ОТВЕТ");

    const PriceBreakModel model(inputs, std::string(separator));
    values.zone = model.ThresholdZone();
    sink.Append("q попадает в следующую зону - " + std::string(ZoneName(*values.zone)));
    values.orderQuantity = FormatNumber(model.OrderQuantity(), separator);
    sink.Append("Необходимо заказывать " + *values.orderQuantity + " л. масла,");
    values.reorderPoint = FormatNumber(model.ReorderPoint(), separator);
    sink.Append("когда уровень запаса понижается до " + *values.reorderPoint + " л.");
    values.interval = FormatNumber(model.OrderInterval(), separator);
    sink.Append("Таким образом, необходимо заказывать масло, через " + *values.interval + " суток");
}

}  // namespace tarvel
