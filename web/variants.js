// Wires the teacher's page to the program's generator in tarvel-variants
// (WebAssembly): the settings in, the set's cards, coverage, key and files
// out. Every rule, text and number comes from the core; this module moves
// texts between the page's controls and its calls. Nothing leaves the
// browser: the files are made here and saved from here.
import { errorBox, loadCore, showChart } from "./page_parts.js";
import qrcode from "./qrcode.js";
import TarvelVariants from "./tarvel-variants.js";

const $ = (id) => document.getElementById(id);
const core = await loadCore(TarvelVariants);

const showError = errorBox(() => $("Create"));

const decimal = new Intl.NumberFormat().formatToParts(1.5).find((part) => part.type === "decimal");
const page = new core.VariantsPage(decimal ? decimal.value : "");

function element(tag, text, className) {
    const made = document.createElement(tag);
    if (text !== undefined) made.textContent = text;
    if (className) made.className = className;
    return made;
}

// --- The settings --------------------------------------------------------------

// The methods of the program's table that draw variants, each a choice of
// the exercise beside the window's and the schedule's.
for (const method of core.VariantsPage.methods()) {
    const label = element("label");
    const radio = element("input");
    radio.type = "radio";
    radio.name = "kind";
    radio.id = `Kind_${method.name}`;
    radio.value = method.name;
    label.append(radio, ` ${method.title.charAt(0).toLowerCase()}${method.title.slice(1)}`);
    $("KindSchedule").closest(".choice").append(label);
}
function kindChosen() {
    return document.querySelector("input[name=kind]:checked").value;
}
function isSchedule() {
    return kindChosen() === "schedule";
}
// Every exercise but the window's states its own unit and periods.
function ownUnits() {
    return kindChosen() !== "window";
}
function showKind() {
    $("ScheduleSettings").disabled = !isSchedule();
    $("UnitSettings").disabled = !ownUnits();
}
for (const radio of document.querySelectorAll("input[name=kind]")) radio.addEventListener("change", showKind);

// A seed nobody chose: nine random digits, as a teacher reads one out.
function freshSeed() {
    const [value] = crypto.getRandomValues(new Uint32Array(1));
    return String(value % 1000000000);
}

// --- The set ------------------------------------------------------------------------

// A table with its caption and column headings; each row headed by its
// cell in column `nameColumn` (the class "name").
function table(headings, rows, caption, kinds = [], nameColumn = 0) {
    const made = document.createElement("table");
    made.className = "working-table";
    made.append(element("caption", caption));
    const head = made.createTHead().insertRow();
    headings.forEach((title, index) => {
        const th = element("th", title, index === nameColumn ? "name" : undefined);
        th.scope = "col";
        head.append(th);
    });
    const body = made.createTBody();
    rows.forEach((row, at) => {
        const tr = body.insertRow();
        const rowKinds = kinds[at] ?? [];
        row.forEach((text, index) => {
            const cell = element(index === nameColumn ? "th" : "td", text);
            if (index === nameColumn) cell.scope = "row";
            if (index === nameColumn) cell.className = "name";
            if (rowKinds[index]) cell.className = `mark mark-${rowKinds[index]}`;
            tr.append(cell);
        });
    });
    return made;
}

function scrolling(content, label) {
    const region = element("div", undefined, "table-scroll");
    region.tabIndex = 0;
    region.setAttribute("role", "region");
    region.setAttribute("aria-label", label);
    region.append(content);
    return region;
}

// A table wider than its region says so above it, while it is.
const scrollHints = new Set();
function hinted(region) {
    const hint = element("p", "Таблица шире экрана: прокрутите её вбок →", "scroll-hint");
    const update = () => { hint.hidden = region.scrollWidth <= region.clientWidth + 1; };
    scrollHints.add(update);
    requestAnimationFrame(update);
    const wrapper = element("div");
    wrapper.append(hint, region);
    return wrapper;
}
addEventListener("resize", () => { for (const update of scrollHints) update(); });

