// The schedule page in Chromium, headless: the worked examples typed with
// real keys against tarvel-report --schedule, the tiers' table, the error
// box and what stays after it, the variant in the address, the phone's
// screens, axe-core in every state. Screenshots go to build-web/screenshots/.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import path from "node:path";
import { describe, test } from "node:test";
import { chartDrawn, desktop, fullPageShot, openAudited, openPage, phone, report, shots, withBrowser } from "./harness.mjs";


// tarvel-report --schedule's lines for the same variant, its answer to the
// page's start-up two decimals (null: all its digits, as an address without
// them opens the page).
function scheduleReport(arguments_, decimals = "2") {
    const digits = arguments_.includes("--digits") || decimals === null ? [] : ["--digits", decimals];
    const run = spawnSync(report, [...arguments_, ...digits], { env: { ...process.env, LC_ALL: "C" }, encoding: "utf8" });
    return run.stdout.replace(/\n$/, "").split("\n");
}

let browser;
let server;
let url;
withBrowser((b, s) => {
    browser = b;
    server = s;
    url = new URL("schedule.html", server.url).href;
});

// Replaces a field's text by typing: End, Backspace over the old text, the
// keys (Ctrl+A is the window's key rule's to drop, as in the window).
async function retype(page, locator, keys) {
    await locator.click();
    await page.keyboard.press("End");
    for (let i = (await locator.inputValue()).length; i > 0; --i) await page.keyboard.press("Backspace");
    await page.keyboard.type(keys);
}

const tierInput = (page, row, column) => page.locator("#Tiers tr").nth(row).locator("input").nth(column);

// Types a schedule into the tiers' table, adding rows as needed, and
// removes the rows beyond it.
async function typeTiers(page, tiers) {
    for (const [index, [from, price]] of tiers.entries()) {
        if (index >= await page.locator("#Tiers tr").count()) await page.click("#AddTier");
        await retype(page, tierInput(page, index, 0), from);
        await retype(page, tierInput(page, index, 1), price);
    }
    while (await page.locator("#Tiers tr").count() > tiers.length) {
        await page.locator("#Tiers tr").last().locator("button.remove").click();
    }
}

const lines = async (page) => (await page.locator("#Lines").textContent()).split("\n");

