// Wires the schedule page to the program's rules in tarvel-schedule
// (WebAssembly): the window's texts and key rules, and any price schedule
// answered from them. Every rule, text and number comes from the core; this
// module moves texts between the page's controls and its calls.
import { costChart, errorBox, followKeyRules, loadCore, selfCheck, showCard, unitChoice } from "./page_parts.js";
import TarvelSchedule from "./tarvel-schedule.js";

const $ = (id) => document.getElementById(id);
const core = await loadCore(TarvelSchedule);

const showError = errorBox(() => $("Label_K"));

const decimal = new Intl.NumberFormat().formatToParts(1.5).find((part) => part.type === "decimal");
const form = new core.SchedulePage(decimal ? decimal.value : "");
const start = form.start();

// --- The texts the schedule takes from the window ----------------------------

const windowFields = start.fields.map((field) => $(field.id));
const labelD = $("Label_D");
const rate = $("Rate");
const tiers = $("Tiers");
// A row as the page came with it, to copy (before any note is put in it).
const rowTemplate = tiers.rows[0].cloneNode(true);

// A change's new D, and its rule's message where the field does not already
// say what it refuses.
function showChange(input, result) {
    if (result.labelD !== null) labelD.value = result.labelD;
    if (result.error !== null && (input.dataset.rule === undefined || refusedOf(input) === null)) {
        showError(result.error);
    }
}

// The page came with the start-up texts written with the comma: they take
// the separator the core took. A text typed before the script was there
// stays, and the core gets it as a change.
for (const [index, field] of start.fields.entries()) {
    const input = windowFields[index];
    if (input.value === input.defaultValue) {
        input.value = field.text;
    } else {
        showChange(input, form.setText(field.id, input.value));
    }
    input.addEventListener("input", () => showChange(input, form.setText(input.id, input.value)));
}
if (rate.value === rate.defaultValue) rate.value = start.rate;

// --- The key rules: each input follows the rule of the window's field named
// in its data-rule (the cars field's whole numbers, or a decimal), keeps what
// the rule refuses and says so, under it: marked invalid, the message tied
// to it and read out as it changes --------------------------------------------

// The field's message of its text; null where it takes it.
function refusedOf(input) {
    return form.refused(input.dataset.rule, input.value, input.dataset.check === "rate");
}

let notes = 0;
function sayRefused(input) {
    const message = refusedOf(input);
    let note = document.getElementById(input.dataset.note);
    if (!note) {
        note = document.createElement("p");
        note.className = "refused";
        note.id = `Refused${++notes}`;
        note.setAttribute("aria-live", "polite");
        input.after(note);
        input.dataset.note = note.id;
        input.setAttribute("aria-describedby", note.id);
    }
    if (note.textContent !== (message ?? "")) note.textContent = message ?? "";
    if (message === null) {
        input.removeAttribute("aria-invalid");
    } else {
        input.setAttribute("aria-invalid", "true");
    }
}

function followRules(input) {
    const rule = input.dataset.rule;
    followKeyRules(input, core.KeyAction, {
        key: (event) => form.key(rule, event.key || "", event.code || "", event.shiftKey, event.ctrlKey, event.altKey,
                                 event.metaKey),
        keepTyped: (text) => form.typed(rule, text),
        runOk: () => runOk(),
        keepRefused: true,
    });
    input.addEventListener("input", () => sayRefused(input));
    sayRefused(input);
}
for (const input of document.querySelectorAll("input[data-rule]")) followRules(input);

// --- The problem's unit and period: the captions speak them ------------------------

// The captions in the problem's words, as the core last gave them.
let captions;

// The garage's cars and oil a car make its D in litres a day: a problem in
// its own unit or period, or one whose D the address gave, has no such
// fields.
let demandGiven = false;

function showUnits(now) {
    captions = now;
    for (const id of ["LabeledEdit2", "CarsLabel", "LabeledEdit1", "OilLabel"]) {
        $(id).hidden = demandGiven || !captions.garage;
    }
    for (const [id, text] of [["DemandLabel", captions.demand], ["Label_hLabel", captions.holding],
                              ["RateLabel", captions.rate], ["HoldingChoice", captions.holdingChoice],
                              ["RateChoice", captions.rateChoice], ["IncrementalChoice", captions.incremental],
                              ["PricesLegend", captions.prices], ["FromHeading", captions.from],
                              ["ChartHeading", captions.chart], ["OrderCostLabel", captions.orderCost],
                              ["PriceHeading", captions.price]]) {
        $(id).textContent = text;
    }
    numberRows();
}
const units = unitChoice({ captions: core.SchedulePage.captions, startDays: core.SchedulePage.startDays,
                           show: showUnits });
units.refresh();