// A QR code of `text` (its UTF-8 bytes, error correction M) as SVG, its
// quiet zone of four modules inside; a row's dark modules side by side as
// one rectangle of its path.
qrcode.stringToBytes = qrcode.stringToBytesFuncs["UTF-8"];
function qrCode(text) {
    const code = qrcode(0, "M");
    code.addData(text, "Byte");
    code.make();
    const count = code.getModuleCount();
    let path = "";
    for (let row = 0; row < count; ++row) {
        for (let column = 0; column < count;) {
            if (!code.isDark(row, column)) { ++column; continue; }
            const first = column;
            while (column < count && code.isDark(row, column)) ++column;
            path += `M${first} ${row}h${column - first}v1h${first - column}z`;
        }
    }
    const ns = "http://www.w3.org/2000/svg";
    const svg = document.createElementNS(ns, "svg");
    svg.setAttribute("viewBox", `-4 -4 ${count + 8} ${count + 8}`);
    svg.setAttribute("class", "qr");
    svg.style.setProperty("--modules", String(count + 8));  // printed no smaller than a module's least side
    svg.setAttribute("role", "img");
    svg.setAttribute("aria-label", "QR-код адреса проверки");
    svg.setAttribute("shape-rendering", "crispEdges");
    const dark = document.createElementNS(ns, "path");
    dark.setAttribute("d", path);
    svg.append(dark);
    return svg;
}

// An address to type: each key with its value kept on one line, the lines
// broken only after a «/» or before a «?» or «&».
function addressPieces(address) {
    const pieces = address.split(/(?<=\/)|(?=[?&])/);
    return pieces.flatMap((piece, index) => [index > 0 ? document.createElement("wbr") : [],
                                             element("span", piece, "piece")].flat());
}

function card(view, blanks, rule) {
    const made = element("article", undefined, "card");
    made.setAttribute("aria-label", view.title);
    made.append(element("h3", view.title));
    const statement = element("div", undefined, "statement");
    for (const line of view.statement) statement.append(element("p", line));
    made.append(statement);
    // Its own check on the exercise's page, where this page is served from:
    // the address as a student types it (its letters as they are), and its
    // QR code beside the blanks.
    const address = decodeURI(new URL(".", location.href).href) + view.check;
    const answers = element("div", undefined, "answers");
    const list = element("ul", undefined, "blanks");
    for (const blank of blanks) {
        const item = element("li");
        item.append(`${blank.name} = `, element("span", "", "blank"), blank.unit ? ` ${blank.unit}` : "");
        list.append(item);
    }
    answers.append(list, qrCode(address));
    made.append(answers);
    made.append(element("p", `Ответ: ${rule}.`, "rule"));
    const check = element("p", "Проверить себя (код справа или адрес): ", "check");
    const link = element("a", undefined, "address");
    link.href = new URL(view.check, location.href).href;
    link.append(...addressPieces(address));
    check.append(link);
    made.append(check);
    made.append(element("p", view.footer, "footer"));
    return made;
}

const downloads = new Map();
// A link's file withdrawn: its address freed, nothing to download.
function withdraw(link) {
    if (downloads.has(link)) URL.revokeObjectURL(downloads.get(link));
    downloads.delete(link);
    link.href = "#";
}
function offer(link, text, type) {
    withdraw(link);
    const url = URL.createObjectURL(new Blob([text], { type }));
    downloads.set(link, url);
    link.href = url;
}

function showSet(set) {
    $("Summary").classList.remove("empty");
    $("Summary").textContent = `${set.keyTitle}. Печать даёт по четыре карточки на листе A4.`;
    $("Coverage").classList.remove("empty");
    $("Coverage").replaceChildren(scrolling(
        table(["Случай", "Вариантов"], set.coverage.map((row) => [row.name, String(row.count)]), "Сколько вариантов покрывает каждый случай"),
        "Таблица покрытия"));
    const cards = $("Cards");
    cards.classList.remove("empty");
    cards.replaceChildren(...set.cards.map((view) => card(view, set.blanks, set.rule)));
    $("Key").classList.remove("empty");
    $("Key").replaceChildren(scrolling(table(set.keyHeadings, set.keyRows, set.keyTitle), "Ключ учителя"));
    const name = `tarvel-${set.seed}`;
    $("KeyCsv").download = `${name}-key.csv`;
    $("MoodleXml").download = `${name}-moodle.xml`;
    offer($("KeyCsv"), set.csv, "text/csv;charset=utf-8");
    offer($("MoodleXml"), set.moodle, "application/xml");
    $("Downloads").hidden = false;
}

