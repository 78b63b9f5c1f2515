// Wires the page to the program's rules in tarvel-core (WebAssembly): every
// rule, text and number comes from there; this module only moves texts
// between the page's controls and those calls.
import TarvelCore from "./tarvel-core.js";

const $ = (id) => document.getElementById(id);

// Without the core (a browser without WebAssembly's exceptions), say so
// rather than show a window that does nothing.
const core = await TarvelCore().catch((error) => {
    const notice = document.createElement("p");
    notice.className = "notice";
    notice.textContent = "Этот браузер не может запустить расчёт (нужна поддержка WebAssembly). " +
        "Откройте страницу в свежей версии Chrome, Edge, Firefox или Safari.";
    document.querySelector(".page").prepend(notice);
    throw error;
});

// Calls a core function with string arguments (copied into its memory for
// the call); `result` reads what it returns.
function call(name, args, result = (value) => value) {
    const pointers = [];
    try {
        const values = args.map((arg) => {
            if (typeof arg !== "string") return arg;
            const size = core.lengthBytesUTF8(arg) + 1;
            const pointer = core._malloc(size);
            pointers.push(pointer);
            core.stringToUTF8(arg, pointer, size);
            return pointer;
        });
        return result(core["_" + name](...values));
    } finally {
        pointers.forEach((pointer) => core._free(pointer));
    }
}
const text = (pointer) => core.UTF8ToString(pointer);
const json = (pointer) => JSON.parse(core.UTF8ToString(pointer));

// --- The one error display: a modal box with the message as plain text -------

const errorBox = $("ErrorBox");
let focusBeforeError = null;

function showError(message) {
    $("ErrorText").textContent = message;
    if (errorBox.open) return;
    focusBeforeError = document.activeElement;
    errorBox.showModal();
    $("ErrorOK").focus();
}
$("ErrorOK").addEventListener("click", () => errorBox.close());
errorBox.addEventListener("close", () => {
    const back = focusBeforeError && focusBeforeError.isConnected ? focusBeforeError : $("Label_h");
    focusBeforeError = null;
    back.focus();
});

// --- The window ---------------------------------------------------------------

// The decimal separator of the browser's language.
const decimal = new Intl.NumberFormat().formatToParts(1.5).find((part) => part.type === "decimal");
const page = call("tarvel_start", [decimal ? decimal.value : ","], json);

const client = $("Form1");
function place(element, box) {
    element.style.left = `calc(${box.left} * var(--u))`;
    element.style.top = `calc(${box.top} * var(--u))`;
    element.style.width = `calc(${box.width} * var(--u))`;
    element.style.height = `calc(${box.height} * var(--u))`;
}

const fields = new Map();  // element -> the field's description
for (const field of page.fields) {
    const input = $(field.id);
    const label = $(field.id + "Label");
    place(input, field.box);
    input.maxLength = field.maxLength;
    input.value = field.text;
    label.textContent = field.caption;
    label.style.left = `calc(${field.box.left} * var(--u))`;
    label.style.top = `calc(${field.box.top - page.labelSpacing} * var(--u))`;
    fields.set(input, field);
}
place($("Button_OK"), page.Button_OK);
place($("Memo1"), page.Memo1);
$("Memo1").value = page.memo;

// The window's font: Tahoma's 11 pixels, or smaller where the font at hand
// is wider, so that each caption ends before the next control.
async function fitFont() {
    const family = getComputedStyle(client).fontFamily;
    await document.fonts.load(`11px ${family}`).catch(() => {});
    const context = document.createElement("canvas").getContext("2d");
    const fits = (size) => {
        context.font = `${size}px ${family}`;
        return page.fields.every((field) => context.measureText(field.caption).width <= field.captionRoom);
    };
    let size = 11;
    while (size > 8 && !fits(size)) size -= 1;
    client.style.setProperty("--font-px", String(size));
}
await fitFont();

const labelD = $("Label_D");

// A field's text changed: the core gets it, and runs the field's change rule.
function changed(input) {
    const field = fields.get(input);
    call("tarvel_set_text", [field.index, input.value]);
    showChange(call("tarvel_change", [field.index], json));
}
function showChange(result) {
    if (result.Label_D !== null) labelD.value = result.Label_D;
    if (result.error !== null) showError(result.error);
}

