// «Проверить себя» in Chromium, headless, with real key presses: the
// window's page and the schedule page turn the working into the steps'
// blanks; each verdict is tarvel-report --check's, appears as the student
// types, is read out, and follows the exercise when its fields change; the
// hint and the reveal per step; offline; by keyboard alone; axe-clean in
// every state; legible on a phone. Screenshots go to build-web/screenshots/.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { describe, test } from "node:test";
import { desktop, dist, fullPageShot, openAudited, openOffline, openPage, phone, report, shots, withBrowser } from "./harness.mjs";

let browser;
let server;
withBrowser((b, s) => {
    browser = b;
    server = s;
});

// tarvel-report --check's lines for the steps, with the exercise's arguments.
function checked(steps, exercise = []) {
    const run = spawnSync(report, ["--check", steps, ...exercise], { env: { ...process.env, LC_ALL: "C" },
                                                                     encoding: "utf8" });
    return run.stdout.replace(/\n$/, "").split("\n");
}

// The verdicts on the page, as tarvel-report prints them: "ym = 600: неверно".
async function verdictLines(page) {
    return page.evaluate(() => [...document.querySelectorAll("#CheckSteps li")]
        .filter((item) => item.querySelector("input").value !== "")
        .map((item) => `${item.querySelector("b").textContent} = ${item.querySelector("input").value}: ` +
                       item.querySelector(".verdict").textContent));
}

// Opens the check and types the steps with real keys, in order.
async function typeSteps(page, steps) {
    if (await page.locator("#CheckSteps").isHidden()) {
        await page.click("#CheckOpen");
        await page.waitForSelector("#CheckSteps li");
    }
    for (const [symbol, text] of steps) {
        await page.locator(`#Step_${symbol}`).click();
        await page.keyboard.type(text);
    }
}

// What a screen reader hears as a blank's description: the accessibility tree's, as Chromium computes it
// (an element that aria-describedby names is read out even while it is hidden).
async function heardDescription(page, selector) {
    const session = await page.context().newCDPSession(page);
    const { root } = await session.send("DOM.getDocument");
    const { nodeId } = await session.send("DOM.querySelector", { nodeId: root.nodeId, selector });
    const { nodes } = await session.send("Accessibility.getPartialAXTree", { nodeId, fetchRelatives: false });
    await session.detach();
    return nodes[0].description?.value ?? "";
}

const windowSteps = [["ym", "600"], ["TCU1", "479,96"], ["Q", "35,13"], ["zone", "2"], ["y", "1000"], ["R", "312,5"],
                     ["t", "4"]];
const asArgument = (steps) => steps.map(([symbol, text]) => `${symbol}=${text}`).join(" ");

