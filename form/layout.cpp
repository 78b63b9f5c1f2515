/*
 * Supplies the text area's start-up lines and cuts field texts to the length limit, handing out
 * views instead of copies in both cases.
 */
#include "form/layout.h"

#include "model/utf8.h"

namespace tarvel {

namespace {

constexpr std::string_view kInitialMemoLines[] = {
    "Автомобильная мастерская специализируется на быстрой замене масла в ",
    "автомобилях. Мастерская покупает масло в большом количестве по 3 доллара ",
    "за литр.",
    "Цена может быть снижена до 2,50 долларов за литр при условии, что ",
    "мастерская покупает более 1000 литров.",
    "За день в мастерской обслуживается около 125 автомобилей, и на каждый из ",
    "них для замены требуется 1,25 л масла.",
    "Мастерская хранит на складе большие объёмы масла, что обходится в 0,02 ",
    "доллара в день за 1 литр.",
    "Стоимость размещения заказа на большой объём масла равна 20 долларов.",
    "Срок выполнения заказа - 2 дня. ",
    "Требуется определить оптимальную стратегию управления запасами.",
};

}  // namespace

std::span<const std::string_view> InitialMemoLines() { return kInitialMemoLines; }

// The result points into the caller's bytes, so it lives no longer than they do.
std::string_view CutToFieldLength(std::string_view text) {
    std::string_view rest = text;
    int units = 0;
    while (!rest.empty()) {
        std::string_view next = rest;
        // A character outside the basic plane counts as two units: after 32766 units it would make
        // 32768, so it is left out whole.
        units += PopCodePoint(next) >= 0x10000 ? 2 : 1;
        if (units > kMaxFieldLength) break;
        // Advances once the character is known to fit, so rest still begins with the one that did
        // not.
        rest = next;
    }
    return text.substr(0, text.size() - rest.size());
}

}  // namespace tarvel
