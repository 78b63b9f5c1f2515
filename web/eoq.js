// The EOQ page: moves the fields' texts to the program's method (tarvel-eoq)
// and its answer, working, chart and verdicts back, as plain text (the
// chart's SVG is the program's own). The problem, its unit and period
// with it, lives in the address.
import { loadCore, showChart, unitChoice } from "./page_base.js";
import TarvelEoq from "./tarvel-eoq.js";

const $ = (id) => document.getElementById(id);
const separator = new Intl.NumberFormat(navigator.language).format(1.5).includes(",") ? "," : ".";
const toggles = [["ByRate", "HoldingBox", "RateBox"], ["Shortage", null, "ShortageBox"], ["Production", null, "ProductionBox"]];
const fields = () => [...document.querySelectorAll("input[data-symbol]")];
const shown = (input) => !input.closest("[hidden]");

function showToggles() {
    for (const [box, off, on] of toggles) {
        $(on).hidden = !$(box).checked;
        if (off) $(off).hidden = $(box).checked;
    }
}

// The texts of the fields in view, by symbol.
function texts() {
    const given = {};
    for (const input of fields()) if (shown(input) && input.value.trim() !== "") given[input.dataset.symbol] = input.value;
    return given;
}

// The address: the fields' texts by the method's address keys, the units
// by the schedule page's (an address without them leaves the controls
// at their start-up: the garage's).
function readAddress(keys) {
    const query = new URLSearchParams(location.search);
    for (const input of fields()) {
        const text = query.get(keys[input.dataset.symbol]);
        if (text !== null) input.value = text;
    }
    const given = core.EoqPage.unitsOfAddress([...query]);
    if (Object.values(given).some((text) => text !== null)) units.set(given);
    $("ByRate").checked = query.has(keys.i) || query.has(keys.c);
    $("Shortage").checked = query.has(keys.p);
    $("Production").checked = query.has(keys.a);
    showToggles();
    return query.has(keys.D);
}

function writeAddress(keys, given) {
    const query = new URLSearchParams([...Object.entries(given).map(([symbol, text]) => [keys[symbol], text]),
                                       ...core.EoqPage.unitsAddress(units.texts())]);
    history.replaceState(null, "", `${location.pathname}?${query}`);
}

function clearRefusals() {
    for (const place of document.querySelectorAll(".refused")) place.textContent = "";
    for (const input of document.querySelectorAll("fieldset [aria-invalid]")) input.removeAttribute("aria-invalid");
}

function lines(place, list, tag) {
    place.replaceChildren(...list.map((line) => {
        const element = document.createElement(tag);
        element.textContent = line;
        return element;
    }));
}

function showSteps(steps) {
    const list = $("CheckSteps");
    const before = {};
    for (const input of list.querySelectorAll("input")) before[input.dataset.step] = input.value;
    list.replaceChildren(...steps.map((step, index) => {
        const item = document.createElement("li");
        const label = document.createElement("label");
        label.htmlFor = `Step_${index}`;
        label.textContent = `${step.symbol} — ${step.name}${step.unit ? `, ${step.unit}` : ""}`;
        const input = document.createElement("input");
        input.type = "text";
        input.id = `Step_${index}`;
        input.dataset.step = step.symbol;
        input.inputMode = "decimal";
        input.autocomplete = "off";
        input.spellcheck = false;
        input.value = before[step.symbol] || "";
        const verdict = document.createElement("p");
        verdict.className = "verdict";
        verdict.id = `Verdict_${index}`;
        input.setAttribute("aria-describedby", verdict.id);
        item.append(label, input, verdict);
        return item;
    }));
    $("CheckButton").disabled = steps.length === 0;
}

const core = await loadCore(TarvelEoq);
const eoq = new core.EoqPage(separator);
const keys = Object.fromEntries(eoq.inputs().map((input) => [input.symbol, input.key]));
// The inputs' captions speak the unit, the periods and the money chosen.
const units = unitChoice({
    captions: core.EoqPage.captions, startDays: core.EoqPage.startDays,
    show: (captions) => {
        for (const [symbol, text] of Object.entries(captions)) $(`Caption_${symbol}`).textContent = text;
    },
});

