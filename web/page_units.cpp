/*
 * Carries a problem's units between a page's JavaScript values and ProblemUnits. Incoming texts
 * become a UnitTexts, where an empty optional marks what the page left out, and ReadUnits fills
 * the units from it; UnitsView goes the other way. Nothing is kept between calls.
 */
#include "web/page_units.h"

#include "io/options.h"
#include "web/page_core.h"

namespace tarvel::page {

using emscripten::val;

namespace {

// The holding's period as its control holds it: "" is the demand's.
std::optional<std::string> HoldingPeriodText(const std::string& text) {
    return text.empty() ? std::nullopt : std::optional(text);
}

}  // namespace

UnitTexts UnitTextsFrom(const val& units) {
    const auto text = [&](const char* key) -> std::optional<std::string> {
        // A key the object lacks reads as undefined and counts as left out, like null;
        // as<std::string>() would fail on either.
        const val value = units[key];
        if (value.isNull() || value.isUndefined()) return std::nullopt;
        return value.as<std::string>();
    };
    const std::optional<std::string> holdingPeriod = text("holdingPeriod");
    // Null and "" both end as nullopt for the holding's period; in the other four, "" stays a text
    // for ReadUnits to judge.
    return {text("unit"), text("period"), text("days"),
            holdingPeriod ? HoldingPeriodText(*holdingPeriod) : std::nullopt, text("currency")};
}

ProblemUnits CaptionUnits(const std::string& unit, const std::string& period, const std::string& holdingPeriod,
                          const std::string& currency) {
    ProblemUnits units;
    // A fault ReadUnits returns is dropped, so a half-typed control still gives captions;
    // SchedulePage::Ok reports it instead.
    ReadUnits({unit, period, std::nullopt, HoldingPeriodText(holdingPeriod), currency}, units);
    return units;
}

int StartDays(const std::string& period) {
    ProblemUnits units;
    // With no days text given, daysPerPeriod follows from the period alone.
    ReadUnits({std::nullopt, period, std::nullopt}, units);
    return units.daysPerPeriod;
}

val UnitsView(const ProblemUnits& units) {
    const UnitTexts texts = UnitTextsOf(units);
    val view = val::object();
    view.set("unit", Nullable(texts.unit));
    view.set("period", Nullable(texts.period));
    view.set("days", Nullable(texts.days));
    view.set("holdingPeriod", Nullable(texts.holdingPeriod));
    view.set("currency", Nullable(texts.currency));
    return view;
}

std::string_view ControlOf(const UnitFault& fault) {
    switch (fault.at) {
        case Option::Period:
            return "Period";
        case Option::DaysPerPeriod:
            return "DaysPerPeriod";
        case Option::HoldingPeriod:
            return "HoldingPeriod";
        case Option::Currency:
            return "Currency";
        default:
            break;
    }
    // Faults at any option not listed above, the unit's included, end here.
    return "Unit";
}

}  // namespace tarvel::page