describe("«Проверить себя»", () => {
    test("the window's page: each verdict as tarvel-report --check gives it, read out, and after a field changes",
         async () => {
        const page = await openPage(browser, new URL("index.html", server.url).href);
        assert.equal(await page.locator("#CheckSteps").isHidden(), true);
        await typeSteps(page, windowSteps);
        assert.deepEqual(await verdictLines(page), checked(asArgument(windowSteps)));
        assert.equal(await page.locator("#Step_TCU1 + .verdict").textContent(), "верно при вашем ym = 600");
        assert.equal(await page.locator("#CheckSaid").textContent(), "t = 4: верно");
        // Each blank's accessible name starts with its symbol; its verdict is tied to it.
        const described = await page.locator("#Step_TCU1").getAttribute("aria-describedby");
        assert.match(described, /Verdict_TCU1/);
        assert.match(await page.locator("label[for=Step_TCU1]").textContent(), /^TCU1 — /);
        assert.equal(await page.locator("#Step_ym").getAttribute("aria-invalid"), "true");
        // TCU1 is right on the student's own ym: a screen reader is not told it is invalid.
        assert.equal(await page.locator("#Step_TCU1").getAttribute("aria-invalid"), "false");
        assert.equal(await page.locator("#Step_y").getAttribute("aria-invalid"), "false");

        // The hint: the formula with the student's own numbers; the value only when asked, and then said.
        await page.locator("#Step_TCU1 ~ .step-buttons button", { hasText: "Подсказка" }).click();
        assert.equal(await page.locator("#Hint_TCU1").textContent(),
                     "TCU1 = c1·D + K·D/ym + h·ym/2; с вашими числами: TCU1 = 3·156,25 + 20·156,25/600 + 0,02·600/2");
        assert.equal(await page.locator("#Hint_TCU1").isVisible(), true);
        await page.locator("#Step_ym ~ .step-buttons button", { hasText: "Показать ответ" }).click();
        assert.equal(await page.locator("#Verdict_ym").textContent(), "неверно; показано: ym = 559,016994374947");

        // The exercise changes (L = 3): R is judged on it at once.
        await page.locator("#Label_L").click();
        await page.keyboard.press("End");
        await page.keyboard.press("Backspace");
        await page.keyboard.type("3");
        assert.deepEqual(await verdictLines(page), checked(asArgument(windowSteps), ["Label_L=3"]).map(
            (line) => line.startsWith("ym") ? `${line}; показано: ym = 559,016994374947` : line));
        assert.match(await page.locator("#Verdict_R").textContent(), /^неверно/);
        await fullPageShot(page, path.join(shots, "check-desktop.png"));
        assert.deepEqual(page.problems, []);
        await page.context().close();
    });

    test("a blank is described by what is shown: its hint only while the hint is open (desktop keys, phone taps)",
         async () => {
        for (const [name, options] of [["desktop", desktop], ["phone", phone]]) {
            const page = await openAudited(browser, new URL("index.html", server.url).href, options);
            const audit = (state) => page.audit(`${name}, ${state}`);
            const hintButton = page.locator("#Step_ym ~ .step-buttons button", { hasText: "Подсказка" });
            if (name === "desktop") {
                await page.locator("#CheckOpen").focus();
                await page.keyboard.press("Enter");
            } else {
                await page.tap("#CheckOpen");
            }
            await page.waitForSelector("#CheckSteps li");
            if (name === "desktop") {
                await page.locator("#Step_ym").focus();
                await page.keyboard.type("600");
            } else {
                await page.tap("#Step_ym");
                await page.keyboard.insertText("600");
            }
            // The hint, hidden, holds the model's numbers; the blank names only its verdict.
            assert.match(await page.locator("#Hint_ym").textContent(), /с вашими числами/);
            assert.equal(await page.locator("#Step_ym").getAttribute("aria-describedby"), "Verdict_ym");
            assert.equal(await heardDescription(page, "#Step_ym"), "неверно");
            await audit("a verdict, the hint hidden");
            // Shown (Tab from the blank to «Подсказка», Enter; or a tap): it is read with the verdict.
            if (name === "desktop") {
                await page.keyboard.press("Tab");
                assert.equal(await hintButton.evaluate((button) => button === document.activeElement), true);
                await page.keyboard.press("Enter");
            } else {
                await hintButton.tap();
            }
            assert.equal(await page.locator("#Hint_ym").isVisible(), true);
            assert.equal(await page.locator("#Step_ym").getAttribute("aria-describedby"), "Verdict_ym Hint_ym");
            assert.equal(await heardDescription(page, "#Step_ym"),
                         `неверно ${await page.locator("#Hint_ym").textContent()}`);
            await audit("the hint shown");
            if (name === "phone") {
                await page.locator("#Hint_ym").scrollIntoViewIfNeeded();
                await page.screenshot({ path: path.join(shots, "check-phone-hint-shown.png") });
            }
            // Hidden again: gone from the description too.
            if (name === "desktop") {
                await page.keyboard.press("Space");
            } else {
                await hintButton.tap();
            }
            assert.equal(await page.locator("#Hint_ym").isHidden(), true);
            assert.equal(await page.locator("#Step_ym").getAttribute("aria-describedby"), "Verdict_ym");
            assert.equal(await heardDescription(page, "#Step_ym"), "неверно");
            await audit("the hint hidden again");
            if (name === "phone") await page.screenshot({ path: path.join(shots, "check-phone-hint-hidden.png") });
            await page.context().close();
        }
    });

    test("the schedule page: a tier's slip and the later steps right on it", async () => {
        const address = "schedule.html?L=8&tiers=0:3+200:2,8+1000:2,7+2000:2,68";
        const page = await openPage(browser, new URL(address, server.url).href);
        const steps = [["q3", "559,02"], ["j", "3"], ["y", "559,02"], ["t0", "3,58"], ["n", "2"], ["Le", "0,84"],
                       ["R", "131,25"]];
        await typeSteps(page, steps);
        assert.deepEqual(await verdictLines(page),
                         checked(asArgument(steps), ["--schedule", "0:3 200:2,8 1000:2,7 2000:2,68", "Label_L=8"]));
        // A tier added: while it is typed the blanks stay; once it is read, its steps appear, the texts stay.
        assert.equal(await page.locator("#Step_EOQ5").count(), 0);
        await page.click("#AddTier");
        assert.equal(await page.locator("#Step_q3").inputValue(), "559,02");
        const added = page.locator("#Tiers tr").last().locator("input");
        await added.nth(0).click();
        await page.keyboard.type("3000");
        await added.nth(1).click();
        await page.keyboard.type("2,6");
        await page.waitForSelector("#Step_EOQ5");
        assert.equal(await page.locator("#Step_q3").inputValue(), "559,02");
        // Blank, a step has its hint and its value on request.
        await page.locator("#Step_EOQ5 ~ .step-buttons button", { hasText: "Показать ответ" }).click();
        assert.match(await page.locator("#Verdict_EOQ5").textContent(), /^показано: EOQ5 = 559,016994374947$/);
        assert.deepEqual(page.problems, []);
        await page.context().close();
    });

    test("numbers typed as a student writes them, and a holding rate's steps: the page's verdicts are tarvel-report's",
         async () => {
        const page = await openPage(browser, new URL("index.html", server.url).href);
        const typed = [["D", "156,25 л/сут"], ["ym", "≈559,02"], ["TCU1", "479,93 $/сут."], ["Q", "8895"],
                       ["zone", "2"], ["y", "1000л"], ["R", "2"], ["t", "5 дней"]];
        await typeSteps(page, typed);
        const lines = await verdictLines(page);
        assert.deepEqual(lines, checked(asArgument(typed)));
        assert.deepEqual(lines.slice(3), ["Q = 8895: неверно: округлено грубее, чем до 0,01", "zone = 2: верно",
                                          "y = 1000л: верно", "R = 2: неверно: R = L: срок не умножен на дневной спрос D",
                                          "t = 5 дней: неверно: t округлено в другую сторону"]);
        await page.context().close();
        const rated = await openPage(browser, new URL("schedule.html?rate=30%25&tiers=0:3,2+200:2,8+1000:2,7",
                                                      server.url).href);
        const steps = [["h1", "0,96 $"], ["EOQ1", "80,69"], ["h2", "0,3"], ["EOQ2", "144,34 л"], ["c", "2,8 у.е."]];
        await typeSteps(rated, steps);
        assert.deepEqual(await verdictLines(rated), checked(asArgument(steps), ["--schedule", "0:3,2 200:2,8 1000:2,7",
                                                                               "--holding-rate", "30%"]));
        assert.equal(await rated.locator("#Verdict_EOQ2").textContent(), "верно при вашем h2 = 0,3");
        assert.deepEqual(rated.problems, []);
        await rated.context().close();
    });

    test("a card's own check: its link on the teacher's page opens its exercise with the check shown",
         async () => {
        for (const [kind, extra] of [["window", []], ["schedule", ["--unit", "шт.", "--period", "год"]]]) {
            const settings = `n=3&seed=7&kind=${kind}` + (kind === "schedule" ? "&unit=шт.&period=год" : "");
            const teacher = await openPage(browser, new URL(`variants.html?${settings}`, server.url).href);
            await teacher.waitForSelector(".card");
            const link = teacher.locator(".card").nth(1).locator(".check a");
            const address = await link.getAttribute("href");
            assert.match(decodeURIComponent(address), kind === "window"
                ? /\/index\.html\?v=2&s=7$/
                : /\/schedule\.html\?v=2&s=7&d=a&r=c&t=24&u=шт\.&p=y$/);
            await link.click();
            await teacher.waitForSelector("html[data-ready]");
            await teacher.waitForSelector("#CheckSteps li");
            assert.equal(await teacher.locator("#CardTitle").textContent(), "Вариант 02, зерно 7");
            // The fields are variant 2's, as tarvel-report --generate makes it.
            const run = spawnSync(report, ["--generate", "3", "--seed", "7", "--kind", kind, ...extra],
                                  { env: { ...process.env, LC_ALL: "C" }, encoding: "utf8" });
            const [header, , second] = run.stdout.split("\n").map((line) => line.split(";"));
            const cell = (name) => second[header.indexOf(name)];
            if (kind === "window") {
                assert.equal(await teacher.inputValue("#Label_q"), cell("Label_q"));
                assert.equal(await teacher.inputValue("#Label_c2"), cell("Label_c2"));
            } else {
                assert.equal(await teacher.inputValue("#Label_D"), cell("Label_D"));
                assert.equal(await teacher.inputValue("#Unit"), "шт.");
                assert.ok(await teacher.locator("#Step_EOQ1").count() === 1);
            }
            assert.deepEqual(teacher.problems, []);
            await teacher.context().close();
        }
    });

    test("a printed card's address, as its QR code gives it, opens on a phone with the card's statement and fields",
         async () => {
        const words = (text) => text.split(/\s+/).filter(Boolean).join(" ");
        const cases = [["window", []], ["schedule", ["--discount", "mixed", "--holding", "mixed", "--unit", "шт.",
                                                     "--period", "год", "--days-per-period", "250"]]];
        for (const [kind, extra] of cases) {
            const scratch = mkdtempSync(path.join(tmpdir(), "tarvel-card-"));
            const cards = path.join(scratch, "cards.pdf");
            const site = server.url.replace(/\/$/, "");
            const run = spawnSync(report, ["--generate", "4", "--seed", "4242", "--kind", kind, ...extra, "--cards", cards,
                                           "--site", site], { env: { ...process.env, LC_ALL: "C" }, encoding: "utf8" });
            assert.equal(run.status, 0, run.stderr);
            spawnSync("pdftoppm", ["-r", "150", "-png", "-singlefile", "-f", "1", "-l", "1", cards, path.join(scratch, "page")]);
            const scanned = spawnSync("zbarimg", ["--raw", "-q", path.join(scratch, "page.png")], { encoding: "utf8" })
                .stdout.split("\n").filter(Boolean);
            const address = scanned.find((line) => /[?]v=3&/.test(line));
            assert.ok(address, scanned.join("\n"));
            // The card as pdftotext reads it (the third, bottom left): its
            // address as printed, and its statement.
            const text = spawnSync("pdftotext", ["-f", "1", "-l", "1", "-x", "0", "-y", "421", "-W", "297", "-H", "420",
                                                 cards, "-"], { encoding: "utf8" }).stdout;
            const label = "Проверить себя (код справа или адрес):";
            const below = text.slice(text.indexOf(label) + label.length);
            assert.equal(below.slice(0, below.indexOf("зерно")).split("\n").map((line) => line.trim()).join(""), address);
            assert.equal(decodeURI(address).length < 90, true, address);
            const page = await openAudited(browser, address, phone);
            await page.waitForSelector("#CheckSteps li");
            assert.equal(await page.locator("#CardTitle").textContent(), "Вариант 03, зерно 4242");
            const statement = await page.locator("#CardStatement p").allTextContents();
            assert.ok(statement.length > 2);
            assert.ok(words(text).includes(words(statement.join(" "))), `${statement.join(" ")}\n---\n${text}`);
            // The fields are variant 3's, as tarvel-report --generate makes it.
            const [header, , , third] = run.stdout.split("\n").map((line) => line.split(";"));
            const cell = (name) => third[header.indexOf(name)];
            if (kind === "window") {
                assert.equal(await page.inputValue("#Label_q"), cell("Label_q"));
                assert.equal(await page.inputValue("#LabeledEdit2"), cell("LabeledEdit2"));
                assert.equal(await page.inputValue("#Memo1"), statement.join("\n"));
            } else {
                assert.equal(await page.inputValue("#Label_D"), cell("Label_D"));
                assert.equal(await page.inputValue("#Unit"), "шт.");
                assert.equal(await page.inputValue("#DaysPerPeriod"), "250");
            }
            await page.audit(`${kind}: a card's check opened on a phone`);
            await fullPageShot(page, path.join(shots, `card-check-${kind}-phone.png`));
            // An earlier card's long address opens the same variant.
            const long = `${kind === "window" ? "index" : "schedule"}.html?check=3&seed=4242&kind=${kind}` +
                (kind === "window" ? "" : "&discount=mixed&holding=mixed&tiers=2-4&unit=шт.&period=год&days_per_period=250");
            const earlier = await openPage(browser, new URL(long, server.url).href, phone);
            await earlier.waitForSelector("#CheckSteps li");
            assert.equal(await earlier.locator("#CardTitle").textContent(), "Вариант 03, зерно 4242");
            assert.deepEqual(await earlier.locator("#CardStatement p").allTextContents(), statement);
            assert.deepEqual(earlier.problems, []);
            await earlier.context().close();
            await page.context().close();
        }
    });

    test("by keyboard alone, and offline once the page has been open", async () => {
        assert.match(readFileSync(path.join(dist, "sw.js"), "utf8"), /"\.\/tarvel-check\.wasm"/);
        const { context, page } = await openOffline(browser);
        await page.locator("#CheckOpen").focus();
        await page.keyboard.press("Enter");
        await page.waitForSelector("#CheckSteps li");
        assert.equal(await page.evaluate(() => document.activeElement.id), "Step_D");
        await page.keyboard.press("Tab");
        await page.keyboard.press("Tab");
        await page.keyboard.press("Tab");
        assert.equal(await page.evaluate(() => document.activeElement.id), "Step_ym");
        await page.keyboard.type("559,02");
        assert.equal(await page.locator("#Verdict_ym").textContent(), "верно");
        await context.close();
    });

    test("on a phone (390 × 844 and 320 × 640): every blank and verdict legible, nothing sideways, 44-pixel targets",
         async () => {
        for (const size of [{ width: 390, height: 844 }, { width: 320, height: 640 }]) {
            const page = await openPage(browser, new URL("index.html", server.url).href, { ...phone, viewport: size });
            await page.tap("#CheckOpen");
            await page.waitForSelector("#CheckSteps li");
            await page.tap("#Step_ym");
            await page.keyboard.insertText("600");
            await page.tap("#Step_TCU1");
            await page.keyboard.insertText("479,96");
            assert.equal(await page.locator("#Verdict_TCU1").textContent(), "верно при вашем ym = 600");
            const layout = await page.evaluate(() => ({
                scrollWidth: document.scrollingElement.scrollWidth,
                outside: [...document.querySelectorAll("#CheckSteps input, #CheckSteps .verdict, #CheckSteps button")]
                    .filter((e) => e.getBoundingClientRect().right > innerWidth + 0.5).length,
                small: [...document.querySelectorAll("#CheckOpen, #CheckSteps input, #CheckSteps button")]
                    .filter((e) => e.getBoundingClientRect().height < 44).length,
                fonts: Math.min(...[...document.querySelectorAll("#CheckSteps label, #CheckSteps .verdict")]
                    .map((e) => parseFloat(getComputedStyle(e).fontSize))),
                inputFont: parseFloat(getComputedStyle(document.querySelector("#Step_ym")).fontSize),
            }));
            assert.ok(layout.scrollWidth <= size.width, `scrolls sideways: ${layout.scrollWidth}`);
            assert.equal(layout.outside, 0);
            assert.equal(layout.small, 0);
            assert.ok(layout.fonts >= 14);
            assert.ok(layout.inputFont >= 16);  // no zoom on focus
            await page.locator("#Step_TCU1").scrollIntoViewIfNeeded();
            await page.screenshot({ path: path.join(shots, `check-phone-${size.width}x${size.height}.png`) });
            await page.context().close();
        }
    });

    test("axe finds nothing, on a desktop and a phone: closed, open, with verdicts, a hint and a value shown",
         async () => {
        for (const [name, options, address] of [["desktop", desktop, "index.html"], ["phone", phone, "index.html"],
                                                ["schedule, phone", phone, "schedule.html"]]) {
            const page = await openAudited(browser, new URL(address, server.url).href, options);
            const audit = (state) => page.audit(`${name}, ${state}`);
            await audit("closed");
            await page.click("#CheckOpen");
            await page.waitForSelector("#CheckSteps li");
            await audit("open");
            const symbol = address === "index.html" ? "ym" : "EOQ1";
            await page.locator(`#Step_${symbol}`).click();
            await page.keyboard.type("600");
            await audit("a verdict");
            await page.locator(`#Step_${symbol} ~ .step-buttons button`, { hasText: "Подсказка" }).click();
            await page.locator(`#Step_${symbol} ~ .step-buttons button`, { hasText: "Показать ответ" }).click();
            await audit("a hint and a value shown");
            await page.context().close();
        }
    });
});