// --- OK: the report in the text area, the working and the chart ---------------

const explain = $("Explain");
const chart = $("Chart");

function showChart(svgText, reason) {
    chart.classList.remove("empty");
    if (svgText === null) {
        chart.replaceChildren(document.createTextNode(reason || ""));
        return;
    }
    const svg = new DOMParser().parseFromString(svgText, "image/svg+xml").documentElement;
    chart.replaceChildren(svg.nodeName === "svg" ? document.adoptNode(svg) : document.createTextNode(""));
}

// Each OK leaves its time in the page's performance timeline (the
// benchmark reads it there); the timeline keeps the last thousand or so.
let okCount = 0;

function runOk() {
    if (++okCount % 1000 === 0) performance.clearMeasures();
    performance.mark("tarvel-ok-start");
    for (const [input, field] of fields) call("tarvel_set_text", [field.index, input.value]);
    const result = call("tarvel_ok", [], json);
    performance.measure("tarvel-ok-core", "tarvel-ok-start");
    $("Memo1").value = result.memo;
    explain.classList.remove("empty");
    explain.textContent = result.explain;
    showChart(result.chart, result.chartReason);
    performance.measure("tarvel-ok", "tarvel-ok-start");
    performance.clearMarks("tarvel-ok-start");
    if (result.error !== null) showError(result.error);
}

$("Button_OK").addEventListener("click", runOk);

// --- The fields' key rules --------------------------------------------------------

const modifiers = (event) =>
    (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) | (event.metaKey ? 8 : 0);
const KEY_DROP = 1;
const KEY_RUN_OK = 2;

// Puts typed text in place of the selection, as typing it would.
function insertTyped(input, typed) {
    if (typed === "") return;
    input.setRangeText(typed, input.selectionStart, input.selectionEnd, "end");
    input.dispatchEvent(new InputEvent("input", { inputType: "insertText", data: typed, bubbles: true }));
}

for (const [input, field] of fields) {
    if (input === labelD) continue;
    input.addEventListener("keydown", (event) => {
        if (event.isComposing) return;
        const action = call("tarvel_key", [field.index, event.key || "", event.code || "", modifiers(event)]);
        if (action === KEY_DROP || action === KEY_RUN_OK) event.preventDefault();
        if (action === KEY_RUN_OK) runOk();
    });
    // Typing without key codes (phone keyboards, input methods): what the
    // rule rejects is left out. Pasting and dropping arrive unfiltered.
    input.addEventListener("beforeinput", (event) => {
        if (event.inputType !== "insertText" && event.inputType !== "insertReplacementText") return;
        const typed = event.data ?? (event.dataTransfer ? event.dataTransfer.getData("text/plain") : "");
        const kept = call("tarvel_keep_typed", [field.index, typed], text);
        if (kept === typed) return;
        event.preventDefault();
        insertTyped(input, kept);
    });
    let beforeComposition = null;
    input.addEventListener("compositionstart", () => {
        beforeComposition = { value: input.value, start: input.selectionStart, end: input.selectionEnd };
    });
    input.addEventListener("compositionend", (event) => {
        const before = beforeComposition;
        beforeComposition = null;
        if (!before) return;
        const typed = event.data || "";
        const kept = call("tarvel_keep_typed", [field.index, typed], text);
        if (kept === typed) return;
        input.value = before.value.slice(0, before.start) + kept + before.value.slice(before.end);
        const caret = before.start + kept.length;
        input.setSelectionRange(caret, caret);
        changed(input);
    });
    input.addEventListener("input", () => changed(input));
}

// --- Start-up -----------------------------------------------------------------------

$("Label_h").focus();
document.documentElement.dataset.ready = "true";
// An error of the start-up rule shows once the page is there.
if (page.startUp.error !== null) requestAnimationFrame(() => showError(page.startUp.error));

if ("serviceWorker" in navigator) {
    navigator.serviceWorker.register("sw.js").catch(() => {});
}