// The units as the page holds them, and the answer's decimals ("": all its digits).
function unitTexts() {
    return { ...units.texts(), digits: $("Digits").value };
}

// --- The holding cost and the discount ------------------------------------------

function showHolding() {
    const isRate = $("HoldingRate").checked;
    $("Label_h").hidden = isRate;
    $("Label_hLabel").hidden = isRate;
    rate.hidden = !isRate;
    $("RateLabel").hidden = !isRate;
}
for (const radio of document.querySelectorAll("input[name=holding]")) radio.addEventListener("change", showHolding);

// --- The tiers' table -------------------------------------------------------------

function tierRows() {
    return [...tiers.rows].map((row) => [...row.querySelectorAll("input")]);
}

// Each row's accessible names say its place.
function numberRows() {
    for (const [index, row] of [...tiers.rows].entries()) {
        const [from, price] = row.querySelectorAll("input");
        from.setAttribute("aria-label", `Ступень ${index + 1}: ${captions.from}`);
        price.setAttribute("aria-label", `Ступень ${index + 1}: ${captions.price}`);
        row.querySelector("button").setAttribute("aria-label", `Убрать ступень ${index + 1}`);
    }
}

function addRow(from = "", price = "") {
    const row = rowTemplate.cloneNode(true);
    const [fromInput, priceInput] = row.querySelectorAll("input");
    fromInput.value = from;
    priceInput.value = price;
    tiers.append(row);
    followRules(fromInput);
    followRules(priceInput);
    numberRows();
    return row;
}

function setTiers(list) {
    tiers.replaceChildren();
    for (const [from, price] of list) addRow(from, price);
    if (tiers.rows.length === 0) addRow("0", "");
}

tiers.addEventListener("click", (event) => {
    const button = event.target.closest("button.remove");
    if (!button) return;
    const row = button.closest("tr");
    const next = row.nextElementSibling || row.previousElementSibling;
    if (tiers.rows.length === 1) {
        for (const input of row.querySelectorAll("input")) input.value = "";
        row.querySelector("input").focus();
        return;
    }
    row.remove();
    numberRows();
    (next ? next.querySelector("button.remove") : $("AddTier")).focus();
});
$("AddTier").addEventListener("click", () => addRow().querySelector("input").focus());

// The tiers' table as [FROM, PRICE] texts, row by row.
function tierTexts() {
    return tierRows().map(([from, price]) => [from.value, price.value]);
}

// The first tiers start at the exercise's prices; written with the
// separator the core took.
setTiers(start.tiers.map((tier) => [tier.from, tier.price]));

// --- OK: the answer, the working as a table, the chart -------------------------

const chart = $("Chart");
const costs = costChart(chart, decimal ? decimal.value : "");


function cell(tag, text) {
    const element = document.createElement(tag);
    element.textContent = text;
    return element;
}

function showWorking(result) {
    const working = $("Working");
    working.classList.remove("empty");
    if (result.error !== null) {
        working.replaceChildren(cell("p", result.error));
        return;
    }
    // The core's table: its first column names the tier, the row's heading.
    const table = document.createElement("table");
    table.className = "working-table";
    table.append(cell("caption", "Ступени: выбранная отмечена ✓"));
    const head = table.createTHead().insertRow();
    for (const title of result.columns) {
        const th = cell("th", title);
        th.scope = "col";
        head.append(th);
    }
    const body = table.createTBody();
    for (const row of result.rows) {
        const tr = body.insertRow();
        if (row.chosen) tr.className = "chosen";
        row.cells.forEach((text, index) => {
            const th = index === 0;
            tr.append(cell(th ? "th" : "td", th && row.chosen ? `✓ ${text}` : text));
            if (th) tr.lastChild.scope = "row";
        });
    }
    const scroller = document.createElement("div");
    scroller.className = "table-scroll";
    scroller.tabIndex = 0;
    scroller.setAttribute("role", "region");
    scroller.setAttribute("aria-label", "Таблица ступеней");
    scroller.append(table);
    // The formulas first (and the holding converted into the demand's
    // period), the choice and the reorder point after the table (on a narrow
    // screen, the tiers as cards in its place).
    const before = [cell("p", result.formulas)];
    if (result.conversion !== "") before.push(cell("p", result.conversion));
    const after = cell("pre", result.conclusion);
    working.replaceChildren(...before, scroller, tierCards(result), after);
}

