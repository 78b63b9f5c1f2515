// The EOQ family's page in Chromium, headless: the four cases typed with
// real keys (the toggles with Space, OK with Enter) against tarvel-report
// --model eoq, a refusal by the field it names with the inputs kept, the
// check with a slip named as --check names it, the problem in the address,
// phones and the desktop without sideways scroll, axe-core in every state.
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

// Neither a sideways scroll nor a target under 44 px on a touch screen.
async function fitsScreen(page, state) {
    const { scroll, client } = await page.evaluate(() => ({ scroll: document.documentElement.scrollWidth,
                                                            client: document.documentElement.clientWidth }));
    assert.ok(scroll <= client, `${state}: ${scroll} > ${client}`);
    const small = await page.evaluate(() => [...document.querySelectorAll("input[type=text], button, label.toggle, nav a")]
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
        await page.context().close();
        await again.context().close();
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
