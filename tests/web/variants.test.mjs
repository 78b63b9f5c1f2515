// The teacher's page in Chromium, headless: a set made from settings typed
// with real keys, its key CSV and Moodle XML the same bytes as
// tarvel-report --generate's, a set opened from its address at once, the
// error box for bad settings, the cards printed four to an A4 page, the
// answers graded as tarvel-report --grade grades them (pasted, CSV files,
// workbooks), nothing stale after a new set or a failed grading, the marks,
// the name column in view, the phone's screens, axe-core in every state.
// Screenshots go to build-web/screenshots/.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { describe, test } from "node:test";
import { desktop, fullPageShot, openAudited, openPage, phone, report, root, shots, withBrowser } from "./harness.mjs";

const scratch = mkdtempSync(path.join(tmpdir(), "tarvel-variants-"));
// The command line's reading of a workbook, printed (tests/workbook_csv.cpp).
const workbookCsv = process.env.TARVEL_WORKBOOK_CSV || path.join(path.dirname(report), "../tests/workbook_csv");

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

        // Monthly demand with an annual holding, in roubles: the command line's own set, and the same set
        // again from its address.
        await page.selectOption("#Period", "месяц");
        await retype(page, "#DaysPerPeriod", "30");
        await page.selectOption("#HoldingPeriod", "год");
        await retype(page, "#Currency", "руб.");
        await page.click("#Create");
        await page.waitForFunction(() => document.querySelector(".card .statement p").textContent.startsWith("Месячный"));
        assert.match(await page.locator(".card").first().textContent(), /в\sгод\s—\sh\s=\s[\d,]+\sруб\./);
        const monthly = generated(["12", "--seed", "7", "--kind", "schedule", "--discount", "mixed", "--holding",
                                   "mixed", "--tiers", "2-5", "--unit", "шт.", "--period", "месяц",
                                   "--days-per-period", "30", "--holding-period", "год", "--currency", "руб."]);
        assert.equal(await download(page, "#KeyCsv"), monthly.csv);
        assert.equal(await download(page, "#MoodleXml"), monthly.moodle);
        assert.match(page.url(), /&holding_period=%D0%B3%D0%BE%D0%B4&currency=%D1%80%D1%83%D0%B1\.$/);
        const again = await openPage(browser, page.url());
        await again.waitForSelector(".card");
        assert.equal(await again.locator("#HoldingPeriod").inputValue(), "год");
        assert.equal(await again.locator("#Currency").inputValue(), "руб.");
        assert.equal(await download(again, "#KeyCsv"), monthly.csv);
        assert.deepEqual(again.problems, []);
        await again.context().close();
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

    test("the holding's and the discount's choices speak the unit, the money and the periods set, as the cards do",
         async () => {
        const nb = "\u00a0";
        const choices = async (page) => [
            ...await page.locator("#Holding option").allTextContents(),
            ...await page.locator("#Discount option").allTextContents(),
        ];
        const garage = ["h, $ за литр в сутки", "доля i цены литра в сутки", "то и другое поровну", "на весь заказ",
                        "на литры сверх порога", "та и другая поровну"];
        const page = await openAudited(browser, url, phone);
        assert.deepEqual(await choices(page), garage);
        await page.click("#KindSchedule");
        // Typed with real keys, each setting as it changes.
        await retype(page, "#Unit", "шт.");
        assert.deepEqual(await choices(page), ["h, $ за 1 шт. в сутки", `доля i цены 1${nb}шт. в сутки`,
                                               "то и другое поровну", "на весь заказ", "на единицы сверх порога",
                                               "та и другая поровну"]);
        await page.selectOption("#Period", "месяц");
        await page.selectOption("#HoldingPeriod", "год");
        await retype(page, "#Currency", "руб.");
        const own = ["h, руб. за 1 шт. в год", `доля i цены 1${nb}шт. в год`, "то и другое поровну", "на весь заказ",
                     "на единицы сверх порога", "та и другая поровну"];
        assert.deepEqual(await choices(page), own);
        await page.audit("the choices in the settings' own words, on a phone");
        await fullPageShot(page, path.join(shots, "variants-choices-own-unit-phone.png"));
        // The holding's period as the demand's: the month's.
        await page.selectOption("#HoldingPeriod", "");
        assert.equal(await page.locator("#Holding option").first().textContent(), "h, руб. за 1 шт. в месяц");
        // The cards say the same words.
        const cards = path.join(scratch, "choices.pdf");
        const run = spawnSync(report, ["--generate", "4", "--seed", "11", "--kind", "schedule", "--discount", "incremental",
                                       "--unit", "шт.", "--period", "месяц", "--holding-period", "год",
                                       "--currency", "руб.", "--cards", cards], { env: { ...process.env, LC_ALL: "C" } });
        assert.equal(run.status, 0);
        const card = cardText(cards, 0).split(/\s+/).join(" ");
        assert.match(card, /Хранение 1 шт\. в год — h = [\d,]+ руб\./);
        assert.match(card, /Скидка на единицы сверх порога/);
        // Emptied, the unit and the money are the garage's again; from an address, the address's.
        await retype(page, "#Unit", "");
        await retype(page, "#Currency", "");
        await page.selectOption("#Period", "день");
        assert.deepEqual(await choices(page), garage);
        await page.context().close();
        const opened = await openPage(browser, `${url}?kind=schedule&unit=${encodeURIComponent("кг")}&period=${
            encodeURIComponent("неделя")}&currency=${encodeURIComponent("у.е.")}`);
        assert.deepEqual((await choices(opened)).slice(0, 2), ["h, у.е. за 1 кг в неделю", `доля i цены 1${nb}кг в неделю`]);
        await opened.context().close();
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

    test("every card's QR code of a long address reads from its print at 150 dpi", async () => {
        const page = await openPage(browser, `${url}?n=30&seed=2027&kind=schedule&discount=mixed&holding=mixed` +
                                             "&unit=шт.&period=месяц&holding_period=год&currency=руб.");
        await page.waitForSelector(".card");
        await page.emulateMedia({ media: "print" });
        const addresses = await page.locator(".card .check a").allTextContents();
        assert.equal(addresses.length, 30);
        // Each blank with its unit on one line beside the larger code («t0 = ___ раб. дн.» broke at «дн.»).
        const tall = await page.locator(".card .blanks li").evaluateAll((items) => items.filter((li) =>
            li.getBoundingClientRect().height > 1.8 * parseFloat(getComputedStyle(li).fontSize)).map((li) => li.textContent));
        assert.deepEqual(tall, []);
        const file = path.join(scratch, "long-addresses.pdf");
        writeFileSync(file, await page.pdf({ format: "A4", printBackground: true }));  // the browser's own margins
        spawnSync("pdftoppm", ["-r", "150", "-png", file, path.join(scratch, "long-addresses")]);
        const scanned = readdirSync(scratch).filter((name) => /^long-addresses-\d+\.png$/.test(name)).flatMap((name) =>
            spawnSync("zbarimg", ["--raw", "-q", path.join(scratch, name)], { encoding: "utf8" }).stdout.split("\n")
                .filter(Boolean));
        assert.deepEqual(scanned.sort(), [...addresses].sort());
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
        assert.equal(await page.locator("#ErrorText").textContent(),
                     "таблицу .xlsx или .ods не удалось прочитать: нет оглавления архива.");
        await page.keyboard.press("Enter");
        // A file that cannot be graded leaves nothing of the grading before it.
        assert.equal(await page.locator("#Graded table").count(), 0);
        assert.equal(await page.locator("#GradedCsv").isVisible(), false);
        await page.setInputFiles("#AnswersFile", answersFile);
        await page.waitForSelector("#Graded table");
        await page.locator("#GradingTitle").scrollIntoViewIfNeeded();
        await fullPageShot(page, path.join(shots, "variants-graded.png"));
        assert.deepEqual(page.problems, []);
        await page.context().close();
    });

    test("the methods of the program's table are offered too: an EOQ set chosen with keys, its files tarvel-report's, " +
         "its cards' checks on its page, a class graded by it", async () => {
        const page = await openPage(browser, url);
        await retype(page, "#Count", "8");
        await retype(page, "#Seed", "7");
        // The exercise's choices are one radio group: the arrow keys move along it.
        const scheduleSettingsOff = () => page.evaluate(() => document.getElementById("ScheduleSettings").disabled);
        await page.click("#KindSchedule");
        assert.equal(await scheduleSettingsOff(), false);
        await page.keyboard.press("ArrowDown");
        assert.equal(await page.locator("#Kind_eoq").isChecked(), true);
        assert.equal(await scheduleSettingsOff(), true);
        await page.click("#Create");
        await page.waitForSelector(".card");
        assert.equal(await page.locator(".card").count(), 8);
        assert.match(page.url(), /\?n=8&seed=7&kind=eoq$/);
        const quiz = path.join(scratch, "eoq-quiz.xml");
        const cli = spawnSync(report, ["--model", "eoq", "--generate", "8", "--seed", "7", "--moodle", quiz],
                              { env: { ...process.env, LC_ALL: "C" }, encoding: "utf8" });
        assert.equal(cli.status, 0, cli.stderr);
        assert.equal(await download(page, "#KeyCsv"), cli.stdout);
        assert.equal(await download(page, "#MoodleXml"), readFileSync(quiz, "utf8"));
        const first = page.locator(".card").first();
        assert.match(await first.textContent(), /Найдите оптимальный размер заказа y/);
        const [, ...rows] = cli.stdout.trim().split("\n").map((line) => line.split(";"));
        assert.equal(new URL(await first.locator("a").first().getAttribute("href"), url).href,
                     new URL(`eoq.html?v=1&D=${rows[0][2]}&K=${rows[0][3]}&h=${rows[0][4]}&L=${rows[0][7]}`, url).href);
        assert.match(await page.locator("#Summary").textContent(), /экономичный размер заказа/);
        // A class's answers graded by the set, as tarvel-report grades them by the same key.
        const answers = ["Ученик;variant;y;t0;TCU;R", `Анна;1;${rows[0][8]};${rows[0][9]};${rows[0][13]};${rows[0][16]}`,
                         "Борис;2;1;;;"].join("\n") + "\n";
        await page.click("#Answers");
        await page.keyboard.insertText(answers);
        await page.click("#Grade");
        await page.waitForSelector("#Graded table");
        const answersFile = path.join(scratch, "eoq-answers.csv");
        writeFileSync(answersFile, answers);
        const graded = spawnSync(report, ["--grade", answersFile, "--model", "eoq", "--generate", "8", "--seed", "7"],
                                 { env: { ...process.env, LC_ALL: "C" }, encoding: "utf8" });
        assert.equal(graded.status, 0, graded.stderr);
        assert.equal(await download(page, "#GradedCsv"), graded.stdout);
        assert.match(graded.stdout, /^Анна;1;.*;4;100;$/m);
        // Opened from its address, the set is the same.
        const again = await openPage(browser, page.url());
        await again.waitForSelector(".card");
        assert.equal(await again.locator("#Kind_eoq").isChecked(), true);
        assert.equal(await download(again, "#KeyCsv"), cli.stdout);
        await fullPageShot(again, path.join(shots, "variants-eoq.png"));
        // A set in months, holding a year, in roubles: the unit's controls serve the model too.
        assert.equal(await again.evaluate(() => document.getElementById("UnitSettings").disabled), false);
        await again.selectOption("#Period", "месяц");
        await again.selectOption("#HoldingPeriod", "год");
        await retype(again, "#Currency", "руб.");
        await again.click("#Create");
        await again.waitForFunction(() => location.search.includes("period="));
        const monthly = spawnSync(report, ["--model", "eoq", "--generate", "8", "--seed", "7", "--period", "месяц",
                                           "--holding-period", "год", "--currency", "руб."],
                                  { env: { ...process.env, LC_ALL: "C" }, encoding: "utf8" });
        assert.equal(monthly.status, 0, monthly.stderr);
        assert.equal(await download(again, "#KeyCsv"), monthly.stdout);
        assert.match(await again.locator(".card").first().textContent(), /руб\. в год/);
        assert.match(new URL(again.url()).search, /&period=/);
        assert.deepEqual(page.problems, []);
        assert.deepEqual(again.problems, []);
        await again.context().close();
        await page.context().close();
    });

    test("a new set, or a grading that fails, leaves nothing of the results before it: marks, chart or file", async () => {
        // Past the page's Content-Security-Policy, to see whether a withdrawn file can still be fetched.
        const page = await openPage(browser, url, { ...desktop, bypassCSP: true });
        await retype(page, "#Count", "6");
        await retype(page, "#Seed", "7");
        await page.keyboard.press("Enter");
        await page.waitForSelector(".card");
        const rows = (seed) => generated(["6", "--seed", seed]).csv.trim().split("\n").slice(1).map((line) => line.split(";"));
        const answers = (key) => ["ФИО;variant;y;R;t", ...key.map((row, i) => `Ученик ${i + 1};${i + 1};${row[12]};${row[13]};${row[14]}`)]
            .join("\n") + "\n";
        const seven = answers(rows("7"));
        const answersFile = path.join(scratch, "stale.csv");
        writeFileSync(answersFile, seven);
        await page.click("#Answers");
        await page.keyboard.insertText(seven);
        await page.click("#Grade");
        await page.waitForSelector("#Graded table");
        const results = () => page.evaluate(() => ({
            tables: document.querySelectorAll("#Graded table").length,
            chart: document.querySelectorAll("#GradeChart svg").length,
            status: document.getElementById("GradeSummary").textContent,
            link: document.getElementById("GradedCsv").hidden ? null : document.getElementById("GradedCsv").getAttribute("href"),
        }));
        const graded = await results();
        assert.equal(graded.tables, 2);
        assert.equal(graded.chart, 1);
        assert.equal(graded.status, "Проверено.");
        assert.match(graded.link, /^blob:/);
        // The file itself, freed once withdrawn: nothing can download it.
        const fetched = (href) => page.evaluate((link) => fetch(link).then(() => true, () => false), href);
        assert.equal(await fetched(graded.link), true);
        const nothing = { tables: 0, chart: 0, status: "", link: null };

        // Another seed, «Создать» by its key: the marks were of the set before.
        await retype(page, "#Seed", "8");
        await page.keyboard.press("Enter");
        await page.waitForFunction(() => document.getElementById("Seed").value === "8" && location.search.includes("seed=8"));
        assert.deepEqual(await results(), nothing);
        assert.equal(await page.locator("#GradedCsv").getAttribute("href"), "#");
        assert.equal(await fetched(graded.link), false);
        // Graded again, by the new set: tarvel-report's table for seed 8.
        await page.click("#Grade");
        await page.waitForSelector("#Graded table");
        const cli = spawnSync(report, ["--grade", answersFile, "--generate", "6", "--seed", "8"],
                              { env: { ...process.env, LC_ALL: "C" }, encoding: "utf8" });
        assert.equal(await download(page, "#GradedCsv"), cli.stdout);
        const eight = await results();

        // A grading that fails: no variant column. Its box, and nothing left of the grading before.
        await page.locator("#Answers").fill("");
        await page.click("#Answers");
        await page.keyboard.insertText("Ученик;y\nАнна;1\n");
        await page.click("#Grade");
        assert.equal(await page.locator("#ErrorText").textContent(), "в таблице ответов нет столбца variant (номер варианта)");
        await page.keyboard.press("Enter");
        assert.deepEqual(await results(), nothing);
        assert.equal(await fetched(eight.link), false);
        // A file that is not a table, a marks setting refused: the same.
        for (const fail of [
            async () => page.setInputFiles("#AnswersFile", { name: "a.csv", mimeType: "text/csv", buffer: Buffer.from([0, 1, 2, 0, 0]) }),
            async () => { await page.click("#Marks"); await page.keyboard.type("85,70,50"); await page.keyboard.press("Enter"); },
        ]) {
            await page.setInputFiles("#AnswersFile", answersFile);
            await page.waitForSelector("#Graded table");
            const before = await results();
            await fail();
            await page.waitForFunction(() => document.getElementById("ErrorBox").open);
            await page.keyboard.press("Enter");
            assert.deepEqual(await results(), nothing);
            assert.equal(await fetched(before.link), false);
        }
        assert.equal(await page.locator("#ErrorText").textContent(),
                     "оценка - три порога в процентах по возрастанию, от 0 до 100, например 50,70,85, а не «85,70,50».");
        // A workbook opened, graded as it opens; «Проверить» grades it again: with the marks now set, and
        // after a new set, by that set. tarvel-report's bytes each time.
        const book = path.join(root, "tests/workbooks/answers.xlsx");
        const cliBook = (seed, ...more) => spawnSync(report, ["--grade", book, "--generate", "6", "--seed", seed, ...more],
                                                     { env: { ...process.env, LC_ALL: "C" } }).stdout;
        await retype(page, "#Marks", "");
        await page.setInputFiles("#AnswersFile", book);
        await page.waitForSelector("#Graded table");
        assert.deepEqual(await download(page, "#GradedCsv", null), cliBook("8"));
        await retype(page, "#Marks", "50,70,85");
        await page.click("#Grade");
        await page.waitForSelector("#Graded table.class-marks");
        assert.deepEqual(await download(page, "#GradedCsv", null), cliBook("8", "--marks", "50,70,85"));
        await retype(page, "#Seed", "9");
        await page.keyboard.press("Enter");
        await page.waitForFunction(() => location.search.includes("seed=9"));
        assert.deepEqual(await results(), nothing);
        await page.click("#Grade");
        await page.waitForSelector("#Graded table.class-marks");
        assert.deepEqual(await download(page, "#GradedCsv", null), cliBook("9", "--marks", "50,70,85"));
        // Edited, the pasted table is what is graded again.
        await page.locator("#Answers").fill(seven);
        await page.click("#Grade");
        await page.waitForFunction(() => document.querySelector("#Graded tbody th")?.textContent === "Ученик 1");
        // The withdrawn files' fetches failed, as they must; nothing else went wrong.
        assert.deepEqual(page.problems.filter((problem) => !problem.endsWith("net::ERR_FILE_NOT_FOUND")), []);
        await page.context().close();
    });

    test("the five-point marks as --marks gives them, the class's count of each and their average", async () => {
        const page = await openPage(browser, `${url}?n=6&seed=7`);
        await page.waitForSelector(".card");
        const [header, ...rows] = generated(["6", "--seed", "7"]).csv.trim().split("\n").map((line) => line.split(";"));
        const [y, r, t] = ["order_quantity", "reorder_point", "cycle_days"].map((name) => header.indexOf(name));
        assert.ok(y > 0 && r > 0, header.join(";"));
        const right = (i) => [rows[i][y], rows[i][r], rows[i][t > 0 ? t : 14]];
        const answers = ["ФИО;variant;y;R;t",
                         `Анна;1;${right(0).join(";")}`,        // 100 %: 5
                         `Борис;2;${right(1).slice(0, 2).join(";")};0`,  // 67 %
                         `Вера;3;${right(2)[0]};1;1`,          // 33 %
                         "Глеб;4;1;2;3",                       // 0 %
                         "",                                   // an empty line: the rows after it are rows still
                         `Дина;5;${right(4).join(";")}`,
                         "Анна;1;1;1;1",                       // replaces Анна's first row: 0 %
                         `Ефим;6;${right(5)[0]};${right(5)[1]};0`,
                         "Жанна;99;1;2;3"].join("\n") + "\n";  // no such variant: no mark
        const answersFile = path.join(scratch, "marks.csv");
        writeFileSync(answersFile, answers);
        await page.locator("#Answers").fill(answers);
        await page.click("#Marks");
        await page.keyboard.type("50,70,85");
        await page.keyboard.press("Enter");
        await page.waitForSelector("#Graded table.class-marks");
        const cli = spawnSync(report, ["--grade", answersFile, "--generate", "6", "--seed", "7", "--marks", "50,70,85"],
                              { env: { ...process.env, LC_ALL: "C" }, encoding: "utf8" });
        assert.equal(await download(page, "#GradedCsv"), cli.stdout);
        // The CLI's marks, of the rows its summary counts («строк: 8, из них заменены ...: 1»).
        const lines = cli.stdout.split("\n").map((line) => line.split(";"));
        const gradedHeader = lines[0];
        const mark = gradedHeader.indexOf("оценка");
        const problem = gradedHeader.indexOf("ошибка строки");
        const counted = lines.slice(1, lines.findIndex((line) => line[0] === "сводка") - 1)
            .filter((line) => line.length > 1 && !line[problem].startsWith("не учтена") && line[mark] !== "")
            .map((line) => Number(line[mark]));
        assert.equal(counted.length, 6);
        const count = (m) => String(counted.filter((value) => value === m).length);
        assert.ok(cli.stdout.includes("\nстрок: 8, из них заменены более поздним ответом: 1"), cli.stdout);
        assert.ok(cli.stdout.includes("\n\nДина;5;"), cli.stdout);  // the empty line kept
        const shown = await page.locator("#Graded table.class-marks").evaluate((table) => ({
            headings: [...table.querySelectorAll("thead th")].map((th) => th.textContent),
            counts: [...table.querySelectorAll("tbody td")].map((td) => td.textContent),
            caption: table.caption.textContent,
        }));
        assert.deepEqual(shown, { headings: ["Оценка", "5", "4", "3", "2"], counts: [count(5), count(4), count(3), count(2)],
                                  caption: "Оценки класса" });
        const sum = counted.reduce((a, b) => a + b, 0);
        const hundredths = Math.floor((200 * sum + counted.length) / (2 * counted.length));  // half up
        const average = `${Math.floor(hundredths / 100)},${String(hundredths % 100).padStart(2, "0")}`;
        assert.equal(await page.locator("#MarkAverage").textContent(), `Средняя оценка: ${average}.`);
        await page.locator("#Graded table.class-marks").scrollIntoViewIfNeeded();
        await page.locator(".grading").screenshot({ path: path.join(shots, "variants-marks.png") });
        // The marks' column is in the page's table too; without a setting, neither it nor the counts.
        assert.ok((await page.locator("#Graded table.graded-table thead th").allTextContents()).includes("оценка"));
        assert.deepEqual(await page.locator("#Graded table.graded-table tbody th").allTextContents(),
                         ["Анна", "Борис", "Вера", "Глеб", "Дина", "Анна", "Ефим", "Жанна"]);
        await retype(page, "#Marks", "");
        await page.click("#Grade");
        await page.waitForFunction(() => !document.querySelector("#Graded table.class-marks"));
        assert.ok(!(await page.locator("#Graded table.graded-table thead th").allTextContents()).includes("оценка"));
        assert.deepEqual(page.problems, []);
        await page.context().close();
    });

    test("the name column stays in view while the marks scroll sideways, at 1280, 390 and 320 px", async () => {
        const settings = "n=6&seed=7&kind=schedule&discount=mixed&holding=mixed&tiers=2-5";
        const [, ...rows] = generated(["6", "--seed", "7", "--kind", "schedule", "--discount", "mixed", "--holding", "mixed",
                                       "--tiers", "2-5"]).csv.trim().split("\n").map((line) => line.split(";"));
        // A form's export: its time first, the student's name second, a comment at the end.
        const answers = ["Отметка времени;ФИО;Вариант;y;c;j;R;t0;Комментарий",
                         ...rows.map((row, i) => `18.12.2026 10:0${i}:00;Ученица Анастасия Константинопольская ${i + 1};${i + 1};1;2;3;4;5;сдано вовремя`)]
            .join("\n") + "\n";
        for (const [name, options] of [["1280 × 800", { viewport: { width: 1280, height: 800 } }],
                                       ["390 × 844", phone],
                                       ["320 × 640", { ...phone, viewport: { width: 320, height: 640 } }]]) {
            const page = await openPage(browser, `${url}?${settings}`, options);
            await page.waitForSelector(".card");
            await page.locator("#Answers").fill(answers);
            await (options.hasTouch ? page.tap("#Grade") : page.click("#Grade"));
            await page.waitForSelector("#Graded table");
            const region = page.locator("#Graded .table-scroll").first();
            await region.scrollIntoViewIfNeeded();
            const measure = () => region.evaluate((scroller) => {
                const box = scroller.getBoundingClientRect();
                const names = [...scroller.querySelectorAll(".name")];
                return {
                    scrollLeft: scroller.scrollLeft,
                    overflows: scroller.scrollWidth > scroller.clientWidth + 1,
                    names: names.map((cell) => {
                        // Each cell brought into the window's height (the page scrolls up and down, not the table).
                        const top = cell.getBoundingClientRect().top;
                        if (top < 0 || top + 20 > innerHeight) scrollBy(0, top - innerHeight / 3);
                        const at = cell.getBoundingClientRect();
                        const shown = document.elementFromPoint(at.left + at.width / 2, at.top + Math.min(at.height / 2, 8));
                        return {
                            text: cell.textContent, tag: cell.tagName, scope: cell.scope,
                            inside: at.left >= box.left - 0.5 && at.right <= box.right + 0.5 && at.width > 20,
                            onTop: cell.contains(shown),
                            background: getComputedStyle(cell).backgroundColor,
                        };
                    }),
                };
            });
            const before = await measure();
            assert.ok(before.overflows, `${name}: the table fits, nothing to scroll`);
            // Scrolled sideways as a person does: the wheel (or a swipe's) over the table.
            await page.evaluate(() => document.querySelector("#Graded .table-scroll").scrollIntoView());
            const box = await region.boundingBox();
            await page.mouse.move(box.x + box.width / 2, Math.max(box.y, 0) + 60);
            await page.mouse.wheel(4000, 0);
            await page.waitForFunction(() => document.querySelector("#Graded .table-scroll").scrollLeft > 0);
            const after = await measure();
            assert.ok(after.scrollLeft > 200, `${name}: scrolled ${after.scrollLeft}`);
            assert.equal(after.names.length, 7);
            assert.deepEqual(after.names.map((cell) => [cell.tag, cell.scope]),
                             [["TH", "col"], ...Array(6).fill(["TH", "row"])]);
            assert.equal(after.names[0].text, "ФИО");
            for (const cell of after.names) {
                assert.ok(cell.inside && cell.onTop, `${name}: «${cell.text}» out of view`);
                assert.notEqual(cell.background, "rgba(0, 0, 0, 0)", `${name}: «${cell.text}» shows the marks through it`);
            }
            await page.locator(".grading").screenshot({ path: path.join(shots, `variants-sticky-${options.viewport.width}.png`) });
            assert.deepEqual(page.problems, []);
            await page.context().close();
        }
    });

    test("a workbook opened (.xlsx, .ods) reads as tarvel-report reads it and is graded as it grades it", async () => {
        const page = await openPage(browser, `${url}?n=3&seed=7`);
        await page.waitForSelector(".card");
        const cliGrade = (file) => spawnSync(report, ["--grade", file, "--generate", "3", "--seed", "7"],
                                             { env: { ...process.env, LC_ALL: "C" } });
        const open = async (file) => {
            const before = await page.locator("#GradedCsv").getAttribute("href");
            await page.setInputFiles("#AnswersFile", file);
            await page.waitForFunction((href) => document.getElementById("GradedCsv").getAttribute("href") !== href
                && !document.getElementById("GradedCsv").hidden, before);
            return download(page, "#GradedCsv", null);
        };
        const markCells = () => page.locator("#Graded table.graded-table tbody tr").evaluateAll((trs) =>
            trs.map((tr) => [...tr.querySelectorAll("td.mark")].map((cell) => cell.textContent)));
        // The sheet's CSV text as the page reads it: its workbook reader and its core, as the page loads them.
        const pageSheet = (file) => page.evaluate(async (bytes) => {
            const { workbookParts } = await import("./workbook.js");
            const core = await (await import("./tarvel-variants.js")).default();
            const read = await workbookParts(new Uint8Array(bytes));
            return read.problem ?? core.VariantsPage.workbookCsv(read.parts).csv;
        }, [...readFileSync(file)]);
        const asCsv = (rows) => "\uFEFF" + rows.map((row) => row.map((cell) => typeof cell === "number"
            ? String(cell).replace(".", ",") : cell).join(";")).join("\n") + "\n";
        // The page reads the workbook's sheet as tarvel-report does (the cells `rows`, where given), and
        // grades it to tarvel-report's bytes where tarvel-report grades it.
        const sameAsCli = async (file, rows) => {
            const cli = spawnSync(workbookCsv, [file], { encoding: "utf8" });
            assert.equal(cli.status, 0, cli.stderr);
            // (Its byte-order mark the browser's decoder of the core's text leaves out; the page writes its own.)
            assert.equal(await pageSheet(file), cli.stdout.replace(/^\uFEFF/, ""), file);
            if (rows) assert.equal(cli.stdout, asCsv(rows), file);
            const graded = cliGrade(file);
            if (graded.status <= 1) assert.deepEqual(await open(file), graded.stdout, file);
            return graded.status;
        };

        // Every workbook of tests/workbooks: LibreOffice's and openpyxl's, typed cells, 1904, ISO dates, rows
        // repeated, a form's export, errors; all but the two of dates alone are answer tables.
        const books = readdirSync(path.join(root, "tests/workbooks")).filter((name) => /\.(xlsx|ods)$/.test(name));
        assert.ok(books.length >= 11, books.join());
        const graded = [];
        for (const book of books) {
            if (await sameAsCli(path.join(root, "tests/workbooks", book)) <= 1) graded.push(book);
        }
        assert.deepEqual(graded, books.filter((book) => !book.startsWith("dates_")));
        // (A formula's error is an answer not read, not a missing one.)
        await open(path.join(root, "tests/workbooks/typed_cells.ods"));
        assert.deepEqual((await markCells())[0].slice(0, 2),
                         ["не прочитано: «#DIV/0!» - не число", "не прочитано: «#VALUE!» - не число"]);

        // Sheets made here, from the key: graded, tarvel-report's bytes.
        const key = generated(["3", "--seed", "7"]).csv.trim().split("\n").slice(1).map((line) => line.split(";"));
        const right = (variant) => key[variant - 1].slice(12, 15).map((text) => Number(Number(text.replace(",", ".")).toFixed(2)));

        // Written by openpyxl: inline strings, a date-time, a yes/no, an error, rows past the 10th.
        const header = ["Отметка времени", "Адрес электронной почты", "ФИО", "Вариант", "y, л", "R, л", "t, сут."];
        const students = Array.from({ length: 12 }, (_, i) => {
            const variant = i % 3 + 1;
            const [y, r, t] = right(variant);
            return [{ date: `2026-12-18T1${i % 10}:0${i % 6}:30` }, `u${i + 1}@school.ru`, `Ученик ${i + 1}`, variant,
                    i === 4 ? "#VALUE!" : y, i === 7 ? true : r, i === 10 ? t + 1 : t];
        });
        const script = `
import json, sys, datetime, openpyxl
rows = json.load(sys.stdin)
book = openpyxl.Workbook()
sheet = book.active
sheet.append(["Контрольная работа, 18 декабря"])
sheet.append([])
for row in rows:
    sheet.append([datetime.datetime.fromisoformat(c["date"]) if isinstance(c, dict) else c for c in row])
book.save(sys.argv[1])`;
        const xlsx = path.join(scratch, "openpyxl.xlsx");
        const made = spawnSync("/usr/bin/python3", ["-c", script, xlsx], { input: JSON.stringify([header, ...students]) });
        assert.equal(made.status, 0, made.stderr.toString());
        assert.match(spawnSync("unzip", ["-p", xlsx, "xl/worksheets/sheet1.xml"]).stdout.toString(), /t="inlineStr"/);
        await sameAsCli(xlsx, [header, ...students.map(([time, ...rest]) => [
            time.date.replace(/^(\d+)-(\d+)-(\d+)T/, "$3.$2.$1 "), ...rest.map((cell) => cell === true ? "ИСТИНА" : cell)])]);
        const marks = await markCells();
        assert.equal(marks.length, 12);
        assert.equal(marks[4][0], "не прочитано: «#VALUE!» - не число");
        assert.equal(marks[7][1], "не прочитано: «ИСТИНА» - не число");
        assert.deepEqual(marks[11], ["верно", "верно", "верно"]);  // the 14th row of the sheet
        assert.match(marks[10][2], /^неверно/);

        // Dates and times in the teacher's columns, whatever their formats' order and parts: the date, the time
        // to the second, [h] as all the hours.
        const datesScript = `
import sys, datetime, openpyxl
book = openpyxl.Workbook()
sheet = book.active
y, r, t = (float(v) for v in sys.argv[2:5])
sheet.append(["ФИО", "Вариант", "y", "R", "t", "Сдано", "Срок", "Время", "Длительность", "Минуты", "День"])
sheet.append(["Анна", 1, y, r, t, datetime.datetime(2026, 12, 18, 10, 0, 30), datetime.date(2026, 12, 18),
              datetime.time(10, 0), 1.5, datetime.time(0, 0, 30), datetime.date(2026, 12, 18)])
for column, code in zip("FGHIJK", ["DD.MM.YYYY HH:MM:SS", "d mmmm yyyy", "h:mm AM/PM", "[h]:mm:ss", "mm:ss", "mm-dd-yy"]):
    sheet[column + "2"].number_format = code
book.save(sys.argv[1])`;
        const dates = path.join(scratch, "dates.xlsx");
        const datesMade = spawnSync("/usr/bin/python3", ["-c", datesScript, dates, ...right(1).map(String)]);
        assert.equal(datesMade.status, 0, datesMade.stderr.toString());
        await sameAsCli(dates, [["ФИО", "Вариант", "y", "R", "t", "Сдано", "Срок", "Время", "Длительность", "Минуты", "День"],
                                ["Анна", 1, ...right(1), "18.12.2026 10:00:30", "18.12.2026", "10:00:00", "36:00:00",
                                 "00:00:30", "18.12.2026"]]);

        // Made by LibreOffice from a CSV a Russian teacher typed: a date-time, a percent, numbers with the comma.
        const typedCsv = path.join(scratch, "lo.csv");
        const loRows = [["Отметка времени", "ФИО", "Вариант", "y", "R", "t", "Доля"],
                        ...[1, 2, 3].map((variant) => ["18.12.2026 10:00:00", `Ученица ${variant}`, variant, ...right(variant), "50%"])];
        writeFileSync(typedCsv, asCsv(loRows).slice(1));
        const office = (args, folder = scratch) => {
            const run = spawnSync("soffice", [`-env:UserInstallation=file://${scratch}/lo-profile`, "--headless", ...args,
                                              "--outdir", folder],
                                  { env: { ...process.env, HOME: scratch }, encoding: "utf8" });
            assert.equal(run.status, 0, run.stderr);
        };
        office(["--infilter=CSV:59,34,76,1,,1049", "--convert-to", "ods", typedCsv]);
        const ods = path.join(scratch, "lo.ods");
        const content = spawnSync("unzip", ["-p", ods, "content.xml"]).stdout.toString();
        assert.match(content, /office:value-type="date"/);
        assert.match(content, /office:value-type="percentage"/);
        await sameAsCli(ods, [loRows[0], ...loRows.slice(1).map((row) => [...row.slice(0, 6), 0.5])]);
        assert.deepEqual(await markCells(), Array(3).fill(["верно", "верно", "верно"]));

        // What only a hand-made .ods shows: rows and cells repeated, spaces kept, an error's result, yes/no, a time,
        // an entity and a CDATA section.
        const cell = (value, type = "float", more = "") => type === "float"
            ? `<table:table-cell office:value-type="float" office:value="${value}"${more}><text:p>${value}</text:p></table:table-cell>`
            : `<table:table-cell office:value-type="${type}"${more}><text:p>${value}</text:p></table:table-cell>`;
        const [y1, r1, t1] = right(1);
        const rowsXml = [
            `<table:table-row>${cell("Журнал", "string")}</table:table-row>`,
            `<table:table-row>${["ФИО", "Вариант", "y", "R", "t", "Время", "Сдано"].map((h) => cell(h, "string")).join("")}</table:table-row>`,
            `<table:table-row table:number-rows-repeated="2">${cell("Анна<text:s text:c=\"2\"/>Петрова", "string")}${cell(1)}${cell(y1)}${cell(r1)}${cell(t1)}` +
                `${cell("10:05", "time", ' office:time-value="PT10H05M00S"')}${cell("ИСТИНА", "boolean", ' office:boolean-value="true"')}</table:table-row>`,
            `<table:table-row>${cell("Борис &amp; <![CDATA[Ко]]>", "string")}${cell(2, "float", ' table:number-columns-repeated="2"')}` +
                "<table:covered-table-cell/><table:table-cell table:formula=\"of:=1/0\" office:value-type=\"float\" office:value=\"0\" " +
                'calcext:value-type="error"><text:p>#DIV/0!</text:p></table:table-cell>' +
                `<table:table-cell table:number-columns-repeated="3"/></table:table-row>`,
            `<table:table-row table:number-rows-repeated="1048000"><table:table-cell table:number-columns-repeated="1024"/></table:table-row>`,
        ].join("");
        const contentXml = `<?xml version="1.0" encoding="UTF-8"?><office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:calcext="urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0" office:version="1.3"><office:body><office:spreadsheet><table:table table:name="Лист1">${rowsXml}</table:table><table:table table:name="Лист2"><table:table-row>${cell("x", "string")}${cell("y", "string")}</table:table-row></table:table></office:spreadsheet></office:body></office:document-content>`;
        const handMade = path.join(scratch, "hand.ods");
        const zipped = spawnSync("/usr/bin/python3", ["-c", `
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w") as book:
    book.writestr("mimetype", "application/vnd.oasis.opendocument.spreadsheet", zipfile.ZIP_STORED)
    book.writestr("content.xml", sys.stdin.read(), zipfile.ZIP_DEFLATED)`, handMade], { input: contentXml });
        assert.equal(zipped.status, 0, zipped.stderr.toString());
        const anna = ["Анна  Петрова", 1, y1, r1, t1, "10:05:00", "ИСТИНА"];
        await sameAsCli(handMade, [["ФИО", "Вариант", "y", "R", "t", "Время", "Сдано"], anna, anna,
                                   ["Борис & Ко", 2, 2, "", "#DIV/0!", "", ""]]);
        // (The repeated row is the row repeated: the grading's rule for a repeat then holds, whatever it is.)
        const handMarks = await markCells();
        assert.equal(handMarks.length, 3);
        assert.deepEqual([handMarks[0], handMarks[2]], [["верно", "верно", "верно"],
                                                        ["неверно", "нет ответа", "не прочитано: «#DIV/0!» - не число"]]);

        // A zip that is no workbook, and a workbook whose sheet XML is broken: said, nothing graded.
        for (const [name, files, message] of [
            ["notes.xlsx", [["readme.txt", "x"]], "это не таблица .xlsx или .ods и не CSV."],
            ["broken.ods", [["content.xml", "<office:document-content"]], "таблицу .xlsx или .ods не удалось прочитать: часть «content.xml» - не XML."],
        ]) {
            const file = path.join(scratch, name);
            const zip = spawnSync("/usr/bin/python3", ["-c", `
import json, sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as book:
    for name, text in json.load(sys.stdin): book.writestr(name, text)`, file], { input: JSON.stringify(files) });
            assert.equal(zip.status, 0, zip.stderr.toString());
            await page.setInputFiles("#AnswersFile", file);
            await page.waitForFunction(() => document.getElementById("ErrorBox").open);
            assert.equal(await page.locator("#ErrorText").textContent(), message);
            await page.keyboard.press("Enter");
            assert.equal(await page.locator("#Graded table").count(), 0);
            assert.equal(await page.locator("#GradedCsv").isVisible(), false);
        }
        // The browser's parser, refusing the broken XML, made its own error page, whose style the page's policy refuses.
        assert.deepEqual(page.problems.filter((problem) => !problem.startsWith("Applying inline style violates")), []);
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
            // With the five-point marks and their counts, the name column scrolled over the marks.
            await page.fill("#Answers", "ФИО;variant;y;c;j;R;t0;Комментарий\nАнна;1;1;2;3;4;5;сдано\nБорис;2;;;;;;\n");
            await page.fill("#Marks", "50,70,85");
            await page.click("#Grade");
            await page.waitForSelector("#Graded table.class-marks");
            await page.locator("#Graded .table-scroll").first().evaluate((region) => { region.scrollLeft = region.scrollWidth; });
            await audit("answers graded with marks, scrolled sideways");
            await page.setInputFiles("#AnswersFile", path.join(root, "tests/workbooks/answers.xlsx"));
            await page.waitForFunction(() => document.querySelector("#Graded tbody th")?.textContent === "Анна Петрова");
            await audit("a workbook graded");
            await page.fill("#Seed", "8");
            await page.click("#Create");
            await page.waitForFunction(() => document.querySelectorAll("#Graded table").length === 0);
            await audit("a new set: the old results gone");
            await page.fill("#Count", "0");
            await page.click("#Create");
            assert.equal(await page.locator("#ErrorBox").evaluate((box) => box.open), true);
            await audit("the error box open");
            await page.context().close();
        }
    });
});