// The problem solved: its answer, working and charts shown, and its steps to
// check. A card's check (`card`, the card's number from its address) shows
// the steps alone and keeps the address: the answer is the student's to
// find, OK shows it.
function solve(card = null) {
    clearRefusals();
    const given = texts();
    const run = eoq.solve(given, units.texts());
    if (card === null) writeAddress(keys, given);
    if (run.error !== undefined) {
        // The input the refusal names, or the unit's control (its id).
        const input = run.field ? fields().find((f) => f.dataset.symbol === run.field && shown(f)) ?? $(run.field) : null;
        ($(input ? `Refused_${run.field}` : "Refused") ?? $("Refused")).textContent = run.error;
        if (input) {
            input.setAttribute("aria-invalid", "true");
            input.focus();
        }
        $("Answer").replaceChildren();
        $("Working").replaceChildren();
        ++drawn;
        $("Chart").replaceChildren();
        showSteps([]);
        return;
    }
    showSteps(run.steps);
    $("CheckSaid").textContent = "";
    if (card !== null) {
        lines($("Answer"), [`Карточка, вариант ${card}: запишите свои шаги в «Проверить себя» и нажмите «Проверить». ` +
                            "Ответ и решение покажет OK."], "p");
        $("Working").replaceChildren();
        ++drawn;
        $("Chart").replaceChildren();
        $("CheckTitle").scrollIntoView();
        $("CheckSteps").querySelector("input")?.focus({ preventScroll: true });
        return;
    }
    lines($("Answer"), run.answer, "p");
    lines($("Working"), run.working, "p");
    drawChart(given, units.texts());
}

// The chart, by its own module (tarvel-eoq-chart.js), loaded when first
// shown: as wide as its place, for the problem the page shows when it is
// drawn (an older one's, drawn late, is dropped); a load that failed
// (offline before the first visit) says so and is tried again next time.
let charts = null;
let drawn = 0;
function drawChart(given, unitTexts) {
    const place = $("Chart");
    const asked = ++drawn;
    place.replaceChildren();
    charts ??= import("./tarvel-eoq-chart.js")
        .then(({ default: factory }) => factory())
        .then((module) => new module.EoqCharts(separator))
        .catch((error) => { charts = null; throw error; });
    charts.then((module) => {
        if (asked === drawn) showChart(place, module.chart(given, unitTexts, place.clientWidth) || null, "");
    }).catch(() => {
        if (asked === drawn) showChart(place, null, "График не загрузился: нет связи. Нажмите OK ещё раз.");
    });
}

function check() {
    const written = {};
    for (const input of $("CheckSteps").querySelectorAll("input")) written[input.dataset.step] = input.value;
    const verdicts = eoq.check(texts(), units.texts(), written);
    if (!Array.isArray(verdicts)) {
        $("CheckSaid").textContent = verdicts.error;
        return;
    }
    const said = [];
    for (const [index, v] of verdicts.entries()) {
        const place = $(`Verdict_${index}`);
        if (!place) continue;
        const blank = v.verdict === "blank";
        place.textContent = blank ? "" : v.text + (v.verdict !== "right" && v.hint ? `; подсказка: ${v.hint}` : "");
        const right = v.verdict === "right" || v.verdict === "rightOnYours";
        place.className = blank ? "verdict" : `verdict ${right ? "right" : "wrong"}`;
        if (!blank) said.push(`${v.symbol}: ${v.text}`);
    }
    $("CheckSaid").textContent = said.join("; ");
}

for (const [box] of toggles) $(box).addEventListener("change", showToggles);
$("EoqForm").addEventListener("submit", (event) => {
    event.preventDefault();
    solve();
});
$("CheckButton").addEventListener("click", check);
$("CheckSteps").addEventListener("keydown", (event) => {
    if (event.key === "Enter" && event.target.tagName === "INPUT") {
        event.preventDefault();
        event.stopPropagation();
        check();
    }
});
if (readAddress(keys)) solve(new URLSearchParams(location.search).get("v"));
document.documentElement.dataset.ready = "true";

if ("serviceWorker" in navigator) {
    navigator.serviceWorker.register("sw.js").catch(() => {});
}
