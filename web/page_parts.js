// What the exercise pages share: the one error display, the fields' key
// rules, the cost chart and «Проверить себя» loaded when first needed, and
// a card's statement; with what every page shares (page_base.js).
import { showChart } from "./page_base.js";

export { loadCore, showChart, unitChoice } from "./page_base.js";

const $ = (id) => document.getElementById(id);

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

// A module a page loads when it first needs it (the check, the chart): its
// class `name` made for the page's decimal mark, once; a load that failed
// (offline before the first visit) is tried again the next time.
function later(file, name, separator) {
    let made = null;
    return () => {
        made ??= import(file)
            .then(({ default: factory }) => factory())
            .then((module) => new module[name](separator))
            .catch((error) => { made = null; throw error; });
        return made;
    };
}

// The cost chart in `place`, drawn by its own module (tarvel-chart.js),
// loaded with the first chart or, before it, once the person first presses
// a key or touches the page: a page's first load carries no chart code.
// While a chart is on its way its place says so (aria-busy); of charts asked
// for in turn, the last one shows.
export function costChart(place, separator) {
    const make = later("./tarvel-chart.js", "Charts", separator);
    let charts = null;
    let asked = 0;
    const load = () => make().then((made) => { charts = made; });
    const prepare = () => load().catch(() => {});
    for (const kind of ["keydown", "pointerdown"]) document.addEventListener(kind, prepare, { once: true });
    function show(turn, svg, reason) {
        if (turn !== asked) return;
        showChart(place, svg, reason);
        place.removeAttribute("aria-busy");
    }
    return {
        // The chart of the exercise `address` gives ([key, text] pairs), `width` pixels wide.
        draw(address, width) {
            const turn = ++asked;
            place.setAttribute("aria-busy", "true");
            // From OK to the chart shown, and the drawing alone, in the
            // timeline (the benchmark reads them there).
            performance.mark("tarvel-chart-asked");
            const draw = () => {
                if (turn !== asked) return;
                performance.mark("tarvel-chart-start");
                const view = charts.draw(address, width);
                show(turn, view.svg, view.reason);
                performance.measure("tarvel-chart", "tarvel-chart-start");
                performance.measure("tarvel-chart-shown", "tarvel-chart-asked");
                performance.clearMarks("tarvel-chart-start");
                performance.clearMarks("tarvel-chart-asked");
            };
            if (charts) {
                draw();
            } else {
                load().then(draw, () => show(turn, null, "графика нет: график не загрузился — откройте страницу " +
                                                         "снова, когда будет связь."));
            }
        },
        // No chart, and why.
        none(reason) { show(++asked, null, reason); },
    };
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

// «Проверить себя»: the exercise's steps as blanks in `list`, each
// labelled by its symbol first, its verdict beside it and tied to it,
// judged as the student types, with a hint and a reveal a step; `said`
// reads out the verdict of the step typed in. The checker is a module of
// its own (tarvel-check.js), loaded when `open` first shows the blanks;
// `address()` gives it the exercise on screen as the page's address does
// ([key, text] pairs), `separator` its numbers' decimal mark. refresh()
// judges the steps again once the exercise has changed.
export function selfCheck({ open, list, said, address, separator }) {
    const make = later("./tarvel-check.js", "Checker", separator);
    let checker = null;
    const steps = () => checker.steps(address());
    const check = (texts, revealed) => checker.check(address(), texts, revealed);
    const revealed = new Set();
    const rows = new Map();  // symbol -> the step's elements
    let built = "";

    function element(tag, props = {}, ...children) {
        const node = Object.assign(document.createElement(tag), props);
        node.append(...children);
        return node;
    }

    function rebuild() {
        const now = steps();
        // An exercise that cannot be read (a tier being typed): the blanks stay, unjudged.
        if (now.length === 0 && rows.size > 0) {
            for (const row of rows.values()) {
                row.verdict.textContent = "";
                row.verdict.dataset.verdict = "";
            }
            return;
        }
        const symbols = now.map((step) => step.symbol).join(" ");
        if (symbols === built) return refresh();
        built = symbols;
        const typed = new Map([...rows].map(([symbol, row]) => [symbol, row.input.value]));
        rows.clear();
        list.replaceChildren();
        for (const step of now) {
            const id = `Step_${step.symbol}`;
            const input = element("input", { id, type: "text", inputMode: "decimal", autocomplete: "off",
                                             spellcheck: false, value: typed.get(step.symbol) ?? "" });
            const verdict = element("p", { id: `Verdict_${step.symbol}`, className: "verdict" });
            const hint = element("p", { id: `Hint_${step.symbol}`, className: "step-hint", hidden: true });
            // The blank is described by what is shown only: its verdict, and its hint while the hint is open
            // (a hidden hint, with the right values in it, is not read out).
            const describe = () => input.setAttribute("aria-describedby",
                                                      hint.hidden ? verdict.id : `${verdict.id} ${hint.id}`);
            describe();
            const hintButton = element("button", { type: "button", className: "step-button" }, "Подсказка");
            hintButton.setAttribute("aria-expanded", "false");
            hintButton.setAttribute("aria-controls", hint.id);
            hintButton.addEventListener("click", () => {
                hint.hidden = !hint.hidden;
                hintButton.setAttribute("aria-expanded", String(!hint.hidden));
                describe();
            });
            const reveal = element("button", { type: "button", className: "step-button" }, "Показать ответ");
            reveal.addEventListener("click", () => {
                revealed.add(step.symbol);
                refresh(step.symbol);
            });
            const label = element("label", { htmlFor: id }, element("b", {}, step.symbol),
                                  ` — ${step.name}${step.unit ? `, ${step.unit}` : ""}`);
            list.append(element("li", { className: "step" }, label, input, verdict,
                                element("div", { className: "step-buttons" }, hintButton, reveal), hint));
            input.addEventListener("input", () => refresh(step.symbol));
            rows.set(step.symbol, { input, verdict, hint, reveal });
        }
        refresh();
    }

    // Every step judged again (a later one rests on the earlier ones); the
    // one typed in, `typed`, read out.
    function refresh(typed = null) {
        performance.mark("tarvel-check-start");
        const texts = {};
        for (const [symbol, row] of rows) texts[symbol] = row.input.value;
        const verdicts = new Map(check(texts, [...revealed]).map((v) => [v.symbol, v]));
        for (const [symbol, row] of rows) {
            const v = verdicts.get(symbol);
            const shown = v && v.shown !== null ? `показано: ${symbol} = ${v.shown}` : "";
            row.verdict.dataset.verdict = v ? v.verdict : "";
            row.verdict.textContent = v ? [v.text, shown].filter(Boolean).join("; ") : "";
            row.hint.textContent = v ? v.hint : "";
            const judged = Boolean(v) && v.verdict !== "blank";
            // A step right on the student's own earlier numbers counts as right: not announced as invalid.
            row.input.setAttribute("aria-invalid", String(judged && v.verdict !== "right" && v.verdict !== "rightOnYours"));
            row.reveal.disabled = Boolean(v) && v.verdict === "right";
        }
        const v = typed && verdicts.get(typed);
        if (typed) said.textContent = v && v.verdict !== "blank" ? `${typed} = ${rows.get(typed).input.value}: ${v.text}` : "";
        // Each verdict's time in the page's timeline (the benchmark reads it there).
        performance.measure("tarvel-check", "tarvel-check-start");
        performance.clearMarks("tarvel-check-start");
    }

    // The checker, loaded once; false where it cannot be.
    async function load() {
        if (checker) return true;
        open.disabled = true;
        try {
            checker = await make();
            return true;
        } catch {
            said.textContent = "Проверка не загрузилась: откройте страницу снова, когда будет связь.";
            return false;
        } finally {
            open.disabled = false;
        }
    }

    open.addEventListener("click", async () => {
        const opening = list.hidden;
        if (opening && !await load()) return;
        list.hidden = !opening;
        open.setAttribute("aria-expanded", String(opening));
        if (opening) {
            rebuild();
            rows.values().next().value?.input.focus();
        }
    });
    return {
        // The exercise changed: its steps (a schedule's tiers) and every verdict anew.
        refresh: () => { if (checker && !list.hidden) rebuild(); },
        // The blanks shown, as «Проверить себя» shows them.
        show: () => { if (list.hidden) open.click(); },
        // A card's own check in the page's address ([key, text] pairs: the
        // card's short query, v=7&s=42..., or an earlier card's long one,
        // check=7&seed=42...) made again on the page `kind` ("window",
        // "schedule"): {pairs: the exercise as the page's address gives it,
        // title, statement}; null for any other address (the checker not
        // loaded for it) or one that makes no variant.
        card: async (pairs, kind) => {
            const asked = new URLSearchParams(pairs);
            if (!asked.get("v") && !(asked.get("check") && asked.has("seed"))) return null;
            return await load() ? checker.card(pairs, kind) : null;
        },
    };
}

// A card's check opened: the card's title («Вариант 07, зерно 42») and its
// statement at the top of the page, as the card has them.
export function showCard(card) {
    $("CardTitle").textContent = card.title;
    $("CardStatement").replaceChildren(...card.statement.map((line) => {
        const paragraph = document.createElement("p");
        paragraph.textContent = line;
        return paragraph;
    }));
    $("Card").hidden = false;
}

