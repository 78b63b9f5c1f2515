// The EOQ family's page in Chromium, headless: the four cases typed with
// real keys (the toggles with Space, OK with Enter) against tarvel-report
// --model eoq, a refusal by the field it names with the inputs kept, the
// check with a slip named as --check names it, the problem in the address,
// a problem in its own unit, period and money (chosen with real keys and
// selections, answered, worked, drawn and checked as tarvel-report --unit
// --period ... does, carried by the address), phones and the desktop
// without sideways scroll, axe-core in every state.
// Screenshots go to build-web/screenshots/.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import path from "node:path";
import { describe, test } from "node:test";
import { readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { gzipSync } from "node:zlib";
import { desktop, dist, fetchedFiles, fullPageShot, openAudited, openPage, phone, report, serve, shots, storedFiles,
         withBrowser } from "./harness.mjs";

// tarvel-report --model eoq's output lines (stdout, or stderr where it refuses).
function eoqReport(arguments_) {
    const run = spawnSync(report, ["--model", "eoq", ...arguments_], { env: { ...process.env, LC_ALL: "C" },
                                                                        encoding: "utf8" });
    return { status: run.status, out: run.stdout.replace(/\n$/, "").split("\n"), err: run.stderr.trim() };
}

let url;
let browser;
withBrowser((b, s) => {
    browser = b;
    url = new URL("eoq.html", s.url).href;
});

const small = { viewport: { width: 320, height: 640 }, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };

// The four cases (bought or produced; shortages forbidden or backordered),
// one with a rate of a price, and the comma or the point as the mark.
const cases = [
    { D: "100", K: "100", h: "0,02", L: "12" },
    { D: "100", K: "100", h: "0.02", p: "0,1", L: "12" },
    { D: "100", K: "100", c: "0,5", i: "4%", a: "250", L: "12" },
    { D: "50", K: "200", h: "0,4", p: "1,2", a: "120", L: "19" },
];
const argumentsOf = (c) => Object.entries(c).map(([symbol, text]) => `${symbol}=${text}`);

// Replaces a field's text by typing it.
async function retype(page, selector, keys) {
    await page.click(selector);
    await page.keyboard.press("Control+A");
    await page.keyboard.press("Backspace");
    await page.keyboard.type(keys);
}

// A toggle set as wanted with Space, from the keyboard's focus.
async function toggle(page, id, on) {
    if (await page.isChecked(`#${id}`) === on) return;
    await page.focus(`#${id}`);
    await page.keyboard.press("Space");
    assert.equal(await page.isChecked(`#${id}`), on);
}

// Types a problem: the toggles first, then each field it gives; Enter in L is OK.
async function typeProblem(page, c) {
    await toggle(page, "ByRate", c.i !== undefined);
    await toggle(page, "Shortage", c.p !== undefined);
    await toggle(page, "Production", c.a !== undefined);
    for (const symbol of ["D", "K", "h", "c", "i", "p", "a", "L"]) {
        if (c[symbol] !== undefined) await retype(page, `#In_${symbol}`, c[symbol]);
    }
    await page.focus("#In_L");
    await page.keyboard.press("Enter");
}

const answer = (page) => page.locator("#Answer p").allTextContents();

// A textbook's problem in its own words: a year of 250 working days, the
// holding and the shortage a month, pieces and roubles (the production
// model with shortages, a cycle longer than L).
const yearly = { D: "12000", K: "500", h: "0,3", p: "1,5", a: "30000", L: "6" };
const yearlyUnits = { Unit: "шт.", Period: "год", DaysPerPeriod: "250", HoldingPeriod: "месяц", Currency: "руб." };
const yearlyOptions = ["--unit", "шт.", "--period", "год", "--days-per-period", "250", "--holding-period", "месяц",
                       "--currency", "руб."];

// Chooses the unit, the period, its working days, the holding's period and
// the money: the texts typed with keys, the periods selected.
async function chooseUnits(page, units) {
    await retype(page, "#Unit", units.Unit);
    await page.selectOption("#Period", units.Period);
    if (units.DaysPerPeriod !== undefined) await retype(page, "#DaysPerPeriod", units.DaysPerPeriod);
    await page.selectOption("#HoldingPeriod", units.HoldingPeriod);
    await retype(page, "#Currency", units.Currency);
}

// The captions of the inputs, by symbol.
const captions = (page) => page.evaluate(() => Object.fromEntries(
    [...document.querySelectorAll("label[id^=Caption_]")].map((label) => [label.id.slice(8), label.textContent])));

// Neither a sideways scroll nor a target under 44 px on a touch screen.
async function fitsScreen(page, state) {
    const { scroll, client } = await page.evaluate(() => ({ scroll: document.documentElement.scrollWidth,
                                                            client: document.documentElement.clientWidth }));
    assert.ok(scroll <= client, `${state}: ${scroll} > ${client}`);
    const small = await page.evaluate(() => [...document.querySelectorAll("input[type=text], select, button, label.toggle, nav a")]
        .filter((e) => e.getClientRects().length > 0 && e.getBoundingClientRect().height < 44)
        .map((e) => e.id || e.textContent));
    assert.deepEqual(small, [], state);
}

describe("the EOQ page", () => {
    test("answers the four cases as tarvel-report --model eoq does, typed with real keys", async () => {
        const page = await openPage(browser, url);
        for (const c of cases) {
            await typeProblem(page, c);
            const expected = eoqReport(argumentsOf(c));
            assert.equal(expected.status, 0);
            assert.deepEqual(await answer(page), expected.out, argumentsOf(c).join(" "));
            const explained = eoqReport([...argumentsOf(c), "--explain"]).out;
            for (const line of await page.locator("#Working p").allTextContents()) {
                assert.ok(explained.includes(line), line);
            }
            // The chart, by its own module, a moment after the answer.
            await page.waitForSelector("#Chart svg");
            assert.equal(await page.locator("#Chart svg").count(), 1);
        }
        // The production model with shortages: both plots, the same SVG as tarvel-report --chart writes.
        const file = path.join(tmpdir(), `tarvel-eoq-${process.pid}.svg`);
        assert.equal(eoqReport([...argumentsOf(cases[3]), "--chart", file]).status, 0);
        const same = await page.evaluate((text) => new DOMParser().parseFromString(text, "image/svg+xml")
            .documentElement.isEqualNode(document.querySelector("#Chart svg")), readFileSync(file, "utf8"));
        rmSync(file);
        assert.equal(same, true);
        await fullPageShot(page, path.join(shots, "eoq-desktop-answer.png"));
        assert.deepEqual(page.problems, []);
        await page.context().close();
    });

    test("a refusal stands by the field it names, nothing as the answer, the inputs kept", async () => {
        const page = await openPage(browser, url);
        await typeProblem(page, cases[0]);
        assert.ok((await answer(page)).length > 0);
        const refused = { ...cases[0], a: "90" };
        await typeProblem(page, refused);
        const expected = eoqReport(argumentsOf(refused));
        assert.equal(expected.status, 1);
        assert.equal(await page.textContent("#Refused_a"), `${expected.err}.`);
        assert.equal(await page.getAttribute("#In_a", "aria-invalid"), "true");
        assert.equal(await page.evaluate(() => document.activeElement.id), "In_a");
        assert.deepEqual(await answer(page), []);
        assert.equal(await page.locator("#Working p").count(), 0);
        assert.equal(await page.locator("#Chart svg").count(), 0);
        for (const symbol of ["D", "K", "h", "a", "L"]) {
            assert.equal(await page.inputValue(`#In_${symbol}`), refused[symbol]);
        }
        // A text that is no number, by its own field.
        await retype(page, "#In_a", "250");
        await retype(page, "#In_K", "1x");
        await page.keyboard.press("Enter");
        assert.equal(await page.textContent("#Refused_K"), `${eoqReport(argumentsOf({ ...refused, a: "250", K: "1x" })).err}.`);
        assert.equal(await page.textContent("#Refused_a"), "");
        assert.deepEqual(page.problems, []);
        await page.context().close();
    });

    test("the check names a slip as tarvel-report --check does, a later step right on the student's numbers",
         async () => {
        const page = await openPage(browser, url);
        const c = cases[3];
        await typeProblem(page, c);
        const written = { k: "0,58", y: "258,2", w: "37,65" };
        for (const [symbol, text] of Object.entries(written)) {
            await page.locator(`#CheckSteps input[data-step="${symbol}"]`).click();
            await page.keyboard.type(text);
        }
        await page.keyboard.press("Enter");
        const cli = eoqReport([...argumentsOf(c), "--check", Object.entries(written).map(([s, t]) => `${s}=${t}`).join(" "),
                               "--hint"]).out;
        const verdictOf = (symbol) => page.locator(`#CheckSteps input[data-step="${symbol}"] + .verdict`).textContent();
        assert.equal(await verdictOf("k"), "верно");
        assert.equal(await verdictOf("y"), `${cli[1].replace(/^y = 258,2: /, "")}; ${cli[2].trim()}`);
        assert.match(await verdictOf("y"), /k = 1 − D\/a не учтён/);
        assert.match(await verdictOf("w"), /^верно при вашем y = 258,2/);
        assert.equal(await verdictOf("Imax"), "");
        assert.match(await page.textContent("#CheckSaid"), /y: неверно: k = 1 − D\/a не учтён/);
        await page.context().close();
    });

    test("a problem in its own unit and period: the captions, the answer, the working, the chart and the check " +
         "as tarvel-report --unit --period ... gives them", async () => {
        const page = await openPage(browser, url);
        const garage = await captions(page);
        assert.equal(await page.isVisible("#DaysPerPeriod"), false);
        // A period longer than a day asks its working days, its start-up's first.
        await page.selectOption("#Period", "год");
        assert.equal(await page.isVisible("#DaysPerPeriod"), true);
        assert.equal(await page.inputValue("#DaysPerPeriod"), "365");
        await page.selectOption("#Period", "день");
        assert.equal(await page.isVisible("#DaysPerPeriod"), false);
        assert.deepEqual(await captions(page), garage);
        await chooseUnits(page, yearlyUnits);
        assert.deepEqual(await captions(page), {
            D: "Годовой спрос D, шт.", K: "Затраты на заказ (запуск партии) K, руб.",
            h: "Хранение 1 шт. в месяц h, руб.", c: "Цена 1 шт. c, руб.", i: "Доля цены за хранение в месяц i (0,2 или 20%)",
            p: "Потери от дефицита 1 шт. в месяц p, руб.", a: "Темп производства a, шт. в год (больше D)",
            L: "Срок выполнения заказа L, дней",
        });
        await typeProblem(page, yearly);
        const expected = eoqReport([...argumentsOf(yearly), ...yearlyOptions]);
        assert.equal(expected.status, 0);
        assert.deepEqual(await answer(page), expected.out);
        assert.match(expected.out.join("\n"), /2581,98889747161 шт\..*раб\. дн\. \(0,215165741455968 года\).*руб\./s);
        const explained = eoqReport([...argumentsOf(yearly), ...yearlyOptions, "--explain"]).out;
        const working = await page.locator("#Working p").allTextContents();
        assert.deepEqual(working, explained.slice(explained.indexOf("ХОД РЕШЕНИЯ")));
        // The charts in the problem's words: the same SVG as tarvel-report --chart draws.
        await page.waitForSelector("#Chart svg");
        const file = path.join(tmpdir(), `tarvel-eoq-units-${process.pid}.svg`);
        assert.equal(eoqReport([...argumentsOf(yearly), ...yearlyOptions, "--chart", file]).status, 0);
        const svg = readFileSync(file, "utf8");
        rmSync(file);
        assert.match(svg, /руб\./);
        assert.equal(await page.evaluate((text) => new DOMParser().parseFromString(text, "image/svg+xml")
            .documentElement.isEqualNode(document.querySelector("#Chart svg")), svg), true);
        // The check on the same problem: the steps in its units, a slip named as --check names it.
        const steps = await page.locator("#CheckSteps label").allTextContents();
        assert.ok(steps.includes("y — оптимальный размер партии, шт."), steps.join(" | "));
        await page.locator('#CheckSteps input[data-step="t0"]').click();
        await page.keyboard.type("0,215");
        await page.keyboard.press("Enter");
        const cli = eoqReport([...argumentsOf(yearly), ...yearlyOptions, "--check", "t0=0,215", "--hint"]).out;
        const verdict = await page.locator('#CheckSteps input[data-step="t0"] + .verdict').textContent();
        assert.equal(verdict, `${cli[0].replace(/^t0 = 0,215: /, "")}; ${cli[1].trim()}`);
        assert.match(verdict, /^неверно/);
        await fullPageShot(page, path.join(shots, "eoq-desktop-units.png"));
        // Working days out of the period's range: refused by their field, as tarvel-report refuses them.
        await retype(page, "#DaysPerPeriod", "400");
        await page.focus("#In_L");
        await page.keyboard.press("Enter");
        const refused = eoqReport([...argumentsOf(yearly), ...yearlyOptions.slice(0, 4), "--days-per-period", "400"]);
        assert.equal(refused.status, 2);
        assert.equal(await page.textContent("#Refused_DaysPerPeriod"), `${refused.err.replace(/^tarvel-report: /, "")}.`);
        assert.equal(await page.getAttribute("#DaysPerPeriod", "aria-invalid"), "true");
        assert.equal(await page.evaluate(() => document.activeElement.id), "DaysPerPeriod");
        assert.deepEqual(await answer(page), []);
        assert.deepEqual(page.problems, []);
        await page.context().close();
    });

    test("the address carries the unit and the period: a link opens them set, the answer in them", async () => {
        const page = await openPage(browser, url);
        await chooseUnits(page, yearlyUnits);
        await typeProblem(page, yearly);
        const link = page.url();
        assert.match(link, /\?D=12000&K=500&h=0%2C3&p=1%2C5&a=30000&L=6&unit=%D1%88%D1%82\.&period=%D0%B3%D0%BE%D0%B4&days_per_period=250&holding_period=%D0%BC%D0%B5%D1%81%D1%8F%D1%86&currency=%D1%80%D1%83%D0%B1\.$/);
        for (const options of [phone, small]) {
            const again = await openPage(browser, link, options);
            for (const [id, text] of Object.entries(yearlyUnits)) assert.equal(await again.inputValue(`#${id}`), text, id);
            assert.equal(await again.isVisible("#DaysPerPeriod"), true);
            assert.deepEqual(await captions(again), await captions(page));
            assert.deepEqual(await answer(again), eoqReport([...argumentsOf(yearly), ...yearlyOptions]).out);
            await fitsScreen(again, `${options.viewport.width}: from the address`);
            if (options === phone) await fullPageShot(again, path.join(shots, "eoq-390-units.png"));
            assert.deepEqual(again.problems, []);
            await again.context().close();
        }
        // The start-up's units are left out of the address; a year's start-up days too.
        await chooseUnits(page, { Unit: "л", Period: "год", HoldingPeriod: "", Currency: "$" });
        await page.focus("#In_L");
        await page.keyboard.press("Enter");
        assert.match(page.url(), /&L=6&period=%D0%B3%D0%BE%D0%B4$/);
        await page.context().close();
    });

    test("the address carries the problem: a link opens the same problem, toggles and answer", async () => {
        const page = await openPage(browser, url);
        await typeProblem(page, cases[2]);
        const link = page.url();
        assert.match(link, /\?D=100&K=100&c=0%2C5&i=4%25&a=250&L=12$/);
        const again = await openPage(browser, link, phone);
        for (const [symbol, text] of Object.entries(cases[2])) assert.equal(await again.inputValue(`#In_${symbol}`), text);
        assert.equal(await again.isChecked("#ByRate"), true);
        assert.equal(await again.isChecked("#Production"), true);
        assert.equal(await again.isChecked("#Shortage"), false);
        assert.deepEqual(await answer(again), eoqReport(argumentsOf(cases[2])).out);
        // An address without units: the garage's, as before they could be chosen.
        for (const [id, text] of [["Unit", "л"], ["Period", "день"], ["HoldingPeriod", ""], ["Currency", "$"]]) {
            assert.equal(await again.inputValue(`#${id}`), text, id);
        }
        assert.equal(await again.isVisible("#DaysPerPeriod"), false);
        await page.context().close();
        await again.context().close();
    });

    test("a card's check opens its problem's steps, not its answer; its steps judged as tarvel-report judges them; " +
         "OK shows the answer", async () => {
        // Variant 4 of a set in months, holding a year: shortages and a production rate.
        const generated = spawnSync(report, ["--model", "eoq", "--generate", "4", "--seed", "7", "--period", "месяц",
                                             "--holding-period", "год"], { env: { ...process.env, LC_ALL: "C" },
                                                                          encoding: "utf8" });
        const [header, ...rows] = generated.stdout.trim().split("\n").map((line) => line.split(";"));
        const row = Object.fromEntries(header.map((name, at) => [name, rows[3][at]]));
        const problem = Object.fromEntries(["D", "K", "h", "p", "a", "L"].map((symbol) => [symbol, row[symbol]]));
        const card = `${url}?v=4&${new URLSearchParams(problem)}&period=${encodeURIComponent("месяц")}` +
                     `&holding_period=${encodeURIComponent("год")}`;
        const page = await openAudited(browser, card, phone);
        await page.waitForSelector("#CheckSteps input");
        assert.match((await answer(page)).join(" "), /^Карточка, вариант 4: запишите свои шаги/);
        assert.equal(await page.locator("#Working p").count(), 0);
        assert.equal(await page.locator("#Chart svg").count(), 0);
        assert.equal(await page.evaluate(() => document.activeElement.dataset.step), "k");
        assert.equal(page.url(), card);
        await page.audit("a card's check");
        const written = `k=${row.a === "" ? "" : "0,5"} y=${row.orderQuantity.slice(0, 7)}`;
        await page.keyboard.type("0,5");
        await page.locator(`#CheckSteps input[data-step="y"]`).click();
        await page.keyboard.type(row.orderQuantity.slice(0, 7));
        await page.keyboard.press("Enter");
        const cli = eoqReport([...argumentsOf(problem), "--period", "месяц", "--holding-period", "год", "--check",
                               written, "--hint"]).out;
        const verdictOf = (symbol) => page.locator(`#CheckSteps input[data-step="${symbol}"] + .verdict`).textContent();
        // Each verdict as the command line gives it, its hint on the line after.
        for (const symbol of ["k", "y"]) {
            const line = cli.find((text) => text.startsWith(`${symbol} = `));
            assert.equal((await verdictOf(symbol)).split("; подсказка")[0], line.replace(/^[^:]*: /, ""), symbol);
        }
        assert.match(await verdictOf("k"), /^неверно/);
        await page.click("#EoqOK");
        assert.deepEqual(await answer(page), eoqReport([...argumentsOf(problem), "--period", "месяц",
                                                         "--holding-period", "год"]).out);
        assert.doesNotMatch(page.url(), /[?&]v=/);
        await page.context().close();
    });

    test("axe finds nothing, no sideways scroll and 44 px targets, in every state on phones and the desktop",
         async () => {
        for (const [name, options] of [["desktop", desktop], ["390", phone], ["320", small]]) {
            const page = await openAudited(browser, url, options);
            await page.audit(`${name}: start`);
            await typeProblem(page, cases[3]);
            await page.audit(`${name}: answer`);
            if (options.hasTouch) await fitsScreen(page, `${name}: answer`);
            await page.locator('#CheckSteps input[data-step="y"]').fill("258,2");
            await page.click("#CheckButton");
            await page.audit(`${name}: verdicts`);
            if (options.hasTouch) await fitsScreen(page, `${name}: verdicts`);
            if (name === "390") await fullPageShot(page, path.join(shots, "eoq-390-check.png"));
            await typeProblem(page, { ...cases[3], a: "40" });
            await page.audit(`${name}: refused`);
            if (options.hasTouch) await fitsScreen(page, `${name}: refused`);
            await chooseUnits(page, yearlyUnits);
            await typeProblem(page, yearly);
            await page.audit(`${name}: in its own units`);
            if (options.hasTouch) await fitsScreen(page, `${name}: in its own units`);
            await retype(page, "#DaysPerPeriod", "0");
            await page.keyboard.press("Enter");
            assert.notEqual(await page.textContent("#Refused_DaysPerPeriod"), "");
            await page.audit(`${name}: its working days refused`);
            if (options.hasTouch) await fitsScreen(page, `${name}: its working days refused`);
            await page.context().close();
        }
    });

    test("the other pages link to it and it to them", async () => {
        const page = await openPage(browser, url);
        const links = await page.locator("nav a").evaluateAll((all) => all.map((a) => a.getAttribute("href")));
        assert.deepEqual(links, ["./", "schedule.html", "variants.html"]);
        for (const other of ["./", "schedule.html"]) {
            const there = await openPage(browser, new URL(other, url).href);
            assert.equal(await there.locator('a[href="eoq.html"]').count(), 1, other);
            await there.context().close();
        }
        await page.context().close();
    });

    test("its first load is within 100 KB with gzip -9, and the service worker keeps its files", async () => {
        const page = await openPage(browser, url, phone);
        await page.waitForLoadState("networkidle");
        const files = (await fetchedFiles(page)).filter((file) => file !== "sw.js");
        for (const file of ["eoq.html", "eoq.js", "eoq.css", "tarvel-eoq.js", "tarvel-eoq.wasm"]) {
            assert.ok(files.includes(file), file);
        }
        const size = files.reduce((sum, file) => sum + gzipSync(readFileSync(path.join(dist, file)), { level: 9 }).length, 0);
        assert.ok(size <= 100_000, `${size} bytes: ${files.join(" ")}`);
        const kept = storedFiles();
        for (const file of files) assert.ok(kept.includes(file), file);
        await page.context().close();
    });

    test("opens without a network after one visit, with the problem of its address", async () => {
        const local = await serve();
        const context = await browser.newContext({ locale: "ru-RU", ...phone });
        const page = await context.newPage();
        const address = new URL("eoq.html?D=100&K=100&h=0,02&p=0,1&L=12", local.url).href;
        await page.goto(address);
        await page.waitForSelector("html[data-ready]");
        await page.evaluate(() => navigator.serviceWorker.ready);
        await local.stop();  // the network is gone
        await page.reload();
        await page.waitForSelector("html[data-ready]");
        assert.deepEqual(await answer(page), eoqReport(["D=100", "K=100", "h=0,02", "p=0,1", "L=12"]).out);
        await context.close();
    });
});