// The settings as the controls hold them.
function controlSettings() {
    if ($("Seed").value.trim() === "") $("Seed").value = freshSeed();
    const schedule = isSchedule();
    return {
        n: $("Count").value,
        seed: $("Seed").value,
        kind: kindChosen(),
        discount: schedule ? $("Discount").value : null,
        holding: schedule ? $("Holding").value : null,
        tiers: schedule ? $("Tiers").value : null,
        ...unitSettings(ownUnits()),
    };
}

// The set's units as the controls hold them; null: the start-up's (and all
// of them for a set of the window's exercise).
function unitSettings(own = true) {
    const text = (id) => (own && $(id).value.trim() !== "" ? $(id).value : null);
    const period = own && $("Period").value !== "день" ? $("Period").value : null;
    return {
        unit: text("Unit"),
        period,
        days: period !== null ? text("DaysPerPeriod") : null,
        holdingPeriod: own && $("HoldingPeriod").value !== "" ? $("HoldingPeriod").value : null,
        currency: text("Currency"),
    };
}

// The holding's and the discount's choices speak the unit, the money and
// the periods as they are set.
function showChoices() {
    const units = unitSettings();
    const choices = core.VariantsPage.choices(units.unit, units.period, units.holdingPeriod, units.currency);
    for (const [select, value, text] of [["Holding", "constant", choices.holding], ["Holding", "rate", choices.rate],
                                         ["Discount", "incremental", choices.incremental]]) {
        $(select).querySelector(`option[value=${value}]`).textContent = text;
    }
}
for (const id of ["Unit", "Currency"]) $(id).addEventListener("input", showChoices);
for (const id of ["Period", "HoldingPeriod"]) $(id).addEventListener("change", showChoices);

function create(settings = controlSettings()) {
    performance.mark("tarvel-variants-create-start");
    const set = page.generate(settings.n, settings.seed ?? freshSeed(), settings.kind, settings.discount,
        settings.holding, settings.tiers, settings.unit, settings.period, settings.days, settings.holdingPeriod,
        settings.currency);
    if (set.problem !== null) {
        showError(set.problem);
        return;
    }
    const address = new URL(location.href);
    address.search = set.query;
    history.replaceState(null, "", address);
    $("VariantLink").href = address.pathname + address.search;
    $("Seed").value = set.seed;
    showSet(set);
    clearGraded();  // graded against the set that was
    performance.measure("tarvel-variants-create", "tarvel-variants-create-start");
    performance.clearMarks("tarvel-variants-create-start");
}
$("Create").addEventListener("click", () => create());
for (const input of [$("Count"), $("Seed"), $("Tiers")]) {
    input.addEventListener("keydown", (event) => {
        if (event.key !== "Enter") return;
        event.preventDefault();
        create();
    });
}
$("Print").addEventListener("click", () => window.print());

// --- Grading the class's answers against the set on the page ----------------------

// The results of a grading taken away, with their files: after a new set,
// and when a grading fails.
function clearGraded() {
    scrollHints.clear();
    $("Graded").replaceChildren();
    $("GradeChart").replaceChildren();
    $("GradeSummary").textContent = "";
    withdraw($("GradedCsv"));
    $("GradedCsv").hidden = true;
}

// The class's five-point marks: how many got each, and their average.
function classMarks(graded) {
    const marks = table(["Оценка", "5", "4", "3", "2"], [["Учеников", ...graded.markCounts.map(String)]],
        "Оценки класса");
    marks.classList.add("class-marks");
    const average = element("p", graded.markAverage === "" ? "Средней оценки нет: ни одна строка не оценена."
        : `Средняя оценка: ${graded.markAverage}.`);
    average.id = "MarkAverage";
    return [marks, average];
}

