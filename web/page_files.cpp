// Writes the pages' start-up HTML and the window page's layout stylesheet
// at build time, from the window's core and its layout table, so that a
// page is whole before any script runs: every caption, every field's
// initial text (with the comma; the pages' scripts rewrite them where the
// browser's language has the point), Label_D as the start-up rule gives
// it, the text area's lines, and each control's place in the window; on
// the schedule page, the window's texts it takes, the exercise's prices as
// its first tiers and the holding rate's start-up text; on the EOQ page,
// the inputs' captions in the garage's words. Both pages' periods are the
// option table's.
//   page_files INDEX_TEMPLATE LAYOUT_TEMPLATE SCHEDULE_TEMPLATE EOQ_TEMPLATE INDEX_OUT LAYOUT_OUT SCHEDULE_OUT
//              EOQ_OUT
// Built with the page's own toolchain and run under node.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "chart/chart_svg.h"
#include "form/key_rules.h"
#include "form/layout.h"
#include "form/window_core.h"
#include "io/options.h"
#include "methods/eoq/eoq.h"
#include "methods/exercise_run.h"
#include "report/schedule_report.h"

namespace tarvel {
namespace {

std::string Escaped(std::string_view text) {
    std::string out;
    AppendEscapedMarkup(out, text);
    return out;
}

// The keyboard a phone shows for a field: HTML's inputmode for its kind.
std::string InputMode(FieldKind kind) {
    switch (kind) {
        case FieldKind::WholeNumber:
            return "numeric";
        case FieldKind::Decimal:
            return "decimal";
        case FieldKind::Derived:
            break;
    }
    return "none";
}

std::string FieldHtml(const WindowCore& window, const EditLayout& layout) {
    const std::string id(FieldName(layout.field));
    std::string html = "<label id=\"" + id + "Label\" for=\"" + id + "\">" + Escaped(layout.caption) + "</label>\n";
    html += "<input id=\"" + id + "\" type=\"text\" value=\"" + Escaped(window.Text(layout.field)) + "\" inputmode=\"" +
            InputMode(KindOf(layout.field)) + "\" maxlength=\"" + std::to_string(kMaxFieldLength) +
            "\" autocomplete=\"off\" spellcheck=\"false\"";
    if (KindOf(layout.field) == FieldKind::Derived) html += " disabled readonly";
    return html + ">\n";
}

const EditLayout& LayoutOf(tarvel::Field field) {
    for (const EditLayout& layout : kEditLayout) {
        if (layout.field == field) return layout;
    }
    return kEditLayout.front();
}

// The controls in the tab order (the page's order), after Label_D, which
// never takes the focus.
std::string Controls() {
    const WindowCore window(DecimalSeparator::Comma());
    std::string html = FieldHtml(window, LayoutOf(tarvel::Field::Label_D));
    for (const TabStop& stop : kTabOrder) {
        switch (stop.control) {
            case Control::ButtonOk:
                html += "<button id=\"Button_OK\" type=\"button\">OK</button>\n";
                break;
            case Control::Memo: {
                html += "<textarea id=\"Memo1\" aria-label=\"Задача и ответ\" spellcheck=\"false\">";
                const auto lines = InitialMemoLines();
                for (std::size_t i = 0; i < lines.size(); ++i) html += (i ? "\n" : "") + Escaped(lines[i]);
                html += "</textarea>\n";
                break;
            }
            case Control::Field:
                html += FieldHtml(window, LayoutOf(stop.field));
                break;
        }
    }
    return html;
}

std::string Px(int value) { return std::to_string(value) + "px"; }

std::string Place(const std::string& selector, const Box& box) {
    return selector + " { left: " + Px(box.left) + "; top: " + Px(box.top) + "; width: " + Px(box.width) +
           "; height: " + Px(box.height) + "; }\n";
}

// Each control's place in the window, and its caption's above it.
std::string Places() {
    std::string css;
    for (const EditLayout& layout : kEditLayout) {
        const std::string id(FieldName(layout.field));
        css += Place("#" + id, layout.box);
        css += "#" + id + "Label { left: " + Px(layout.box.left) + "; top: " + Px(layout.box.top - kLabelSpacing) +
               "; }\n";
    }
    css += Place("#Button_OK", kButtonOkBox);
    css += Place("#Memo1", kMemoBox);
    return css;
}

// In one column, the controls stand in the window's reading order: the
// fields as the window lays them out, each under its caption, then OK and
// the text area.
std::string ColumnOrder() {
    std::string css;
    int order = 0;
    for (const EditLayout& layout : kEditLayout) {
        const std::string id(FieldName(layout.field));
        css += "#" + id + "Label { order: " + std::to_string(++order) + "; }\n";
        css += "#" + id + " { order: " + std::to_string(++order) + "; }\n";
    }
    css += "#Button_OK { order: " + std::to_string(++order) + "; }\n";
    css += "#Memo1 { order: " + std::to_string(++order) + "; }\n";
    return css;
}

std::string Replaced(std::string text, std::string_view name, const std::string& value) {
    const std::string marker = "@" + std::string(name) + "@";
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size())) {
        text.replace(at, marker.size(), value);
    }
    return text;
}

