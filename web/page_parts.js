// What the two pages share: the program's core loaded (or a notice why it
// cannot run), the one error display, and the fields' key rules.

const $ = (id) => document.getElementById(id);

// The page's core, from its module's factory; without it (a browser
// without WebAssembly's exceptions), a notice rather than a page that does
// nothing.
export function loadCore(factory) {
    return factory().catch((error) => {
        const notice = document.createElement("p");
        notice.className = "notice";
        notice.textContent = "Этот браузер не может запустить расчёт (нужна поддержка WebAssembly). " +
            "Откройте страницу в свежей версии Chrome, Edge, Firefox или Safari.";
        document.querySelector(".page").prepend(notice);
        throw error;
    });
}

// The one error display: a modal box with the message as plain text, which
// keeps the focus on its OK button, closes with Enter or Escape, and gives
// the focus back to where it was (else to `fallback()`).
export function errorBox(fallback) {
    const box = $("ErrorBox");
    const ok = $("ErrorOK");
    let focusBefore = null;
    ok.addEventListener("click", () => box.close());
    // However the clicks that opened it fell (a double click ends on the box
    // itself), the focus stays on its button; Enter closes it as the button
    // would, Escape by itself.
    box.addEventListener("focusin", (event) => {
        if (event.target === box) ok.focus();
    });
    box.addEventListener("mouseup", () => {
        if (document.activeElement !== ok) ok.focus();
    });
    box.addEventListener("keydown", (event) => {
        if (event.key !== "Enter" || event.target === ok) return;
        event.preventDefault();
        box.close();
    });
    box.addEventListener("close", () => {
        const back = focusBefore && focusBefore.isConnected ? focusBefore : fallback();
        focusBefore = null;
        back.focus();
    });
    return function showError(message) {
        $("ErrorText").textContent = message;
        if (!box.open) {
            focusBefore = document.activeElement;
            box.showModal();
        }
        ok.focus();
    };
}

// A chart's SVG in its place, or the reason there is none, as text.
export function showChart(place, svgText, reason) {
    place.classList.remove("empty");
    if (svgText === null) {
        place.replaceChildren(document.createTextNode(reason || ""));
        return;
    }
    const svg = new DOMParser().parseFromString(svgText, "image/svg+xml").documentElement;
    place.replaceChildren(svg.nodeName === "svg" ? document.adoptNode(svg) : document.createTextNode(""));
}

// Puts typed text in place of the selection, as typing it would.
function insertTyped(input, typed) {
    if (typed === "") return;
    input.setRangeText(typed, input.selectionStart, input.selectionEnd, "end");
    input.dispatchEvent(new InputEvent("input", { inputType: "insertText", data: typed, bubbles: true }));
}

// A field follows the core's key rules: `key(event)` says what a key press
// does (KeyAction), `keepTyped(text)` what of text typed without key
// presses (phone keyboards, input methods) stays; Enter runs `runOk`.
// Pasting and dropping arrive unfiltered. With `keepRefused`, a key the rule
// refuses types all the same (the field then says what it refuses).
export function followKeyRules(input, KeyAction, { key, keepTyped, runOk, keepRefused = false }) {
    input.addEventListener("keydown", (event) => {
        if (event.isComposing) return;
        const result = key(event);
        if (result.action === KeyAction.Pass) return;
        if (result.action === KeyAction.Drop && keepRefused) return;
        event.preventDefault();
        if (result.action === KeyAction.RunOk) runOk();
        if (result.action === KeyAction.Replace) insertTyped(input, result.text);
    });
    input.addEventListener("beforeinput", (event) => {
        if (event.inputType !== "insertText" && event.inputType !== "insertReplacementText") return;
        const typed = event.data ?? (event.dataTransfer ? event.dataTransfer.getData("text/plain") : "");
        const kept = keepTyped(typed);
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
        const kept = keepTyped(typed);
        if (kept === typed) return;
        input.value = before.value.slice(0, before.start) + kept + before.value.slice(before.end);
        const caret = before.start + kept.length;
        input.setSelectionRange(caret, caret);
        input.dispatchEvent(new InputEvent("input", { inputType: "insertCompositionText", data: kept, bubbles: true }));
    });
}