function showGraded(graded) {
    const [header, ...rest] = graded.rows;
    const [, ...restKinds] = graded.marks;
    // The rows up to the last empty line (the answers' own empty lines kept
    // in the file, not shown); the summary after it.
    const blank = rest.findLastIndex((row) => row.length === 0);
    const answered = (blank < 0 ? rest : rest.slice(0, blank)).map((row, at) => [row, restKinds[at]])
        .filter(([row]) => row.length > 0);
    const rows = answered.map(([row]) => row);
    const kinds = answered.map(([, rowKinds]) => rowKinds);
    const summary = blank < 0 ? [] : rest.slice(blank + 1);
    scrollHints.clear();
    const answers = table(header, rows, "Ответы с оценками", kinds, graded.nameColumn);
    answers.classList.add("graded-table");
    const tables = [hinted(scrolling(answers, "Ответы с оценками"))];
    if (summary.length > 1) {
        const [summaryHeader, ...summaryRows] = summary;
        const counts = summaryRows.filter((row) => row.length > 1);
        tables.push(hinted(scrolling(table(summaryHeader, counts, "Сводка по каждому числу"), "Сводка")));
        const total = summaryRows.find((row) => row.length === 1);
        if (total) tables.push(element("p", total[0]));
    }
    if (graded.markCounts.length > 0) tables.push(...classMarks(graded));
    $("Graded").replaceChildren(...tables);
    showChart($("GradeChart"), graded.chart, "");
    $("GradeSummary").textContent = graded.status;
    offer($("GradedCsv"), graded.bytes, "text/csv");
    $("GradedCsv").download = `${$("KeyCsv").download.replace(/-key\.csv$/, "")}-graded.csv`;
    $("GradedCsv").hidden = false;
    // Moodle's gradebook import, where the answers say who each student is (their e-mail).
    const gradebook = $("GradebookCsv");
    gradebook.hidden = graded.gradebook === null;
    $("GradebookHint").hidden = graded.gradebook !== null;
    if (graded.gradebook !== null) {
        offer(gradebook, graded.gradebook, "text/csv");
        gradebook.download = `${$("KeyCsv").download.replace(/-key\.csv$/, "")}-moodle-gradebook.csv`;
    }
}

// A grading that fails leaves no results of an earlier one behind.
function showGrading(graded) {
    if (graded.problem !== null) {
        clearGraded();
        showError(graded.problem);
        return;
    }
    showGraded(graded);
}
const chartWidth = () => $("GradeChart").clientWidth || 720;
const grade = (text) => page.grade(text, chartWidth(), $("CarryForward").value, $("Marks").value);

// What «Проверить» grades: the file opened last (its text and encoding), or
// the pasted table once that is edited. A file is graded as it opens, and
// again with «Проверить»: after a new set or another setting.
let opened = null;
function gradeAnswers() {
    if (!opened) {
        showGrading(grade($("Answers").value));
        return;
    }
    const graded = grade(opened.text);
    if (graded.problem === null) graded.bytes = encoded(graded.bytes, opened.encoding, opened.mark);
    showGrading(graded);
}
$("Grade").addEventListener("click", gradeAnswers);
$("Marks").addEventListener("keydown", (event) => {
    if (event.key !== "Enter") return;
    event.preventDefault();
    gradeAnswers();
});
$("Answers").addEventListener("input", () => {
    opened = null;
    $("AnswersFile").value = "";
});

// A workbook (.xlsx, .ods: a zip) is unpacked by workbook.js, loaded then,
// and read by the core into the CSV text tarvel-report reads it as (UTF-8
// with its mark).
async function workbookText(bytes) {
    const { workbookParts } = await import("./workbook.js");
    const read = await workbookParts(bytes);
    const book = read.problem ? { problem: `${read.problem}.` } : core.VariantsPage.workbookCsv(read.parts);
    if (book.problem) return { problem: book.problem };
    return { text: book.csv.replace(/^\uFEFF/, ""), encoding: "utf-8", mark: true };
}