// The periods' choices at @PERIOD_OPTIONS@ (a day's first) and
// @HOLDING_PERIOD_OPTIONS@ (the demand's at the start, or any of the same).
std::string PeriodOptions(const std::string& html) {
    std::string periods;
    for (const std::string_view period : OptionOf(Option::Period).choices) {
        periods += "<option value=\"" + Escaped(std::string(period)) + "\"" + (periods.empty() ? " selected" : "") +
                   ">" + Escaped(std::string(period)) + "</option>";
    }
    std::string holdingPeriods = "<option value=\"\" selected>как у спроса</option>";
    for (const std::string_view period : OptionOf(Option::HoldingPeriod).choices) {
        holdingPeriods +=
            "<option value=\"" + Escaped(std::string(period)) + "\">" + Escaped(std::string(period)) + "</option>";
    }
    return Replaced(Replaced(html, "PERIOD_OPTIONS", periods), "HOLDING_PERIOD_OPTIONS", holdingPeriods);
}

// The EOQ page: the periods, and each input's caption at its @CAPTION_SYMBOL@
// in the garage's words.
std::string EoqPage(std::string html) {
    for (const EoqCaption& caption : EoqCaptions({})) {
        html = Replaced(html, "CAPTION_" + std::string(caption.symbol), Escaped(caption.text));
    }
    return PeriodOptions(html);
}

// The schedule page: each field's start-up text at its @FIELD@, the tiers'
// at @TIER1_FROM@, @TIER1_PRICE@, ..., the rate's at @RATE@, the captions
// of the unit, the periods and the money at @CAPTION_...@, the periods at
// @PERIOD_OPTIONS@ and @HOLDING_PERIOD_OPTIONS@.
std::string SchedulePage(std::string html) {
    const WindowCore window(DecimalSeparator::Comma());
    for (Field field : kAllFields) html = Replaced(html, FieldName(field), Escaped(window.Text(field)));
    int tier = 0;
    for (const auto& [from, price] : StartTiers(window)) {
        const std::string name = "TIER" + std::to_string(++tier);
        html = Replaced(html, name + "_FROM", Escaped(from));
        html = Replaced(html, name + "_PRICE", Escaped(price));
    }
    // The captions that name the unit and the period, as the core writes the garage's.
    const ScheduleCaptions captions = CaptionsOf({});
    for (const auto& [name, text] : {std::pair{"DEMAND", &captions.demand},
                                     {"HOLDING", &captions.holding},
                                     {"RATE", &captions.rate},
                                     {"HOLDING_CHOICE", &captions.holdingChoice},
                                     {"RATE_CHOICE", &captions.rateChoice},
                                     {"INCREMENTAL", &captions.incremental},
                                     {"PRICES", &captions.prices},
                                     {"FROM", &captions.from},
                                     {"CHART", &captions.chart},
                                     {"ORDER_COST", &captions.orderCost},
                                     {"PRICE", &captions.price}}) {
        html = Replaced(html, std::string("CAPTION_") + name, Escaped(*text));
    }
    html = PeriodOptions(html);
    // The answer's decimals: a textbook's two at the start, or all its digits.
    std::string digits;
    for (int n = 0; n <= 4; ++n) {
        digits += "<option value=\"" + std::to_string(n) + "\"" + (n == 2 ? " selected" : "") + ">" +
                  std::to_string(n) + "</option>";
    }
    digits += "<option value=\"\">все</option>";
    html = Replaced(html, "DIGITS_OPTIONS", digits);
    return Replaced(html, "RATE", Escaped(StartHoldingRate(window.Separator())));
}

std::string Read(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) throw std::runtime_error(std::string("cannot read ") + path);
    return text.str();
}

void Write(const char* path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error(std::string("cannot write ") + path);
}

}  // namespace
}  // namespace tarvel

int main(int argc, char** argv) {
    using namespace tarvel;
    if (argc != 9) {
        std::cerr << "usage: page_files INDEX_TEMPLATE LAYOUT_TEMPLATE SCHEDULE_TEMPLATE EOQ_TEMPLATE INDEX_OUT "
                     "LAYOUT_OUT SCHEDULE_OUT EOQ_OUT\n";
        return 2;
    }
    try {
        Write(argv[5], Replaced(Read(argv[1]), "CONTROLS", Controls()));
        Write(argv[7], SchedulePage(Read(argv[3])));
        Write(argv[8], EoqPage(Read(argv[4])));
        // The window's frame: the client area and a border of one pixel each side;
        // the one-column form below the width of the window and the page's margins.
        std::string layout = Read(argv[2]);
        layout = Replaced(layout, "CLIENT_WIDTH", Px(kClientWidth));
        layout = Replaced(layout, "CLIENT_HEIGHT", Px(kClientHeight));
        layout = Replaced(layout, "WINDOW_WIDTH", Px(kClientWidth + 2));
        layout = Replaced(layout, "WINDOW_FORM_FROM", Px(kClientWidth + 2 + 2 * 16));
        layout = Replaced(layout, "PLACES", Places());
        layout = Replaced(layout, "COLUMN_ORDER", ColumnOrder());
        Write(argv[6], layout);
    } catch (const std::exception& error) {
        std::cerr << "page_files: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
