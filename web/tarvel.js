// Wires the page to the program's rules in tarvel-core (WebAssembly): every
// rule, text and number comes from there; this module only moves texts
// between the page's controls and those calls.
import { costChart, errorBox, followKeyRules, loadCore, selfCheck, showCard } from "./page_parts.js";
import TarvelCore from "./tarvel-core.js";

const $ = (id) => document.getElementById(id);
const core = await loadCore(TarvelCore);

// --- The one error display ------------------------------------------------------

const showError = errorBox(() => $("Label_h"));

// --- The window ---------------------------------------------------------------

// The decimal separator of the browser's language; the core decides which
// it takes. The window lives as long as the page.
const decimal = new Intl.NumberFormat().formatToParts(1.5).find((part) => part.type === "decimal");
const form = new core.Window(decimal ? decimal.value : "");
const page = form.start();

const client = $("Form1");
const labelD = $("Label_D");

// The page came with the start-up texts written with the comma: they take
// the separator of the browser's language. A field typed in before the
// script was there keeps its text, which the core gets as a change.
const fields = new Map();  // element -> the field's description
for (const field of page.fields) {
    const input = $(field.id);
    fields.set(input, field);
    if (input.value === input.defaultValue) {
        input.value = field.text;
    } else {
        showChange(form.setText(field.id, input.value));
    }
}

// The desktop form's font: the core's caption size for the font at hand, so
// that each caption ends before the next control.
async function fitFont() {
    const family = getComputedStyle(client).fontFamily;
    await document.fonts.load(`12px ${family}`).catch(() => {});
    const context = document.createElement("canvas").getContext("2d");
    const fits = (size) => {
        context.font = `${size}px ${family}`;
        return page.fields.every((field) => context.measureText(field.caption).width <= field.captionRoom);
    };
    client.style.setProperty("--font-px", String(core.Window.captionSize(fits)));
}
await fitFont();

// A field's text changed: the core gets it, and runs the field's change rule.
function changed(input) {
    showChange(form.setText(input.id, input.value));
}
function showChange(result) {
    if (result.labelD !== null) labelD.value = result.labelD;
    if (result.error !== null) showError(result.error);
}

// --- OK: the report in the text area, the working and the chart ---------------

const explain = $("Explain");
const chart = $("Chart");
const costs = costChart(chart, decimal ? decimal.value : "");

// Each OK leaves its time in the page's performance timeline (the
// benchmark reads it there); the timeline keeps the last thousand or so.
let okCount = 0;

// The variant on screen as the page's address: the fields that differ from
// the start-up texts, so that copying the address shares it.
function changedPairs() {
    return form.changedFields().map((field) => [field.id, field.text]);
}
const variantLink = $("VariantLink");
function showVariant() {
    const query = new URLSearchParams(changedPairs());
    const address = location.pathname + (query.size ? `?${query}` : "");
    history.replaceState(null, "", address);
    variantLink.href = address;
    variantLink.parentElement.hidden = false;
}
variantLink.addEventListener("click", (event) => {
    if (!navigator.clipboard) return;  // the link itself still opens the variant
    event.preventDefault();
    navigator.clipboard.writeText(variantLink.href).then(
        () => { $("VariantCopied").textContent = "Ссылка скопирована."; },
        () => { $("VariantCopied").textContent = "Скопируйте ссылку из адресной строки."; });
});

function runOk() {
    if (++okCount % 1000 === 0) performance.clearMeasures();
    performance.mark("tarvel-ok-start");
    const result = form.ok();
    performance.measure("tarvel-ok-core", "tarvel-ok-start");
    $("Memo1").value = result.memo;
    // Read out: the answer's lines, or the error.
    $("Answer").textContent = result.error !== null ? result.error : result.answer;
    explain.classList.remove("empty");
    explain.textContent = result.explain;
    // The chart as wide as its place, with texts of their own size.
    costs.draw(changedPairs(), chart.clientWidth || page.chartWidth);
    performance.measure("tarvel-ok", "tarvel-ok-start");
    performance.clearMarks("tarvel-ok-start");
    showVariant();
    if (result.error !== null) showError(result.error);
}

$("Button_OK").addEventListener("click", runOk);

// --- The fields' key rules --------------------------------------------------------

for (const input of fields.keys()) {
    if (input === labelD) continue;
    followKeyRules(input, core.KeyAction, {
        key: (event) => form.key(input.id, event.key || "", event.code || "", event.shiftKey, event.ctrlKey,
                                 event.altKey, event.metaKey),
        keepTyped: (text) => form.keepTyped(input.id, text),
        runOk,
    });
}
// Every change of a field's text reaches the core (Label_D's too, where a
// script sets it), which runs the field's change rule; the steps checked
// are judged again on the exercise changed.
for (const input of fields.keys()) input.addEventListener("input", () => { changed(input); checking.refresh(); });

// --- «Проверить себя»: the student's own steps ------------------------------------

const checking = selfCheck({
    open: $("CheckOpen"), list: $("CheckSteps"), said: $("CheckSaid"),
    address: changedPairs,
    separator: decimal ? decimal.value : "",
});

// --- Start-up -----------------------------------------------------------------------

// A card's own check (?v=7&s=42, or an earlier card's ?check=7&seed=...):
// its exercise made again from the settings and its number, with the
// card's title and statement, «Проверить себя» shown, offline too.
const asked = new URLSearchParams(location.search);
const card = await checking.card([...asked], "window");

// A variant in the page's address (?Label_q=500&...), or the card's: each
// known field's text pasted in order, as in the window; OK waits for the person.
const startErrors = page.startUp.error !== null ? [page.startUp.error] : [];
for (const [name, value] of card ? card.pairs : asked) {
    const pasted = form.paste(name, value);
    if (!pasted.known) continue;
    $(name).value = pasted.text;
    if (pasted.labelD !== null) labelD.value = pasted.labelD;
    if (pasted.error !== null) startErrors.push(pasted.error);
}
if (card) {
    showCard(card);
    $("Memo1").value = card.statement.join("\n");
}
$("Label_h").focus();
document.documentElement.dataset.ready = "true";
if (card || (asked.has("check") && !asked.get("check"))) checking.show();
// An error of the start-up rule, or of the address's texts, shows once the
// page is there (the first; the box shows one message).
if (startErrors.length > 0) requestAnimationFrame(() => showError(startErrors[0]));

if ("serviceWorker" in navigator) {
    navigator.serviceWorker.register("sw.js").catch(() => {});
}
