// The teacher's page in Chromium, headless: a set made from settings typed
// with real keys, its key CSV and Moodle XML the same bytes as
// tarvel-report --generate's, a set opened from its address at once, the
// error box for bad settings, the cards printed four to an A4 page, the
// phone's screens, axe-core in every state. Screenshots go to
// build-web/screenshots/.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { describe, test } from "node:test";
import { desktop, fullPageShot, openAudited, openPage, phone, report, shots, withBrowser } from "./harness.mjs";

const scratch = mkdtempSync(path.join(tmpdir(), "tarvel-variants-"));

// tarvel-report --generate's table, and its Moodle file, for the same settings.
function generated(arguments_) {
    const quiz = path.join(scratch, "quiz.xml");
    const run = spawnSync(report, ["--generate", ...arguments_, "--moodle", quiz],
                          { env: { ...process.env, LC_ALL: "C" }, encoding: "utf8" });
    assert.equal(run.status, 0, run.stderr);
    return { csv: run.stdout, moodle: readFileSync(quiz, "utf8") };
}

let browser;
let server;
let url;
withBrowser((b, s) => {
    browser = b;
    server = s;
    url = new URL("variants.html", server.url).href;
});

async function retype(page, selector, keys) {
    await page.click(selector);
    await page.keyboard.press("Control+A");
    await page.keyboard.press("Backspace");
    await page.keyboard.type(keys);
}

async function download(page, selector, encoding = "utf8") {
    const [file] = await Promise.all([page.waitForEvent("download"), page.click(selector)]);
    return readFileSync(await file.path(), encoding);
}

// The text of the first page's card `index` (0 to 3) of a printed PDF, as pdftotext reads it.
function cardText(file, index) {
    const [x, y] = [(index % 2) * 297, Math.floor(index / 2) * 421];
    return spawnSync("pdftotext", ["-f", "1", "-l", "1", "-x", String(x), "-y", String(y), "-W", "297", "-H", "420",
                                   file, "-"], { encoding: "utf8" }).stdout;
}

