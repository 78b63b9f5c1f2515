// The page's calls into the program: the window's state and every rule it
// runs, behind a few C functions that take and give UTF-8 (JSON where a
// call gives several things). No exception leaves a call: the page gets
// errors as messages, to show in its one error box.
#include <emscripten/emscripten.h>

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "chart/chart_scene.h"
#include "form/key_rules.h"
#include "form/layout.h"
#include "model/consumption.h"
#include "model/error.h"
#include "model/input_set.h"
#include "report/explain.h"
#include "report/report.h"

namespace tarvel {
namespace {

// --- JSON ---------------------------------------------------------------------

std::string Quoted(std::string_view text) {
    constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string QuotedOrNull(const std::optional<std::string>& text) { return text ? Quoted(*text) : "null"; }

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i != 0) text += '\n';
        text += lines[i];
    }
    return text;
}

std::string BoxJson(const Box& box) {
    return "{\"left\":" + std::to_string(box.left) + ",\"top\":" + std::to_string(box.top) +
           ",\"width\":" + std::to_string(box.width) + ",\"height\":" + std::to_string(box.height) + "}";
}

// --- The page's state -----------------------------------------------------------

struct Page {
    std::string separator = ",";
    TextInputSet inputs{","};
    std::string reply;  // the last call's answer, valid until the next call
};

Page& ThePage() {
    static Page page;
    return page;
}

const char* Reply(std::string text) {
    ThePage().reply = std::move(text);
    return ThePage().reply.c_str();
}

std::optional<Field> FieldOf(int index) {
    if (index < 0 || index >= static_cast<int>(kAllFields.size())) return std::nullopt;
    return kAllFields[static_cast<std::size_t>(index)];
}

// Runs one of the window's actions; its error becomes the message shown.
template <typename Action>
std::optional<std::string> Guarded(Action action) {
    try {
        action();
    } catch (const Error& error) {
        return DisplayedMessage(error.Message());
    } catch (const std::exception& error) {
        return DisplayedMessage(error.what());
    }
    return std::nullopt;
}

// The daily consumption rule as the change handler of `changed` runs it.
std::string RunChange(Field changed) {
    Page& page = ThePage();
    std::optional<std::string> labelD;
    const std::optional<std::string> error =
        Guarded([&] { labelD = UpdateDailyConsumption(page.inputs, changed, page.separator); });
    return "{\"Label_D\":" + QuotedOrNull(labelD) + ",\"error\":" + QuotedOrNull(error) + "}";
}

}  // namespace
}  // namespace tarvel

using namespace tarvel;

extern "C" {

// Starts the page: the regional separator (the browser language's, one
// character, else the comma), the fields' initial texts with the start-up
// run of the daily rule, and the controls' places and captions.
EMSCRIPTEN_KEEPALIVE const char* tarvel_start(const char* decimalSeparator) {
    Page& page = ThePage();
    // One character, as the desktop's regional settings give it; else the comma.
    const std::string separator = decimalSeparator ? decimalSeparator : "";
    const bool oneCharacter = separator == "," || SeparatorKey(separator) != u',';
    page.separator = oneCharacter ? separator : ",";
    page.inputs = TextInputSet(page.separator);
    const std::string startUp = RunChange(kStartUpChange);

    std::string json = "{\"separator\":" + Quoted(page.separator) + ",\"startUp\":" + startUp +
                       ",\"width\":" + std::to_string(kClientWidth) + ",\"height\":" + std::to_string(kClientHeight) +
                       ",\"labelSpacing\":" + std::to_string(kLabelSpacing) + ",\"fields\":[";
    for (std::size_t i = 0; i < kEditLayout.size(); ++i) {
        const EditLayout& layout = kEditLayout[i];
        if (i != 0) json += ',';
        json += "{\"id\":" + Quoted(FieldName(layout.field)) +
                ",\"index\":" + std::to_string(static_cast<int>(layout.field)) + ",\"box\":" + BoxJson(layout.box) +
                ",\"caption\":" + Quoted(layout.caption) + ",\"captionRoom\":" + std::to_string(CaptionRoom(layout)) +
                ",\"text\":" + Quoted(page.inputs.Text(layout.field)) +
                ",\"maxLength\":" + std::to_string(kMaxFieldLength) + "}";
    }
    std::vector<std::string> memo;
    for (std::string_view line : InitialMemoLines()) memo.emplace_back(line);
    json += "],\"Button_OK\":" + BoxJson(kButtonOkBox) + ",\"Memo1\":" + BoxJson(kMemoBox) +
            ",\"memo\":" + Quoted(Joined(memo)) + "}";
    return Reply(std::move(json));
}

// A field's text changed (typed, pasted, set by the page).
EMSCRIPTEN_KEEPALIVE void tarvel_set_text(int field, const char* text) {
    if (const auto which = FieldOf(field); which && text) ThePage().inputs.SetText(*which, text);
}

// The change handler of a field: the daily rule for the oil and cars fields.
EMSCRIPTEN_KEEPALIVE const char* tarvel_change(int field) {
    const auto which = FieldOf(field);
    if (!which || !RecomputesDailyConsumption(*which)) return Reply("{\"Label_D\":null,\"error\":null}");
    return Reply(RunChange(*which));
}

// What a key press does in a field: 0 it passes, 1 the field's rule drops
// it, 2 it runs OK. Modifiers: 1 Shift, 2 Control, 4 Alt, 8 Meta.
EMSCRIPTEN_KEEPALIVE int tarvel_key(int field, const char* key, const char* code, int modifiers) {
    const auto which = FieldOf(field);
    if (!which || !key || !code) return 0;
    const KeyPress press{
        key, code, (modifiers & 1) != 0, (modifiers & 2) != 0, (modifiers & 4) != 0, (modifiers & 8) != 0};
    return static_cast<int>(ActionOfKey(*which, press, SeparatorKey(ThePage().separator)));
}

// Of text typed without key presses, what passes the field's rule.
EMSCRIPTEN_KEEPALIVE const char* tarvel_keep_typed(int field, const char* text) {
    const auto which = FieldOf(field);
    if (!which || !text) return Reply("");
    return Reply(KeepTypedText(*which, text, SeparatorKey(ThePage().separator)));
}

// The OK action on the fields' texts: the text area's new text (the lines
// written before an error stay), the error's message, the working, and the
// chart as SVG or the reason there is none.
EMSCRIPTEN_KEEPALIVE const char* tarvel_ok() {
    Page& page = ThePage();
    LineList report;
    const std::optional<std::string> error = Guarded([&] { WriteReport(page.inputs, page.separator, report); });
    LineList working;
    Guarded([&] { WriteExplanation(page.inputs, page.separator, working); });
    if (!working.lines.empty() && working.lines.front().empty()) working.lines.erase(working.lines.begin());
    std::optional<std::string> chart, chartReason;
    chartReason = Guarded([&] { chart = ChartSvg(CostChart(page.inputs, page.separator).Scene(EstimatedTextWidth)); });
    return Reply("{\"memo\":" + Quoted(Joined(report.lines)) + ",\"error\":" + QuotedOrNull(error) +
                 ",\"explain\":" + Quoted(Joined(working.lines)) + ",\"chart\":" + QuotedOrNull(chart) +
                 ",\"chartReason\":" + QuotedOrNull(chartReason) + "}");
}

}  // extern "C"