// A file is read as bytes: the core tells its encoding as tarvel-report
// does, the browser's own decoder reads it, and the graded table is offered
// in the same encoding (a Russian Excel opens its Windows-1251 CSV garbled
// as UTF-8).
async function fileText(bytes) {
    if (bytes[0] === 0x50 && bytes[1] === 0x4b && bytes[2] === 0x03 && bytes[3] === 0x04) return workbookText(bytes);
    const [encoding, mark] = core.VariantsPage.encodingOf(bytes.subarray(0, 65536)).split("+");
    if (encoding === "") return { problem: core.VariantsPage.notTextMessage() };
    return { text: new TextDecoder(encoding).decode(bytes), encoding, mark: mark === "mark" };
}
// The same file opened again (saved anew) is read again.
$("AnswersFile").addEventListener("click", () => { $("AnswersFile").value = ""; });
$("AnswersFile").addEventListener("change", async () => {
    const file = $("AnswersFile").files[0];
    if (!file) return;
    const read = await fileText(new Uint8Array(await file.arrayBuffer()));
    opened = read.problem ? null : read;
    if (read.problem) {
        clearGraded();
        showError(read.problem);
        return;
    }
    gradeAnswers();
});

// UTF-8 bytes in another encoding the browser reads: UTF-16 by its code
// units, Windows-1251 by the table its own decoder gives (browsers decode
// it but do not encode it); with a byte-order mark where the file had one.
function encoded(utf8, encoding, mark) {
    const text = new TextDecoder().decode(utf8);
    if (encoding === "utf-8") return mark ? new Uint8Array([0xEF, 0xBB, 0xBF, ...utf8]) : utf8;
    if (encoding.startsWith("utf-16")) {
        const little = encoding === "utf-16le";
        const out = new Uint8Array(2 * (text.length + 1));
        const units = new DataView(out.buffer);
        units.setUint16(0, 0xFEFF, little);
        for (let i = 0; i < text.length; ++i) units.setUint16(2 * (i + 1), text.charCodeAt(i), little);
        return mark ? out : out.subarray(2);
    }
    const high = new TextDecoder(encoding).decode(Uint8Array.from({ length: 128 }, (_, i) => 128 + i));
    const byCharacter = new Map([...high].map((character, i) => [character, 128 + i]));
    return Uint8Array.from([...text], (character) =>
        character.charCodeAt(0) < 128 ? character.charCodeAt(0) : byCharacter.get(character) ?? 0x3F);
}

// --- Start-up: a set in the page's address is shown at once ----------------------

// The address's texts go to the core as they are (it says what is wrong
// with one); the controls show those they can.
const query = new URLSearchParams(location.search);
const fromAddress = {
    n: query.get("n") ?? "30",
    seed: query.get("seed"),
    kind: query.get("kind"),
    discount: query.get("discount"),
    holding: query.get("holding"),
    tiers: query.get("tiers"),
    unit: query.get("unit"),
    period: query.get("period"),
    days: query.get("days_per_period"),
    holdingPeriod: query.get("holding_period"),
    currency: query.get("currency"),
};
$("Count").value = fromAddress.n;
$("Seed").value = fromAddress.seed ?? "";
for (const radio of document.querySelectorAll("input[name=kind]")) {
    if (radio.value === fromAddress.kind) radio.checked = true;
}
for (const [name, id] of [["discount", "Discount"], ["holding", "Holding"]]) {
    if ([...$(id).options].some((option) => option.value === fromAddress[name])) $(id).value = fromAddress[name];
}
for (const [name, id] of [["tiers", "Tiers"], ["unit", "Unit"], ["days", "DaysPerPeriod"], ["currency", "Currency"]]) {
    if (fromAddress[name] !== null) $(id).value = fromAddress[name];
}
for (const [name, id] of [["period", "Period"], ["holdingPeriod", "HoldingPeriod"]]) {
    if ([...$(id).options].some((option) => option.value === fromAddress[name])) $(id).value = fromAddress[name];
}
showKind();
showChoices();
document.documentElement.dataset.ready = "true";
if (query.has("n")) requestAnimationFrame(() => create(fromAddress));

if ("serviceWorker" in navigator) {
    navigator.serviceWorker.register("sw.js").catch(() => {});
}