describe("variants.html", () => {
    test("a set from settings typed with real keys: the key CSV and the Moodle XML are tarvel-report's bytes", async () => {
        const page = await openPage(browser, url);
        // Nothing to print or save before a set exists.
        for (const offer of ["#Print", "#KeyCsv", "#MoodleXml", "#VariantLink", "#GradedCsv", "#GradebookCsv"])
            assert.equal(await page.locator(offer).isVisible(), false, offer);
        await retype(page, "#Count", "12");
        await retype(page, "#Seed", "7");
        await page.keyboard.press("Enter");
        await page.waitForSelector(".card");
        assert.equal(await page.locator(".card").count(), 12);
        for (const offer of ["#Print", "#KeyCsv", "#MoodleXml", "#VariantLink"])
            assert.equal(await page.locator(offer).isVisible(), true, offer);
        assert.equal(await page.locator("#GradedCsv").isVisible(), false);
        const window = generated(["12", "--seed", "7"]);
        assert.equal(await download(page, "#KeyCsv"), window.csv);
        assert.equal(await download(page, "#MoodleXml"), window.moodle);
        assert.match(page.url(), /\?n=12&seed=7&kind=window$/);

        await page.click("#KindSchedule");
        await page.selectOption("#Discount", "mixed");
        await page.selectOption("#Holding", "mixed");
        await retype(page, "#Tiers", "2-5");
        await page.click("#Create");
        await page.waitForFunction(() => document.querySelector(".card .statement p").textContent.startsWith("Дневной"));
        const schedule = generated(["12", "--seed", "7", "--kind", "schedule", "--discount", "mixed", "--holding",
                                    "mixed", "--tiers", "2-5"]);
        assert.equal(await download(page, "#KeyCsv"), schedule.csv);
        assert.equal(await download(page, "#MoodleXml"), schedule.moodle);
        assert.match(page.url(), /kind=schedule&discount=mixed&holding=mixed&tiers=2-5$/);

        // An annual problem in pieces: the cards, the key and the quiz speak its words.
        await retype(page, "#Unit", "шт.");
        await page.selectOption("#Period", "год");
        await retype(page, "#DaysPerPeriod", "250");
        await page.click("#Create");
        await page.waitForFunction(() => document.querySelector(".card .statement p").textContent.startsWith("Годовой"));
        assert.match(await page.locator(".card").first().textContent(), /t0 = .*раб\. дн\./s);
        const annual = generated(["12", "--seed", "7", "--kind", "schedule", "--discount", "mixed", "--holding",
                                  "mixed", "--tiers", "2-5", "--unit", "шт.", "--period", "год",
                                  "--days-per-period", "250"]);
        assert.equal(await download(page, "#KeyCsv"), annual.csv);
        assert.equal(await download(page, "#MoodleXml"), annual.moodle);
        assert.match(page.url(), /tiers=2-5&unit=%D1%88%D1%82\.&period=%D0%B3%D0%BE%D0%B4&days_per_period=250$/);
        assert.deepEqual(page.problems, []);
        await page.context().close();
    });

    test("a set in the address shows at once: every card's statement as tarvel-report's quiz states it", async () => {
        const page = await openPage(browser, `${url}?n=30&seed=7&kind=window`);
        await page.waitForSelector(".card");
        const cards = await page.locator(".card").evaluateAll((all) => all.map((card) => ({
            title: card.querySelector("h3").textContent,
            statement: [...card.querySelectorAll(".statement p")].map((p) => p.textContent),
            footer: card.querySelector(".footer").textContent,
        })));
        const made = generated(["30", "--seed", "7"]);
        const [header, ...rows] = made.csv.trim().split("\n").map((line) => line.split(";"));
        const entities = { "&amp;": "&", "&lt;": "<", "&gt;": ">", "&#123;": "{", "&#125;": "}" };
        const quizStatements = [...made.moodle.matchAll(/<questiontext format="html"><text><!\[CDATA\[([\s\S]*?)\]\]>/g)]
            .map(([, html]) => [...html.matchAll(/<p>(.*?)<\/p>/g)].map(([, text]) => text.replace(/&[#\w]+;/g, (e) => entities[e] ?? e)))
            .map((paragraphs) => paragraphs.slice(0, paragraphs.findIndex((text) => text.startsWith("Ответ ("))));
        assert.equal(quizStatements.length, 30);
        assert.equal(cards.length, 30);
        for (const [index, card] of cards.entries()) {
            const number = String(index + 1).padStart(2, "0");
            assert.equal(card.title, `Вариант ${number}`);
            assert.equal(card.footer, `зерно 7 · Вариант ${number}`);
            assert.deepEqual(card.statement, quizStatements[index]);
            // The window's exercise in the card's words: the numbers as the row has them.
            const fields = Object.fromEntries(header.map((name, at) => [name, rows[index][at]]));
            assert.ok(card.statement[6].startsWith(`Срок выполнения заказа\u00A0— ${fields.Label_L}\u00A0`), card.statement[6]);
        }
        assert.equal(await page.locator("#Seed").inputValue(), "7");
        const coverage = await page.locator("#Coverage td").allTextContents();
        assert.deepEqual(coverage, ["10", "10", "10"]);
        await page.screenshot({ path: path.join(shots, "variants-desktop.png") });
        await fullPageShot(page, path.join(shots, "variants-desktop-full.png"));
        await page.context().close();
    });

    test("bad settings show the core's message in the box; the set on screen stays", async () => {
        const page = await openPage(browser, `${url}?n=4&seed=1`);
        await page.waitForSelector(".card");
        for (const [selector, text, message] of [["#Count", "501", "число вариантов - целое от 1 до 500, а не «501»."],
                                                 ["#Seed", "7,5", "зерно - целое число от 0 до 18446744073709551615, а не «7,5»."],
                                                 ["#Count", "", "число вариантов - целое от 1 до 500, а поле пусто."],
                                                 ["#Seed", "5 000", "зерно - целое число от 0 до 18446744073709551615, а не «5 000»."]]) {
            const before = await page.locator("#Count").inputValue();
            await retype(page, selector, text);
            await page.click("#Create");
            assert.equal(await page.locator("#ErrorText").textContent(), message);
            await page.keyboard.press("Enter");
            assert.equal(await page.locator("#ErrorBox").evaluate((box) => box.open), false);
            assert.equal(await page.locator(".card").count(), 4);
            await retype(page, selector, selector === "#Count" ? before : "1");
        }
        const wrong = await openPage(browser, `${url}?n=3&seed=1&kind=exam`);
        // The address's set is made in the frame after start-up: its box opens then.
        await wrong.waitForFunction(() => document.getElementById("ErrorBox").open);
        assert.equal(await wrong.locator("#ErrorText").textContent(), "вид вариантов - window или schedule, а не «exam».");
        await wrong.context().close();
        await page.context().close();
    });

    test("printed, the cards are four to an A4 page, their text whole", async () => {
        const page = await openPage(browser, `${url}?n=30&seed=7`);
        await page.waitForSelector(".card");
        await page.emulateMedia({ media: "print" });
        const file = path.join(shots, "variants-print.pdf");
        writeFileSync(file, await page.pdf({ preferCSSPageSize: true, printBackground: true }));
        const info = spawnSync("pdfinfo", [file], { encoding: "utf8" }).stdout;
        assert.match(info, /Pages:\s+8\n/);
        assert.match(info, /Page size:.*\(A4\)/);
        const first = spawnSync("pdftotext", ["-f", "1", "-l", "1", file, "-"], { encoding: "utf8" }).stdout;
        const printed = await page.locator(".card .check a").evaluateAll((links) => links.map((a) => a.textContent));
        for (const number of ["01", "02", "03", "04"]) {
            assert.match(first, new RegExp(`Вариант ${number}`));
            assert.match(first, new RegExp(`зерно 7 · Вариант ${number}`));  // the footer, under the check's address
            assert.equal(printed[Number(number) - 1], `${url.replace(/variants\.html$/, "")}index.html?v=${Number(number)}&s=7`);
        }
        // Each address is printed whole on its card, as the page shows it,
        // and its QR code (pdftoppm at 150 dpi, read by zbar) gives it.
        for (const [index, address] of printed.slice(0, 4).entries()) {
            assert.ok(cardText(file, index).replace(/\n/g, "").includes(address), address);
        }
        assert.doesNotMatch(first, /Вариант 05/);
        spawnSync("pdftoppm", ["-r", "150", "-png", "-singlefile", "-f", "1", "-l", "1", file,
                               path.join(shots, "variants-print-150")]);
        const scanned = spawnSync("zbarimg", ["--raw", "-q", path.join(shots, "variants-print-150.png")],
                                  { encoding: "utf8" }).stdout.split("\n").filter(Boolean);
        assert.deepEqual(scanned.sort(), printed.slice(0, 4).sort());
        spawnSync("pdftoppm", ["-r", "60", "-png", "-f", "1", "-l", "1", file, path.join(shots, "variants-print")]);
        await page.context().close();
    });

    test("a schedule's printed card: its address in its own letters, unbroken within a key, not underlined, " +
         "and its QR code gives it", async () => {
        const page = await openPage(browser, `${url}?n=8&seed=4242&kind=schedule&discount=mixed&holding=mixed` +
                                             "&unit=шт.&period=год&days_per_period=250");
        await page.waitForSelector(".card");
        await page.emulateMedia({ media: "print" });
        const looks = await page.locator(".card .check a").evaluateAll((links) => links.map((a) => ({
            text: a.textContent,
            underline: getComputedStyle(a).textDecorationLine,
            font: getComputedStyle(a).fontFamily,
            // Each key with its value on one line.
            split: [...a.querySelectorAll(".piece")].some((piece) => piece.getClientRects().length > 1),
        })));
        for (const [index, look] of looks.entries()) {
            assert.equal(look.text, `${url.replace(/variants\.html$/, "")}schedule.html?v=${index + 1}&s=4242&d=m&r=m&t=24` +
                                    "&u=шт.&p=y&w=250");
            assert.equal(look.underline, "none");
            assert.match(look.font, /Mono/);
            assert.equal(look.split, false);
        }
        const file = path.join(shots, "variants-schedule-print.pdf");
        writeFileSync(file, await page.pdf({ preferCSSPageSize: true, printBackground: true }));
        const first = spawnSync("pdftotext", ["-f", "1", "-l", "1", file, "-"], { encoding: "utf8" }).stdout;
        for (const [index, look] of looks.slice(0, 4).entries()) {
            assert.ok(cardText(file, index).replace(/\n/g, "").includes(look.text), cardText(file, index));
        }
        assert.doesNotMatch(first, /%D1|all-\n|2-\n/);
        spawnSync("pdftoppm", ["-r", "150", "-png", "-singlefile", "-f", "1", "-l", "1", file,
                               path.join(shots, "variants-schedule-print")]);
        const scanned = spawnSync("zbarimg", ["--raw", "-q", path.join(shots, "variants-schedule-print.png")],
                                  { encoding: "utf8" }).stdout.split("\n").filter(Boolean);
        assert.deepEqual(scanned.sort(), looks.slice(0, 4).map((look) => look.text).sort());
        assert.deepEqual(page.problems, []);
        await page.context().close();
    });

    test("an answer right on the student's own earlier one counts as the teacher chooses, as --carry-forward does",
         async () => {
        const page = await openPage(browser, `${url}?n=3&seed=7`);
        await page.waitForSelector(".card");
        const [header, ...rows] = generated(["3", "--seed", "7"]).csv.trim().split("\n").map((line) => line.split(";"));
        const cell = (name) => Number(rows[0][header.indexOf(name)].replace(",", "."));
        // y 100 litres too many; R right; t right on that y.
        const y = cell("order_quantity") + 100, r = cell("reorder_point"), d = cell("demand");
        const t = Math.round((y - r) / d);
        const answers = `variant;y;R;t\n1;${String(y).replace(".", ",")};${rows[0][header.indexOf("reorder_point")]};${t}\n`;
        const answersFile = path.join(scratch, "carried.csv");
        writeFileSync(answersFile, answers);
        for (const choice of ["full", "half", "none"]) {
            await page.selectOption("#CarryForward", choice);
            await page.locator("#Answers").fill(answers);
            await page.click("#Grade");
            await page.waitForSelector("#Graded table");
            const cli = spawnSync(report, ["--grade", answersFile, "--generate", "3", "--seed", "7", "--carry-forward", choice],
                                  { env: { ...process.env, LC_ALL: "C" }, encoding: "utf8" });
            assert.equal(await download(page, "#GradedCsv"), cli.stdout);
            assert.match(cli.stdout, /;верно при вашем y;/);
        }
        assert.ok(await page.locator("#Graded td.mark-carried").count() >= 1);
        assert.deepEqual(page.problems, []);
        await page.context().close();
    });

    test("after a grading with e-mails, the gradebook for Moodle is offered as --gradebook writes it; a half point in the page's mark",
         async () => {
        const page = await openPage(browser, `${url}?n=3&seed=7`);
        await page.waitForSelector(".card");
        assert.equal(await page.locator("#GradebookCsv").isVisible(), false);
        const [header, ...rows] = generated(["3", "--seed", "7"]).csv.trim().split("\n").map((line) => line.split(";"));
        const cell = (row, name) => rows[row][header.indexOf(name)];
        const number = (row, name) => Number(cell(row, name).replace(",", "."));
        // Анна: y 100 litres too many, t right on it (half a point); Борис: right, then resubmitted wrong; Вера: no e-mail.
        const y = number(0, "order_quantity") + 100;
        const t = Math.round((y - number(0, "reorder_point")) / number(0, "demand"));
        const right = (row) => ["order_quantity", "reorder_point", "interval"].map((name) => cell(row, name)).join(";");
        const answers = ["Email;ФИО;variant;y;R;t",
                         `anna@school.ru;Анна;1;${String(y).replace(".", ",")};${cell(0, "reorder_point")};${t}`,
                         `boris@school.ru;Борис;2;${right(1)}`,
                         "boris@school.ru;Борис;2;1;2;3",
                         `;Вера;3;${right(2)}`].join("\n") + "\n";
        const answersFile = path.join(scratch, "gradebook-answers.csv");
        writeFileSync(answersFile, answers);
        const book = path.join(scratch, "gradebook.csv");
        await page.selectOption("#CarryForward", "half");
        await page.locator("#Answers").fill(answers);
        await page.click("#Grade");
        await page.waitForSelector("#Graded table");
        const cli = spawnSync(report, ["--grade", answersFile, "--generate", "3", "--seed", "7", "--carry-forward", "half",
                                       "--gradebook", book], { env: { ...process.env, LC_ALL: "C" }, encoding: "utf8" });
        assert.equal(await page.locator("#GradebookCsv").isVisible(), true);
        assert.equal(await page.locator("#GradebookHint").isVisible(), false);
        assert.equal(await download(page, "#GradebookCsv"), readFileSync(book, "utf8"));
        assert.match(readFileSync(book, "utf8"), /^Email,процент,отзыв\nanna@school.ru,50,/);
        assert.equal(await download(page, "#GradedCsv"), cli.stdout);
        // The page shows the half point with its own mark (ru-RU: the comma).
        const shown = await page.locator("#Graded table").first().locator("tbody tr").evaluateAll((trs) =>
            trs.map((tr) => [...tr.children].map((td) => td.textContent)));
        assert.equal(shown[0].at(-3), "1,5");
        assert.deepEqual(shown[1].slice(-3), ["", "", "не учтена: ответ заменён строкой 4"]);
        await page.locator("#GradingTitle").scrollIntoViewIfNeeded();
        await fullPageShot(page, path.join(shots, "variants-gradebook.png"));
        // Without e-mails: no gradebook, and the page says why.
        await page.locator("#Answers").fill("variant;y;R;t\n1;1;2;3\n");
        await page.click("#Grade");
        await page.waitForFunction(() => document.getElementById("GradebookCsv").hidden);
        assert.equal(await page.locator("#GradebookHint").isVisible(), true);
        assert.deepEqual(page.problems, []);
        await page.context().close();
    });

    test("a pasted table of answers is graded as tarvel-report --grade grades it, with the chart", async () => {
        const page = await openPage(browser, `${url}?n=6&seed=7`);
        await page.waitForSelector(".card");
        const [, ...rows] = generated(["6", "--seed", "7"]).csv.trim().split("\n").map((line) => line.split(";"));
        // Right answers, one of them with a unit and the point, one empty, one not a number, one not in the key.
        const answers = ["Ученик;variant;y;R;t",
                         `Анна;1;${rows[0][12]};${rows[0][13]};${rows[0][14]}`,
                         `Борис;2;${rows[1][12]} л;${rows[1][13].replace(",", ".")};`,
                         "Вера;3;abc;1;2",
                         "Глеб;9;1;2;3"].join("\n") + "\n";
        await page.click("#Answers");
        await page.keyboard.insertText(answers);
        await page.click("#Grade");
        await page.waitForSelector("#Graded table");
        const marks = await page.locator("#Graded table").first().locator("tbody tr").evaluateAll((trs) =>
            trs.map((tr) => [...tr.children].map((cell) => cell.textContent)));
        assert.deepEqual(marks[0].slice(3, 9).filter((_, i) => i % 2 === 0), ["верно", "верно", "верно"]);
        assert.equal(marks[1][7], "нет ответа");
        assert.equal(marks[2][3], "не прочитано: «abc» - не число");
        assert.equal(marks[3].at(-1), "варианта «9» нет в ключе");
        const answersFile = path.join(scratch, "answers.csv");
        writeFileSync(answersFile, answers);
        const cli = spawnSync(report, ["--grade", answersFile, "--generate", "6", "--seed", "7"],
                              { env: { ...process.env, LC_ALL: "C" }, encoding: "utf8" });
        assert.equal(cli.status, 1);
        assert.equal(await download(page, "#GradedCsv"), cli.stdout);
        assert.ok(await page.locator("#GradeChart svg").count() === 1);
        assert.equal(await page.locator("#GradeSummary").textContent(),
                     "Проверено; не полностью проверены строки: 2 (почему — сказано в последнем столбце, «ошибка строки»).");
        // The same table opened as a Russian Excel saves it (Windows-1251): decoded, graded the same.
        const excel = spawnSync("iconv", ["-f", "UTF-8", "-t", "WINDOWS-1251"], { input: answers }).stdout;
        const pasted = await page.locator("#GradedCsv").getAttribute("href");
        await page.setInputFiles("#AnswersFile", { name: "answers.csv", mimeType: "text/csv", buffer: excel });
        await page.waitForFunction(() => document.querySelector("#Graded tbody th").textContent === "Анна");
        const fromFile = await page.locator("#Graded table").first().locator("tbody tr").evaluateAll((trs) =>
            trs.map((tr) => [...tr.children].map((cell) => cell.textContent)));
        assert.deepEqual(fromFile, marks);
        // ... and offered back in Windows-1251: tarvel-report's bytes for that file.
        await page.waitForFunction((before) => document.getElementById("GradedCsv").getAttribute("href") !== before,
                                   pasted);
        const excelFile = path.join(scratch, "answers-1251.csv");
        writeFileSync(excelFile, excel);
        const cliExcel = spawnSync(report, ["--grade", excelFile, "--generate", "6", "--seed", "7"],
                                   { env: { ...process.env, LC_ALL: "C" } });
        assert.deepEqual(await download(page, "#GradedCsv", null), cliExcel.stdout);
        // A UTF-8 file with its mark keeps it.
        writeFileSync(answersFile, "\uFEFF" + answers);
        const offered = await page.locator("#GradedCsv").getAttribute("href");
        await page.setInputFiles("#AnswersFile", answersFile);
        await page.waitForFunction((before) => document.getElementById("GradedCsv").getAttribute("href") !== before,
                                   offered);
        const marked = spawnSync(report, ["--grade", answersFile, "--generate", "6", "--seed", "7"],
                                 { env: { ...process.env, LC_ALL: "C" } });
        assert.deepEqual(await download(page, "#GradedCsv", null), marked.stdout);
        await page.setInputFiles("#AnswersFile", { name: "answers.xlsx", mimeType: "application/zip",
                                                   buffer: Buffer.from([0x50, 0x4b, 0x03, 0x04, 0, 0, 0, 0]) });
        await page.waitForFunction(() => document.getElementById("ErrorBox").open);  // the file is read asynchronously
        assert.equal(await page.locator("#ErrorText").textContent(), "это не CSV: сохраните таблицу как CSV (лучше в UTF-8)");
        await page.keyboard.press("Enter");
        await page.locator("#GradingTitle").scrollIntoViewIfNeeded();
        await fullPageShot(page, path.join(shots, "variants-graded.png"));
        assert.deepEqual(page.problems, []);
        await page.context().close();
    });

    test("the other pages link here", async () => {
        for (const from of ["", "schedule.html"]) {
            const page = await openPage(browser, new URL(from, server.url).href);
            await page.getByRole("link", { name: "Варианты для класса" }).first().click();
            await page.waitForSelector("html[data-ready]");
            assert.match(page.url(), /variants\.html$/);
            await page.context().close();
        }
    });

    for (const [name, size] of [["390 × 844", { width: 390, height: 844 }], ["320 × 640", { width: 320, height: 640 }]]) {
        test(`on a phone (${name}): one column, legible cards and key, 44-pixel targets`, async () => {
            const page = await openPage(browser, url, { ...phone, viewport: size });
            await page.tap("#KindSchedule");
            await page.tap("#Create");
            await page.waitForSelector(".card");
            const layout = await page.evaluate(() => ({
                scrollWidth: document.scrollingElement.scrollWidth,
                controls: [...document.querySelectorAll("#VariantsForm input[type=text], #VariantsForm select, #VariantsForm button, .downloads a, .downloads button")]
                    .filter((element) => !element.closest("[hidden]"))  // the graded table's link, before grading
                    .map((element) => ({
                        name: element.id || element.textContent,
                        font: parseFloat(getComputedStyle(element).fontSize),
                        height: element.getBoundingClientRect().height,
                        width: element.getBoundingClientRect().width,
                    })),
                texts: [...document.querySelectorAll(".card p, .card li, .working-table th, .working-table td")]
                    .map((element) => parseFloat(getComputedStyle(element).fontSize)),
                cards: [...document.querySelectorAll(".card")].map((card) => card.getBoundingClientRect().right),
                regions: [...document.querySelectorAll(".table-scroll")].map((region) => region.getBoundingClientRect().right),
            }));
            assert.ok(layout.scrollWidth <= size.width, `scrolls sideways: ${layout.scrollWidth}`);
            for (const control of layout.controls) {
                assert.ok(control.font >= 16, `${control.name}: ${control.font} px`);
                assert.ok(control.height >= 44 && control.width >= 44, `${control.name}: ${control.width} × ${control.height}`);
            }
            for (const font of layout.texts) assert.ok(font >= 12, `${font} px`);
            for (const right of [...layout.cards, ...layout.regions]) assert.ok(right <= size.width, `ends at ${right}`);
            await page.screenshot({ path: path.join(shots, `variants-phone-${size.width}x${size.height}.png`) });
            await page.locator(".card").first().scrollIntoViewIfNeeded();
            await page.screenshot({ path: path.join(shots, `variants-phone-${size.width}x${size.height}-card.png`) });
            assert.deepEqual(page.problems, []);
            await page.context().close();
        });
    }

    test("the graded table at 1280, 390 and 320 px: every cell legible, marks in colour and words", async () => {
        const [, ...rows] = generated(["6", "--seed", "7"]).csv.trim().split("\n").map((line) => line.split(";"));
        const answers = ["Ученик;variant;y;R;t", `Анна;1;${rows[0][12]};${rows[0][13]};${rows[0][14]}`,
                         `Борис;2;${rows[1][11]};${rows[1][13]};1`, "Вера;3;abc;1;2", "Глеб;9;1;2;3"].join("\n") + "\n";
        for (const [name, options] of [["1280 × 800", { viewport: { width: 1280, height: 800 } }],
                                       ["390 × 844", phone],
                                       ["320 × 640", { ...phone, viewport: { width: 320, height: 640 } }]]) {
            const page = await openPage(browser, `${url}?n=6&seed=7`, options);
            await page.waitForSelector(".card");
            await page.fill("#Answers", answers);
            await page.click("#Grade");
            await page.waitForSelector("#Graded table");
            await page.waitForFunction(() => new Promise((done) => requestAnimationFrame(() => done(true))));
            const layout = await page.evaluate(() => ({
                scrollWidth: document.scrollingElement.scrollWidth,
                regions: [...document.querySelectorAll("#Graded .table-scroll")].map((region) => ({
                    overflows: region.scrollWidth > region.clientWidth + 1,
                    hinted: !region.previousElementSibling.hidden,
                })),
                fonts: [...document.querySelectorAll("#Graded th, #Graded td")]
                    .map((cell) => parseFloat(getComputedStyle(cell).fontSize)),
                marks: [...document.querySelectorAll("#Graded td.mark")].map((cell) =>
                    [cell.className, cell.textContent, getComputedStyle(cell).backgroundColor]),
                chart: [...document.querySelectorAll("#GradeChart svg text")].map((text) => text.textContent),
            }));
            assert.ok(layout.scrollWidth <= options.viewport.width, `${name}: the page scrolls sideways`);
            // A table wider than its region scrolls inside it, and says so above it.
            for (const region of layout.regions) assert.equal(region.hinted, region.overflows, name);
            if (name.startsWith("1280")) assert.ok(layout.regions.every((region) => !region.overflows), "fits at 1280");
            for (const font of layout.fonts) assert.ok(font >= 12, `${name}: ${font} px`);
            const colour = (kind) => layout.marks.find(([className]) => className === `mark mark-${kind}`);
            assert.equal(colour("right")[1], "верно");
            assert.match(colour("wrong")[1], /^неверно/);
            assert.match(colour("unread")[1], /^не прочитано/);
            assert.notEqual(colour("right")[2], colour("wrong")[2]);
            assert.ok(layout.chart.every((text) => !text.includes("…")), layout.chart.join(" | "));
            await page.locator("#GradingTitle").scrollIntoViewIfNeeded();
            await page.locator(".grading").screenshot({ path: path.join(shots, `variants-graded-${options.viewport.width}.png`) });
            assert.deepEqual(page.problems, []);
            await page.context().close();
        }
    });

    test("axe finds nothing, on a desktop and a phone, at start-up, with a set and with the error box", async () => {
        for (const [name, options] of [["desktop", desktop], ["phone", phone]]) {
            const page = await openAudited(browser, url, options);
            const audit = (state) => page.audit(`${name}, ${state}`);
            await audit("start-up");
            await page.click("#KindSchedule");
            await page.click("#Create");
            await page.waitForSelector(".card");
            await audit("with a set");
            await page.fill("#Answers", "variant;y;R;t\n1;1;2;3\n2;;;\n");
            await page.click("#Grade");
            await page.waitForSelector("#Graded table");
            await audit("answers graded");
            await page.fill("#Count", "0");
            await page.click("#Create");
            assert.equal(await page.locator("#ErrorBox").evaluate((box) => box.open), true);
            await audit("the error box open");
            await page.context().close();
        }
    });
});