describe("the schedule page", () => {
    test("answers the worked examples as tarvel-report --schedule does, typed with real keys", async () => {
        const page = await openPage(browser, url);
        const cases = [
            { fields: { Label_L: "2" }, tiers: [["0", "3"], ["500", "2.5"]], args: ["--schedule", "0:3 500:2,5"] },
            { fields: { Label_L: "8" }, tiers: [["0", "3"], ["200", "2,8"], ["1000", "2,7"], ["2000", "2,68"]],
              args: ["Label_L=8", "--schedule", "0:3 200:2,8 1000:2,7 2000:2,68"] },
            { fields: { Label_D: "2400", Label_K: "100", Label_L: "0,5" }, rate: "0,25",
              tiers: [["0", "10"], ["300", "9,6"], ["450", "9,3"], ["2000", "9"]],
              args: ["Label_D=2400", "Label_K=100", "Label_L=0,5", "--holding-rate", "0,25", "--schedule",
                     "0:10 300:9,6 450:9,3 2000:9"] },
            { fields: { Label_D: "156,25", Label_K: "20", Label_L: "2" }, incremental: true,
              tiers: [["0", "3"], ["600", "2,95"], ["5000", "2,5"]],
              args: ["--incremental", "--schedule", "0:3 600:2,95 5000:2,5"] },
        ];
        for (const c of cases) {
            for (const [id, text] of Object.entries(c.fields)) await retype(page, page.locator(`#${id}`), text);
            await page.click(c.rate ? "#HoldingRate" : "#HoldingConstant");
            if (c.rate) await retype(page, page.locator("#Rate"), c.rate);
            await page.click(c.incremental ? "#Incremental" : "#AllUnits");
            await typeTiers(page, c.tiers);
            // Enter in a field is OK, as in the window.
            await tierInput(page, c.tiers.length - 1, 1).click();
            await page.keyboard.press("Enter");
            assert.deepEqual(await lines(page), scheduleReport(c.args), c.args.join(" "));
        }
        // The working's table: a row a tier, the chosen one marked.
        const rows = page.locator("#Working table tbody tr");
        assert.equal(await rows.count(), 3);
        assert.equal(await page.locator("#Working tr.chosen th").textContent(), "✓ 2");
        assert.match(await page.locator("#Working tr.chosen").textContent(), /883,883476483184/);
        // Its formulas and conclusion are the working's, as tarvel-report --explain prints it; an
        // incremental schedule's table has the F column.
        const explained = scheduleReport([...cases.at(-1).args, "--explain"]);
        const working = explained.slice(explained.indexOf("ХОД РЕШЕНИЯ") + 1);
        assert.equal(await page.locator("#Working > p").textContent(), working[0]);
        assert.equal(await page.locator("#Working > pre").textContent(), working.slice(1 + 3).join("\n"));
        assert.match(await page.locator("#Working thead").textContent(), /F, \$/);
        await chartDrawn(page);
        assert.equal(await page.locator("#Chart svg").count(), 1);
        assert.match(await page.locator("#Answer").textContent(), /^Необходимо заказывать 883,88 л/);
        await fullPageShot(page, path.join(shots, "schedule-desktop-answer.png"));
        assert.deepEqual(page.problems, []);
        await page.context().close();
    });

    test("a field keeps what its rule refuses and says so, visibly and to a screen reader; a point becomes the comma",
         async () => {
        const page = await openPage(browser, url);
        // The field's message: the text of the note its description names, read out as it changes.
        const said = (locator) => locator.evaluate((input) => {
            const note = document.getElementById(input.getAttribute("aria-describedby"));
            return { invalid: input.getAttribute("aria-invalid"), note: note.textContent,
                     live: note.getAttribute("aria-live"), shown: note.getBoundingClientRect().height > 0 };
        });
        const price = tierInput(page, 1, 1);
        await retype(page, price, "2.4x-");
        assert.equal(await price.inputValue(), "2,4x-");
        // The note stands under its own field.
        assert.equal(await price.evaluate((input) => input.nextElementSibling.id === input.getAttribute("aria-describedby")), true);
        assert.deepEqual(await said(price), { invalid: "true", note: "«x» не принимается: здесь только цифры и запятая",
                                              live: "polite", shown: true });
        await page.screenshot({ path: path.join(shots, "schedule-desktop-refused.png") });
        await page.keyboard.press("Backspace");
        await page.keyboard.press("Backspace");
        assert.deepEqual(await said(price), { invalid: null, note: "", live: "polite", shown: false });

        const from = tierInput(page, 1, 0);
        await retype(page, from, "1o00");
        assert.equal(await from.inputValue(), "1o00");
        assert.equal((await said(from)).note, "«o» не принимается: здесь только цифры и запятая");
        await retype(page, page.locator("#Label_K"), "-1");
        assert.equal((await said(page.locator("#Label_K"))).note, "«-» не принимается: здесь только цифры и запятая");

        // The cars field keeps "1,5" and says so, no box; mended, it recomputes D, as in the window.
        const cars = page.locator("#LabeledEdit2");
        await retype(page, cars, "1,5");
        assert.equal(await cars.inputValue(), "1,5");
        assert.equal((await said(cars)).note, "«,» не принимается: здесь только цифры");
        assert.equal(await page.locator("#ErrorBox").evaluate((box) => box.open), false);
        await retype(page, cars, "15");
        assert.equal((await said(cars)).invalid, null);
        assert.equal(await page.locator("#Label_D").inputValue(), "18,75");

        // OK with a refused text: the window's message in the box, every text kept.
        await page.click("#ScheduleOK");
        assert.equal(await page.locator("#ErrorBox").evaluate((box) => box.open), true);
        await page.keyboard.press("Enter");
        assert.equal(await from.inputValue(), "1o00");
        await page.context().close();
    });

    test("a textbook problem in its own unit and period: the captions, the answer and the address speak them",
         async () => {
        const page = await openPage(browser, url);
        await retype(page, page.locator("#Unit"), "шт.");
        await page.selectOption("#Period", "год");
        assert.equal(await page.locator("#DaysPerPeriod").inputValue(), "365");
        await retype(page, page.locator("#DaysPerPeriod"), "250");
        assert.equal(await page.locator("#DemandLabel").textContent(), "Годовой спрос D, шт.");
        assert.equal(await page.locator("#Label_hLabel").textContent(), "Хранение 1 шт. в год h, $");
        assert.equal(await page.locator("#ChartHeading").textContent(), "Затраты в год");
        for (const [id, text] of [["Label_D", "5000"], ["Label_K", "49"], ["Label_h", "1"], ["Label_L", "5"]]) {
            await retype(page, page.locator(`#${id}`), text);
        }
        await typeTiers(page, [["0", "5"], ["1000", "4,8"], ["2500", "4,75"]]);
        assert.equal(await tierInput(page, 2, 0).getAttribute("aria-label"), "Ступень 3: от, шт.");
        await page.click("#ScheduleOK");
        const args = ["Label_D=5000", "Label_K=49", "Label_h=1", "Label_L=5", "--schedule", "0:5 1000:4,8 2500:4,75",
                      "--unit", "шт.", "--period", "год", "--days-per-period", "250"];
        assert.deepEqual(await lines(page), scheduleReport(args));
        await chartDrawn(page);
        assert.match(await page.locator("#Chart").textContent(), /Затраты в год, \$/);
        await page.screenshot({ path: path.join(shots, "schedule-desktop-annual.png"), fullPage: false });
        // The address holds the units, and opens the page on them.
        const address = await page.locator("#VariantLink").getAttribute("href");
        const again = await openPage(browser, new URL(address, url).href);
        assert.equal(await again.locator("#Unit").inputValue(), "шт.");
        assert.equal(await again.locator("#Period").inputValue(), "год");
        assert.equal(await again.locator("#DaysPerPeriod").inputValue(), "250");
        await again.click("#ScheduleOK");
        assert.deepEqual(await lines(again), scheduleReport(args));
        await again.context().close();
        await page.context().close();
    });

    test("the garage's cars and oil stay with its litres a day: a problem in its own unit, a card, an address's D",
         async () => {
        const garage = ["#LabeledEdit2", "#LabeledEdit1", "label[for=LabeledEdit2]", "label[for=LabeledEdit1]"];
        const shown = async (page) => Promise.all(garage.map((selector) => page.locator(selector).isVisible()));
        const page = await openAudited(browser, url, desktop);
        assert.deepEqual(await shown(page), [true, true, true, true]);
        // Typed with real keys: another unit hides them, the litres again show them; a period other than the day
        // hides them.
        for (const [unit, periodName, seen] of [["шт.", "день", false], ["л", "день", true], ["л", "месяц", false],
                                                ["", "день", true]]) {
            await retype(page, page.locator("#Unit"), unit);
            await page.selectOption("#Period", periodName);
            assert.deepEqual(await shown(page), [seen, seen, seen, seen], `${unit} ${periodName}`);
            assert.equal(await page.locator("#Label_D").isVisible(), true);
        }
        await page.audit("the garage's fields hidden and shown again");
        await page.context().close();
        // A card's address, as tarvel-report --cards prints it: its D, no cars or oil; t0's step names its unit once.
        const card = await openAudited(browser, `${url}?v=1&s=2027&d=a&r=c&t=24&u=шт.&p=m&x=y&m=руб.`, phone);
        await card.waitForSelector("#CheckSteps li");
        assert.deepEqual(await shown(card), [false, false, false, false]);
        assert.equal(await card.locator("#Label_D").inputValue(), "1271");
        assert.equal(await card.locator("#DemandLabel").textContent(), "Месячный спрос D, шт.");
        const labels = await card.locator("#CheckSteps label").allTextContents();
        assert.equal(labels.find((label) => label.startsWith("t0 ")), "t0 — время между заказами, раб. дн.");
        assert.equal(labels.find((label) => label.startsWith("Le ")), "Le — остаток срока выполнения заказа, раб. дн.");
        await card.audit("a card in its own unit, on a phone");
        await fullPageShot(card, path.join(shots, "schedule-card-own-unit-phone.png"));
        await card.context().close();
        // An address with its D, in litres a day: D as it gave it, no cars or oil to contradict it.
        const given = await openPage(browser, `${url}?D=156,25&K=20&L=2&h=0,02&tiers=0:3+600:2,95`);
        assert.deepEqual(await shown(given), [false, false, false, false]);
        assert.equal(await given.locator("#Label_D").inputValue(), "156,25");
        await given.context().close();
    });

    test("a monthly problem with an annual rate in рубли: the holding's period chosen and the money typed with real keys, on a phone",
         async () => {
        const page = await openAudited(browser, url, phone);
        await retype(page, page.locator("#Unit"), "шт.");
        await page.selectOption("#Period", "месяц");
        // The holding's period from the keyboard: down from «как у спроса» to «год».
        await page.locator("#HoldingPeriod").focus();
        for (let i = 0; i < 5; ++i) await page.keyboard.press("ArrowDown");
        assert.equal(await page.locator("#HoldingPeriod").inputValue(), "год");
        await retype(page, page.locator("#Currency"), "руб.");
        for (const [id, text] of [["Label_D", "1000"], ["Label_K", "2000"], ["Label_L", "6"]]) {
            await retype(page, page.locator(`#${id}`), text);
        }
        await page.click("#HoldingRate");
        await retype(page, page.locator("#Rate"), "24%");
        await typeTiers(page, [["0", "100"], ["1000", "98"], ["3000", "96"]]);
        // The captions speak the holding's own period and the money.
        assert.equal(await page.locator("#RateLabel").textContent(), "Доля цены за хранение в год i");
        assert.equal(await page.locator("#HoldingChoice").textContent(), "h, руб. за 1 шт. в год");
        assert.equal(await page.locator("#OrderCostLabel").textContent(), "Стоимость заказа K, руб.");
        assert.equal(await page.locator("#PriceHeading").textContent(), "цена, руб.");
        assert.equal(await tierInput(page, 2, 1).getAttribute("aria-label"), "Ступень 3: цена, руб.");
        await page.audit("the holding's period and the money given");
        await tierInput(page, 2, 1).click();
        await page.keyboard.press("Enter");
        const args = ["Label_D=1000", "Label_K=2000", "Label_L=6", "--holding-rate", "24%", "--schedule",
                      "0:100 1000:98 3000:96", "--unit", "шт.", "--period", "месяц", "--holding-period", "год",
                      "--currency", "руб."];
        assert.deepEqual(await lines(page), scheduleReport(args));
        assert.match((await lines(page)).join("\n"), /по цене 96\sруб\. за 1\sшт\./);
        // The conversion under the formulas, as --explain writes it.
        const explained = scheduleReport([...args, "--explain"]);
        const working = explained.slice(explained.indexOf("ХОД РЕШЕНИЯ") + 1);
        assert.equal(await page.locator("#Working > p").nth(1).textContent(), working[1]);
        assert.match(working[1], /i = 0,24 в год \/ 12 = 0,02 в месяц$/);
        await chartDrawn(page);
        assert.match(await page.locator("#Chart").textContent(), /Затраты в месяц, руб\./);
        await page.audit("answered");
        await fullPageShot(page, path.join(shots, "schedule-phone-holding.png"));
        // The address holds both, and opens the page on them.
        const address = new URL(await page.locator("#VariantLink").getAttribute("href"), url);
        assert.equal(address.searchParams.get("holding_period"), "год");
        assert.equal(address.searchParams.get("currency"), "руб.");
        const again = await openPage(browser, address.href, phone);
        assert.equal(await again.locator("#HoldingPeriod").inputValue(), "год");
        assert.equal(await again.locator("#Currency").inputValue(), "руб.");
        assert.equal(await again.locator("#OrderCostLabel").textContent(), "Стоимость заказа K, руб.");
        await again.click("#ScheduleOK");
        assert.deepEqual(await lines(again), scheduleReport(args));
        assert.deepEqual(again.problems, []);
        await again.context().close();
        await page.context().close();
    });

    test("a holding rate in percent: 30 % is 0,3, and 30 alone says how it reads", async () => {
        const page = await openPage(browser, url);
        await page.click("#HoldingRate");
        await retype(page, page.locator("#Rate"), "30 %");
        assert.equal(await page.locator("#Rate").getAttribute("aria-invalid"), null);
        await page.click("#ScheduleOK");
        assert.deepEqual(await lines(page), scheduleReport(["--holding-rate", "0,3", "--schedule", "0:3 1000:2,5"]));
        await retype(page, page.locator("#Rate"), "30");
        await page.click("#ScheduleOK");
        assert.equal(await page.locator("#ErrorText").textContent(),
                     "доля i = 30 - это 3000 % цены литра в сутки; чтобы задать 30 %, напишите 30% или 0,3.");
        await page.context().close();
    });

    test("rows are added and removed; an error shows in the box and the form keeps every text", async () => {
        const page = await openPage(browser, url);
        await page.click("#AddTier");
        assert.equal(await page.locator("#Tiers tr").count(), 3);
        assert.equal(await tierInput(page, 2, 0).evaluate((input) => input === document.activeElement), true);
        await page.keyboard.type("2000");
        await page.keyboard.press("Tab");
        await page.keyboard.type("2,4");
        await page.locator("#Tiers tr").nth(0).locator("button.remove").click();
        assert.equal(await page.locator("#Tiers tr").count(), 2);
        assert.equal(await tierInput(page, 0, 0).getAttribute("aria-label"), "Ступень 1: от, л");
        // The first tier now starts at 1000: a minimum order.
        await page.click("#ScheduleOK");
        assert.match((await lines(page)).join("\n"), /Минимальный заказ\u00A0— 1000\sл\./);

        await retype(page, tierInput(page, 1, 1), "2,7");  // dearer than 2,5
        await page.click("#ScheduleOK");
        assert.equal(await page.locator("#ErrorBox").evaluate((box) => box.open), true);
        assert.equal(await page.locator("#ErrorText").textContent(),
                     "цена не может расти с размером заказа: ступень 2 дороже ступени 1.");
        assert.equal(await page.evaluate(() => document.activeElement.id), "ErrorOK");
        await page.screenshot({ path: path.join(shots, "schedule-desktop-error.png") });
        await page.keyboard.press("Enter");
        assert.equal(await page.locator("#ErrorBox").evaluate((box) => box.open), false);
        assert.equal(await page.evaluate(() => document.activeElement.id), "ScheduleOK");
        assert.equal(await tierInput(page, 1, 1).inputValue(), "2,7");
        assert.equal(await tierInput(page, 1, 0).inputValue(), "2000");
        assert.equal(await page.locator("#Lines").textContent(), "");
        assert.equal(await page.locator("#Answer").textContent(),
                     "цена не может расти с размером заказа: ступень 2 дороже ступени 1.");
        await page.context().close();
    });

    test("a variant in the address opens without OK; after OK the address holds it", async () => {
        const page = await openPage(browser,
            `${url}?D=156,25&K=20&L=2&h=0,02&discount=incremental&tiers=0:3+600:2,95+5000:2,5`);
        assert.equal(await page.locator("#Label_D").inputValue(), "156,25");
        assert.equal(await page.locator("#Incremental").isChecked(), true);
        assert.equal(await page.locator("#Tiers tr").count(), 3);
        assert.equal(await tierInput(page, 2, 1).inputValue(), "2,5");
        assert.match(await page.locator("#Lines").textContent(), /появится после нажатия OK/);
        await page.getByRole("button", { name: "OK", exact: true }).click();
        assert.deepEqual(await lines(page),
                         scheduleReport(["--incremental", "--schedule", "0:3 600:2,95 5000:2,5"], null));
        // The answer to two decimals: the address holds them.
        await page.selectOption("#Digits", "2");
        await page.click("#ScheduleOK");
        assert.deepEqual(await lines(page), scheduleReport(["--incremental", "--schedule", "0:3 600:2,95 5000:2,5"]));
        assert.equal(new URL(page.url()).searchParams.get("digits"), "2");
        const address = new URL(page.url());
        assert.equal(address.searchParams.get("tiers"), "0:3 600:2,95 5000:2,5");
        assert.equal(address.searchParams.get("discount"), "incremental");
        assert.equal(address.searchParams.get("h"), "0,02");
        // The rate in place of h.
        const rated = await openPage(browser, `${url}?D=2400&K=100&L=0,5&rate=0,25&tiers=0:10+300:9,6+450:9,3+2000:9`);
        assert.equal(await rated.locator("#HoldingRate").isChecked(), true);
        assert.equal(await rated.locator("#Rate").isVisible(), true);
        assert.equal(await rated.locator("#Label_h").isVisible(), false);
        await rated.click("#ScheduleOK");
        assert.match(await rated.locator("#Answer").textContent(), /454,369467397652/);
        assert.equal(new URL(rated.url()).search, "?" + new URLSearchParams([["D", "2400"], ["K", "100"], ["L", "0,5"],
            ["rate", "0,25"], ["tiers", "0:10 300:9,6 450:9,3 2000:9"]]));
        // A hostile address stays text.
        const hostile = await openPage(browser, `${url}?K=<b>x</b>&tiers=<img+src=x>`);
        await hostile.click("#ScheduleOK");
        assert.equal(await hostile.locator("#ErrorText").textContent(),
                     "стоимость заказа K: «<b>x</b>» - не число: «<» не принимается; нужны цифры и одна запятая, " +
                     "например 2,5.");
        assert.equal(await hostile.locator("b, img[src=x]").count(), 0);
        for (const p of [page, rated, hostile]) await p.context().close();
    });

    test("a number OK cannot read is refused in Russian, naming the field and what it takes", async () => {
        const page = await openAudited(browser, url, desktop);
        const box = page.locator("#ErrorBox");
        const okWith = async (selector, keys) => {
            await retype(page, page.locator(selector), keys);
            await page.click("#ScheduleOK");
            await page.waitForFunction(() => document.getElementById("ErrorBox").open);
            const message = await page.locator("#ErrorText").textContent();
            await page.keyboard.press("Escape");
            assert.equal(await box.evaluate((dialog) => dialog.open), false);
            return message;
        };
        const cases = [
            ["#Label_L", "", "срок выполнения заказа L: поле пусто - нужно число, например 2,5."],
            ["#Label_L", "5 000",
             "срок выполнения заказа L: «5 000» - не число: пробел не принимается; нужны цифры и одна запятая, " +
             "например 2,5."],
            ["#Label_K", "1,2,3", "стоимость заказа K: «1,2,3» - не число: нужны цифры и одна запятая, например 2,5."],
        ];
        for (const [selector, keys, message] of cases) {
            assert.equal(await okWith(selector, keys), message, `${selector} «${keys}»`);
            // The field itself says what its rule refuses, in the same words.
            assert.doesNotMatch(await page.locator("body").textContent(), /is not a valid/);
            await retype(page, page.locator(selector), "2");
        }
        // The price of a tier, and the holding rate.
        await retype(page, tierInput(page, 1, 1), "2 5");
        await page.click("#ScheduleOK");
        await page.waitForFunction(() => document.getElementById("ErrorBox").open);
        assert.equal(await page.locator("#ErrorText").textContent(),
                     "цена ступени 2: «2 5» - не число: пробел не принимается; нужны цифры и одна запятая, например 2,5.");
        await page.audit("the box with a field's message in Russian");
        await page.keyboard.press("Escape");
        await retype(page, tierInput(page, 1, 1), "2,5");
        await page.click("#HoldingRate");
        await retype(page, page.locator("#Rate"), "");
        await page.click("#ScheduleOK");
        await page.waitForFunction(() => document.getElementById("ErrorBox").open);
        assert.equal(await page.locator("#ErrorText").textContent(),
                     "доля i цены за хранение: поле пусто - нужно число, например 2,5.");
        await page.keyboard.press("Escape");
        // The cars field emptied: whatever the window's rule says of it, in Russian here.
        await retype(page, page.locator("#LabeledEdit2"), "");
        const opened = await box.evaluate((dialog) => dialog.open);
        if (opened) assert.doesNotMatch(await page.locator("#ErrorText").textContent(), /is not a valid/);
        await page.context().close();
    });

    test("the two pages link to each other", async () => {
        const page = await openPage(browser, server.url);
        await page.getByRole("link", { name: "Несколько скидок" }).click();
        await page.waitForSelector("html[data-ready]");
        assert.match(page.url(), /schedule\.html$/);
        await page.getByRole("link", { name: "← Одна скидка: окно задачи" }).click();
        await page.waitForSelector("#Form1");
        await page.context().close();
    });

    for (const [name, size] of [["390 × 844", { width: 390, height: 844 }], ["320 × 640", { width: 320, height: 640 }]]) {
        test(`on a phone (${name}): one column, 16-pixel fields, 44-pixel targets, taps`, async () => {
            const page = await openPage(browser, url, { ...phone, viewport: size });
            const layout = await page.evaluate(() => ({
                scrollWidth: document.scrollingElement.scrollWidth,
                controls: [...document.querySelectorAll("#ScheduleForm input[type=text]:not([hidden]), #ScheduleForm button")]
                    .map((element) => ({
                        name: element.id || element.getAttribute("aria-label") || element.textContent,
                        font: parseFloat(getComputedStyle(element).fontSize),
                        height: element.getBoundingClientRect().height,
                        width: element.getBoundingClientRect().width,
                    })),
                radios: [...document.querySelectorAll(".choice label")].map((label) => label.getBoundingClientRect().height),
            }));
            assert.ok(layout.scrollWidth <= size.width, `scrolls sideways: ${layout.scrollWidth}`);
            for (const control of layout.controls) {
                assert.ok(control.font >= 16, `${control.name}: ${control.font} px`);
                assert.ok(control.height >= 44 && control.width >= 44, `${control.name}: ${control.width} × ${control.height}`);
            }
            for (const height of layout.radios) assert.ok(height >= 44);
            await page.screenshot({ path: path.join(shots, `schedule-phone-${size.width}x${size.height}-start.png`) });

            // Typed as an on-screen keyboard types: text without key codes.
            await page.tap("#AddTier");
            await page.keyboard.insertText("2000");
            await tierInput(page, 2, 1).tap();
            await page.keyboard.insertText("2.4");
            assert.equal(await tierInput(page, 2, 1).inputValue(), "2,4");
            await page.tap("#ScheduleOK");
            assert.deepEqual(await lines(page), scheduleReport(["--schedule", "0:3 1000:2,5 2000:2,4"]));
            assert.ok(await page.evaluate(() => document.scrollingElement.scrollWidth) <= size.width);
            // The working on a phone: the tiers as cards, each value labelled
            // and the deciding ones first; every word and number of it inside
            // the screen, none broken across lines, legible; no table to scroll.
            const table = await page.evaluate((width) => {
                const broken = [];
                const outside = [];
                const fonts = new Set();
                for (const cell of document.querySelectorAll("#Working p, #Working pre, .tier-cards h3, .tier-cards dt, .tier-cards dd")) {
                    fonts.add(parseFloat(getComputedStyle(cell).fontSize));
                    const walker = document.createTreeWalker(cell, NodeFilter.SHOW_TEXT);
                    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
                        for (const word of node.data.matchAll(/\S+/g)) {
                            const range = document.createRange();
                            range.setStart(node, word.index);
                            range.setEnd(node, word.index + word[0].length);
                            const rects = [...range.getClientRects()];
                            const tops = new Set(rects.map((rect) => Math.round(rect.top)));
                            if (tops.size > 1) broken.push(word[0]);
                            if (rects.some((rect) => rect.right > width + 0.5)) outside.push(word[0]);
                        }
                    }
                }
                const cards = [...document.querySelectorAll(".tier-cards li")];
                return {
                    cards: cards.length,
                    chosen: cards.map((card) => card.classList.contains("chosen")),
                    firstLabels: [...cards[0].querySelectorAll("dt")].slice(0, 2).map((dt) => dt.textContent),
                    values: cards[0].querySelectorAll("dd").length,
                    tableShown: document.querySelector(".table-scroll").getBoundingClientRect().height > 0,
                    broken, outside, fonts: [...fonts],
                };
            }, size.width);
            assert.equal(table.cards, 3);
            assert.deepEqual(table.chosen, [false, false, true]);  // 2000 l at 2,4
            assert.deepEqual(table.firstLabels, ["EOQ лежит", "Кандидаты: затраты в сутки (покупка + заказы + хранение)"]);
            assert.equal(table.values, 6);  // F is not shown for all-units
            assert.equal(table.tableShown, false);
            assert.deepEqual(table.broken, []);
            assert.deepEqual(table.outside, []);
            for (const font of table.fonts) assert.ok(font >= 13, `${font} px`);
            await chartDrawn(page);
            await fullPageShot(page, path.join(shots, `schedule-phone-${size.width}x${size.height}-answer.png`));
            await tierInput(page, 2, 1).tap();
            await tierInput(page, 2, 1).evaluate((input) => input.select());
            await page.keyboard.insertText("9");
            await page.tap("#ScheduleOK");
            assert.match(await page.locator("#ErrorText").textContent(), /цена не может расти/);
            const ok = await page.locator("#ErrorOK").boundingBox();
            assert.ok(ok.height >= 44 && ok.width >= 44);
            await page.screenshot({ path: path.join(shots, `schedule-phone-${size.width}x${size.height}-error.png`) });
            await page.tap("#ErrorOK");
            assert.deepEqual(page.problems, []);
            await page.context().close();
        });
    }

    test("without JavaScript the form is there, with the exercise's prices", async () => {
        const context = await browser.newContext({ locale: "ru-RU", ...desktop, javaScriptEnabled: false });
        const page = await context.newPage();
        await page.goto(url);
        assert.equal(await page.locator("#Label_D").inputValue(), "156,25");
        assert.equal(await page.locator("#Tiers tr").count(), 2);
        assert.match(await page.locator(".notice").textContent(), /нужен JavaScript/);
        await context.close();
    });

    test("axe finds nothing, on a desktop and a phone, at start-up, after OK and with the error box", async () => {
        for (const [name, options] of [["desktop", desktop], ["phone", phone]]) {
            const page = await openAudited(browser, url, options);
            const context = page.context();
            const audit = (state) => page.audit(`${name}, ${state}`);
            await audit("start-up");
            await page.click("#HoldingRate");
            await page.click("#Incremental");
            await page.click("#ScheduleOK");
            await audit("after OK");
            await tierInput(page, 1, 1).fill("9");
            await page.click("#ScheduleOK");
            assert.equal(await page.locator("#ErrorBox").evaluate((box) => box.open), true);
            await audit("the error box open");
            await page.keyboard.press("Enter");
            // The box gives the focus back when it has closed; then the field is typed in.
            await page.waitForFunction(() => document.activeElement?.id === "ScheduleOK");
            // Focused, and the focus kept, before the key: a loaded machine may still be closing the box.
            const from = tierInput(page, 1, 0);
            await from.focus();
            await from.evaluate((input) => new Promise((done) => requestAnimationFrame(() => done(input.focus()))));
            await from.press("x");
            await page.waitForFunction(
                () => document.querySelectorAll("#Tiers tr")[1].querySelector("input").getAttribute("aria-invalid") === "true");
            await audit("a field saying what it refuses");
            await context.close();
        }
    });
});
