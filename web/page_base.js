// What every page shares, and all a page loads at first where it needs no
// more (the EOQ page): the program's core loaded (or a notice why it cannot
// run), a chart's SVG shown, and the choice of a problem's unit and period.

const $ = (id) => document.getElementById(id);

// Once the page has painted: its start-up HTML is the whole page, and a
// module's download (started by its factory) never holds back that paint.
function painted() {
    if (performance.getEntriesByType("paint").length > 0) return Promise.resolve();
    return new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
}

// The page's core, from its module's factory, after the page's first paint;
// without it (a browser without WebAssembly's exceptions), a notice rather
// than a page that does nothing.
export async function loadCore(factory) {
    await painted();
    return factory().catch((error) => {
        const notice = document.createElement("p");
        notice.className = "notice";
        notice.textContent = "Этот браузер не может запустить расчёт (нужна поддержка WebAssembly). " +
            "Откройте страницу в свежей версии Chrome, Edge, Firefox или Safari.";
        document.querySelector(".page").prepend(notice);
        throw error;
    });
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

// The problem's own unit, period, working days, holding's period and money:
// the controls #Unit, #Period, #DaysPerPeriod (with #DaysLabel, shown only
// for a period longer than a day, and set to the period's start-up days,
// `startDays(period)`, as the period changes), #HoldingPeriod ("": the
// demand's) and #Currency. Each change shows the core's captions in their
// words, `captions(unit, period, holdingPeriod, currency)`, by `show`.
export function unitChoice({ captions, startDays, show }) {
    const [unit, period, days, holdingPeriod, currency] =
        ["Unit", "Period", "DaysPerPeriod", "HoldingPeriod", "Currency"].map((id) => $(id));
    function refresh() {
        const isDay = period.selectedIndex === 0;
        days.hidden = isDay;
        $("DaysLabel").hidden = isDay;
        show(captions(unit.value, period.value, holdingPeriod.value, currency.value));
    }
    unit.addEventListener("input", refresh);
    currency.addEventListener("input", refresh);
    holdingPeriod.addEventListener("change", refresh);
    period.addEventListener("change", () => {
        days.value = String(startDays(period.value));
        refresh();
    });
    return {
        // The units as the page holds them, for the core: the working days
        // only for a period longer than a day.
        texts: () => ({ unit: unit.value, period: period.value, days: days.hidden ? null : days.value,
                        holdingPeriod: holdingPeriod.value, currency: currency.value }),
        // The units an address gave (the core's texts; null: the start-up's), the captions in their words.
        set(given) {
            if (given.unit !== null) unit.value = given.unit;
            if (given.period !== null) period.value = given.period;
            holdingPeriod.value = given.holdingPeriod ?? "";
            currency.value = given.currency ?? "$";
            days.value = given.days ?? String(startDays(period.value));
            refresh();
        },
        refresh,
    };
}