// The tiers as cards, for a screen too narrow for the table: each value
// labelled, the deciding ones first (where the EOQ lies, the candidate and
// its cost), the chosen tier marked.
const cardOrder = ["place", "candidates", "range", "price", "holding", "fixedCost", "economicQuantity"];
function tierCards(result) {
    const list = document.createElement("ol");
    list.className = "tier-cards";
    list.setAttribute("aria-label", "Ступени: выбранная отмечена ✓");
    for (const row of result.rows) {
        const item = document.createElement("li");
        if (row.chosen) item.className = "chosen";
        item.append(cell("h3", `${row.chosen ? "✓ " : ""}Ступень ${row.cells[0]}${row.chosen ? " — выбрана" : ""}`));
        const values = document.createElement("dl");
        for (const key of cardOrder) {
            const at = result.keys.indexOf(key);
            if (at < 0) continue;
            values.append(cell("dt", result.columns[at]), cell("dd", row.cells[at]));
        }
        item.append(values);
        list.append(item);
    }
    return list;
}

// The variant as the page's address gives it: D, K, L, h or rate, the
// discount, the tiers, the unit and period, the decimals.
function variantQuery() {
    return new URLSearchParams(form.address(tierTexts(), $("Incremental").checked, holdingRate(), unitTexts()));
}
const variantLink = $("VariantLink");
function showVariant() {
    const query = variantQuery();
    const address = new URL(location.href);
    address.search = query.toString();
    history.replaceState(null, "", address);
    variantLink.href = address.pathname + address.search;
    variantLink.parentElement.hidden = false;
}
variantLink.addEventListener("click", (event) => {
    if (!navigator.clipboard) return;
    event.preventDefault();
    navigator.clipboard.writeText(variantLink.href).then(
        () => { $("VariantCopied").textContent = "Ссылка скопирована."; },
        () => { $("VariantCopied").textContent = "Скопируйте ссылку из адресной строки."; });
});

// --- «Проверить себя»: the student's own steps ------------------------------------

// The exercise on screen as the address gives it; every change of the form
// (a field, a tier added or removed, the discount, the holding, the unit)
// judges the steps again.
const checking = selfCheck({
    open: $("CheckOpen"), list: $("CheckSteps"), said: $("CheckSaid"),
    address: () => [...variantQuery()],
    separator: decimal ? decimal.value : "",
});
for (const kind of ["input", "change", "click"]) {
    document.addEventListener(kind, (event) => {
        const inForm = !event.target.closest?.(".self-check") && (kind !== "click" || event.target.closest?.("button"));
        if (inForm) queueMicrotask(() => checking.refresh());
    });
}

// The holding rate's text, or null where h is a constant.
function holdingRate() {
    return $("HoldingRate").checked ? rate.value : null;
}

function runOk() {
    performance.mark("tarvel-schedule-ok-start");
    const result = form.ok(tierTexts(), $("Incremental").checked, holdingRate(), unitTexts());
    const lines = $("Lines");
    lines.classList.remove("empty");
    lines.textContent = result.error !== null ? "" : result.lines;
    $("Answer").textContent = result.error !== null ? result.error : result.answer;
    showWorking(result);
    // The chart as wide as its place, from the problem as the address gives it.
    if (result.chartReason !== null) {
        costs.none(result.chartReason);
    } else {
        costs.draw([...variantQuery()], chart.clientWidth || start.chartWidth);
    }
    performance.measure("tarvel-schedule-ok", "tarvel-schedule-ok-start");
    performance.clearMarks("tarvel-schedule-ok-start");
    showVariant();
    if (result.error !== null) showError(result.error);
}
$("ScheduleOK").addEventListener("click", runOk);

// --- Start-up: a variant in the page's address, OK left to the person ----------

// A card's own check (?v=7&s=42&d=a..., or an earlier card's
// ?check=7&seed=...): its exercise made again from the settings and its
// number, with the card's title and statement, «Проверить себя» shown,
// offline too.
const asked = new URLSearchParams(location.search);
const card = await checking.card([...asked], "schedule");

const startErrors = [];
const fromAddress = core.SchedulePage.readAddress(card ? card.pairs : [...asked]);
demandGiven = fromAddress.fields.some((field) => field.id === "Label_D");
for (const { id, text } of fromAddress.fields) {
    const pasted = form.setText(id, text);
    $(id).value = pasted.text;
    if (pasted.error !== null) startErrors.push(pasted.error);
}
if (fromAddress.tiers !== null) {
    if (fromAddress.rate !== null) {
        $("HoldingRate").checked = true;
        rate.value = fromAddress.rate;
    }
    $("Incremental").checked = fromAddress.incremental;
    units.set(fromAddress.units);
    $("Digits").value = fromAddress.digits ?? "";
    setTiers(fromAddress.tiers.map((tier) => [tier.from, tier.price]));
}
units.refresh();
showHolding();
if (card) showCard(card);
document.documentElement.dataset.ready = "true";
if (card || (asked.has("check") && !asked.get("check"))) checking.show();
if (startErrors.length > 0) requestAnimationFrame(() => showError(startErrors[0]));

if ("serviceWorker" in navigator) {
    navigator.serviceWorker.register("sw.js").catch(() => {});
}
