// The web page in Chromium, headless: the desktop window's cases through real
// key presses and clicks, the report's lines against tarvel-report's, the
// error box, a variant in the address (page_devices.test.mjs: offline, the
// phone's screen). Screenshots of each state go to build-web/screenshots/.
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import path from "node:path";
import { describe, test } from "node:test";
import { chartDrawn, desktop, dist, fetchedFiles, fullPageShot, openPage, phone, report, root, shots, storedFiles, wholeUses,
         withBrowser } from "./harness.mjs";
import { focused, memoLines, paste, retype, takeError, tarvelReport, value } from "./window_parts.mjs";

let browser;
let server;
withBrowser((b, s) => {
    browser = b;
    server = s;
});

describe("the window", () => {
    test("starts as the desktop window does", async () => {
        const page = await openPage(browser, server.url);
        const initial = { LabeledEdit2: "125", LabeledEdit1: "1,25", Label_D: "156,25", Label_h: "0,02",
                          Label_K: "20", Label_L: "2", Label_c1: "3", Label_c2: "2,5", Label_q: "1000" };
        for (const [id, text] of Object.entries(initial)) assert.equal(await value(page, id), text, id);
        const memo = await memoLines(page);
        assert.equal(memo.length, 12);
        assert.equal(memo[0], "Автомобильная мастерская специализируется на быстрой замене масла в ");
        assert.equal(await focused(page), "Label_h");
        assert.equal(await page.title(), "Управление запасами");
        assert.ok(await page.locator("#Label_D").isDisabled());

        // The controls where the core's table puts them, in the window's pixels:
        // the table from a second instance of the page's own core.
        const table = await page.evaluate(async () => {
            const { default: TarvelCore } = await import("./tarvel-core.js");
            const core = await TarvelCore();
            const start = new core.Window(",").start();
            const box = (b) => [b.left, b.top, b.width, b.height];
            return {
                boxes: Object.fromEntries(start.fields.map((field) => [field.id, box(field.box)])
                    .concat([["Button_OK", box(start.Button_OK)], ["Memo1", box(start.Memo1)],
                             ["client", [0, 0, start.clientWidth, start.clientHeight]]])),
                rooms: Object.fromEntries(start.fields.map((field) => [field.id, field.captionRoom])),
                tabOrder: start.tabOrder,
            };
        });
        const boxes = await page.evaluate((ids) => {
            const client = document.getElementById("Form1").getBoundingClientRect();
            return Object.fromEntries(ids.map((id) => {
                const box = document.getElementById(id).getBoundingClientRect();
                return [id, [box.left - client.left, box.top - client.top, box.width, box.height].map(Math.round)];
            }).concat([["client", [0, 0, Math.round(client.width), Math.round(client.height)]]]));
        }, Object.keys(table.boxes).filter((id) => id !== "client"));
        assert.equal(Object.keys(boxes).length, 12);
        assert.deepEqual(boxes, table.boxes);
        // Every caption within its room: above its field, clear of the next control.
        const captions = await page.evaluate(() => [...document.querySelectorAll("#Form1 label")].map((label) => {
            const box = label.getBoundingClientRect();
            const field = document.getElementById(label.htmlFor).getBoundingClientRect();
            return { id: label.htmlFor, text: label.textContent, right: box.right - field.left,
                     gap: field.top - box.bottom, left: box.left - field.left };
        }));
        for (const caption of captions) {
            assert.ok(caption.text.length > 0, caption.id);
            assert.equal(Math.round(caption.left), 0, caption.id);
            assert.ok(caption.gap >= 2 && caption.gap <= 4, `${caption.id} gap ${caption.gap}`);
            assert.ok(caption.right <= table.rooms[caption.id], `${caption.id} ends at ${caption.right}`);
        }

        // The tab order, with the disabled Label_D skipped.
        const order = [];
        for (let i = 0; i < 10; ++i) {
            order.push(await focused(page));
            await page.keyboard.press("Tab");
        }
        assert.deepEqual(order, table.tabOrder);
        await page.screenshot({ path: path.join(shots, "desktop-start.png") });
        assert.deepEqual(page.problems, []);
        await page.context().close();
    });

    test("the chart's module loads with the first key or touch, not with the page", async () => {
        for (const address of ["index.html", "schedule.html"]) {
            const page = await openPage(browser, new URL(address, server.url).href);
            const requested = (file) => page.evaluate((name) => performance.getEntriesByType("resource")
                .some((entry) => new URL(entry.name).pathname.endsWith(`/${name}`)), file);
            assert.equal(await requested("tarvel-chart.js"), false, address);
            await page.keyboard.press("ArrowLeft");
            await page.waitForFunction(() => performance.getEntriesByType("resource")
                .some((entry) => entry.name.endsWith("/tarvel-chart.wasm")));
            await page.context().close();
        }
    });

    test("OK gives the default answer, the working and the chart", async () => {
        const page = await openPage(browser, server.url);
        await page.click("#Button_OK");
        await chartDrawn(page);
        const expected = tarvelReport([]);
        assert.deepEqual(await memoLines(page), expected.report);
        assert.equal(expected.report.length, 14);
        assert.deepEqual((await page.locator("#Explain").textContent()).split("\n"), expected.working);
        const chart = page.locator("#Chart svg");
        assert.equal(await chart.count(), 1);
        const texts = await chart.locator("text").allTextContents();
        for (const label of ["ym = 559,017", "q = 1000", "Q = 8895,4", "y = 1000 л", "2 зона"]) {
            assert.ok(texts.includes(label), label);
        }
        await fullPageShot(page, path.join(shots, "desktop-answer.png"));
        await chart.screenshot({ path: path.join(shots, "chart.png") });
        assert.deepEqual(page.problems, []);
        await page.context().close();
    });

    test("the worked example typed in, with Enter", async () => {
        const page = await openPage(browser, server.url);
        await retype(page, "LabeledEdit2", "150");
        assert.equal(await value(page, "Label_D"), "187,5");  // every change recomputes D
        await retype(page, "Label_q", "500");
        await page.keyboard.press("Enter");  // Enter in a field runs OK
        assert.deepEqual(await memoLines(page), tarvelReport(["LabeledEdit2=150", "Label_q=500"]).report);
        assert.equal(await focused(page), "Label_q");
        assert.deepEqual(page.problems, []);
        await page.context().close();
    });

    test("the key rules drop what they reject", async () => {
        const page = await openPage(browser, server.url);
        await retype(page, "Label_h", "1a,-5e");
        assert.equal(await value(page, "Label_h"), "1,5");
        await retype(page, "LabeledEdit2", "1,2x.3");
        assert.equal(await value(page, "LabeledEdit2"), "123");
        // A typed point is the comma here.
        await retype(page, "Label_c1", "2.7");
        assert.equal(await value(page, "Label_c1"), "2,7");
        // The browser's own commands are never cancelled in a field.
        const cancelled = await page.evaluate(() => {
            const field = document.getElementById("Label_q");
            return [["p", "KeyP"], ["f", "KeyF"], ["r", "KeyR"], ["s", "KeyS"], ["=", "Equal"], ["-", "Minus"]]
                .map(([key, code]) => {
                    const event = new KeyboardEvent("keydown", { key, code, ctrlKey: true, bubbles: true, cancelable: true });
                    field.dispatchEvent(event);
                    return event.defaultPrevented;
                });
        });
        assert.deepEqual(cancelled, [false, false, false, false, false, false]);
        // Ctrl+V types ^V, which no field takes, as on the desktop.
        await page.evaluate(() => navigator.clipboard?.writeText?.("999").catch(() => {}));
        await page.click("#Label_K");
        await page.keyboard.press("Control+V");
        assert.equal(await value(page, "Label_K"), "20");
        // Shift+Enter types a rejected character: no OK.
        await page.keyboard.press("Shift+Enter");
        assert.equal((await memoLines(page)).length, 12);
        // Text typed without key codes (a phone's keyboard): what passes stays.
        await page.click("#Label_L");
        await page.keyboard.press("End");
        await page.keyboard.insertText("5x.7");
        assert.equal(await value(page, "Label_L"), "25,7");
        // Pasting is not typing: the browser's paste arrives unfiltered.
        const prevented = await page.evaluate(() => {
            const event = new InputEvent("beforeinput", { inputType: "insertFromPaste", data: "x", cancelable: true });
            document.getElementById("Label_L").dispatchEvent(event);
            return event.defaultPrevented;
        });
        assert.equal(prevented, false);
        // The text area takes Enter as a new line.
        await page.click("#Memo1");
        await page.keyboard.press("Control+End");
        await page.keyboard.press("Enter");
        await page.keyboard.type("x");
        assert.equal((await memoLines(page)).at(-1), "x");
        assert.deepEqual(page.problems, []);
        await page.context().close();
    });

    test("a change of the cars field recomputes the daily consumption", async () => {
        const page = await openPage(browser, server.url);
        await page.click("#LabeledEdit2");
        await page.keyboard.press("End");
        await page.keyboard.press("Backspace");
        assert.equal(await value(page, "Label_D"), "15");  // 12 x 1,25
        await page.keyboard.press("Backspace");
        await page.keyboard.press("Backspace");
        assert.equal(await value(page, "LabeledEdit2"), "");
        assert.equal(await value(page, "Label_D"), "1,25");  // an empty field leaves D as it was
        await page.keyboard.type("8");
        assert.equal(await value(page, "Label_D"), "10");
        await retype(page, "LabeledEdit1", "2");
        assert.equal(await value(page, "Label_D"), "16");
        assert.equal(await takeError(page), null);
        await page.context().close();
    });

    test("an error: the box, the lines that stay, and OK after the correction", async () => {
        const page = await openPage(browser, server.url);
        await retype(page, "Label_c2", "3,1");  // no zone limit: no real root
        await page.keyboard.press("Enter");
        const box = page.locator("#ErrorBox");
        assert.ok(await box.evaluate((dialog) => dialog.open && dialog.matches(":modal")));
        assert.equal(await page.locator("#ErrorTitle").textContent(), "Управление запасами");
        assert.equal(await page.locator("#ErrorText").textContent(), "Invalid floating point operation.");
        assert.equal(await focused(page), "ErrorOK");
        assert.equal(await box.locator("button").count(), 1);
        const expected = tarvelReport(["Label_c2=3,1"]);
        assert.deepEqual(await memoLines(page), expected.report);  // the lines written before the error
        assert.equal(expected.report.at(-1), "ОТВЕТ");
        assert.deepEqual((await page.locator("#Explain").textContent()).split("\n"), expected.working);
        await chartDrawn(page);
        assert.equal(await page.locator("#Chart svg").count(), 0);  // no stale chart
        assert.equal(await page.locator("#Chart").textContent(), "графика нет: Invalid floating point operation.");
        await page.screenshot({ path: path.join(shots, "error-dialog.png") });

        await page.keyboard.press("Enter");  // OK of the box
        assert.equal(await box.evaluate((dialog) => dialog.open), false);
        assert.equal(await focused(page), "Label_c2");  // back where the user was
        await retype(page, "Label_c2", "2,5");
        await page.click("#Button_OK");
        assert.equal(await takeError(page), null);
        assert.deepEqual(await memoLines(page), tarvelReport([]).report);
        await chartDrawn(page);
        assert.equal(await page.locator("#Chart svg").count(), 1);
        assert.deepEqual(page.problems, []);
        await page.context().close();
    });

    test("a message quoting pasted text shows it as plain text", async () => {
        const page = await openPage(browser, server.url);
        await paste(page, "Label_K", "<img src=x onerror=alert(1)><b>20</b>");
        await page.click("#Button_OK");
        const text = page.locator("#ErrorText");
        assert.equal(await text.textContent(), "'<img src=x onerror=alert(1)><b>20</b>' is not a valid floating point value.");
        assert.equal(await text.evaluate((element) => element.children.length), 0);
        assert.equal(await page.locator("#Memo1").evaluate((memo) => memo.children.length), 0);
        assert.deepEqual(page.problems, []);
        await page.context().close();
    });
});

// The report cases that tools/report-cases.sh runs: answers in every zone,
// partial reports after errors, extreme numbers.
function reportCases() {
    return readFileSync(path.join(root, "tests/report_cases.txt"), "utf8")
        .split("\n")
        .filter((line) => line.startsWith("tarvel-report"))
        .map((line) => line.split(" ").slice(1).filter(Boolean));
}

describe("the same answers as tarvel-report", () => {
    for (const [locale, browserLocale] of [["C", "ru-RU"], ["en_US.UTF-8", "en-US"]]) {
        test(`every case of the report table, ${browserLocale}`, async () => {
            const page = await openPage(browser, server.url, { ...desktop, locale: browserLocale });
            const cases = reportCases();
            assert.ok(cases.length >= 30);
            for (const assignments of cases) {
                const call = `tarvel-report ${assignments.join(" ")}`;
                await page.goto(server.url);  // the start-up state: no variant in the address
                await page.waitForSelector("html[data-ready]");
                const messages = [];
                for (const assignment of assignments) {
                    const equals = assignment.indexOf("=");
                    await paste(page, assignment.slice(0, equals), assignment.slice(equals + 1));
                    const message = await takeError(page);
                    if (message !== null) messages.push(message);
                }
                await page.click("#Button_OK");
                const message = await takeError(page);
                if (message !== null) messages.push(message);
                const expected = tarvelReport(assignments, locale);
                assert.deepEqual(await memoLines(page), expected.report.length ? expected.report : [""], call);
                assert.deepEqual((await page.locator("#Explain").textContent()).split("\n"), expected.working, call);
                assert.deepEqual(messages, expected.messages, call);
            }
            assert.deepEqual(page.problems, []);
            await page.context().close();
        });
    }
});

describe("a variant in the address", () => {
    test("opens with its fields set, answers on OK, and the address after OK shares it", async () => {
        const variant = "?Label_q=500&LabeledEdit2=150&Unknown=1&Memo1=x&Label_c1=3";
        const page = await openPage(browser, `${server.url}${variant}`);
        assert.equal(await value(page, "Label_q"), "500");
        assert.equal(await value(page, "LabeledEdit2"), "150");
        assert.equal(await value(page, "Label_D"), "187,5");  // the rule ran, as on a paste
        // No answer until OK: the exercise's twelve lines, no working.
        assert.equal((await memoLines(page)).length, 12);
        assert.ok(await page.locator("#Explain.empty").count());
        assert.ok(await page.locator(".variant").isHidden());

        await page.click("#Button_OK");
        const expected = tarvelReport(["LabeledEdit2=150", "Label_q=500"]);
        assert.deepEqual(await memoLines(page), expected.report);
        // The address holds what differs from the start-up texts, in the window's order.
        const address = new URL(page.url());
        assert.deepEqual([...address.searchParams], [["LabeledEdit2", "150"], ["Label_D", "187,5"], ["Label_q", "500"]]);
        assert.equal(await page.locator("#VariantLink").getAttribute("href"), address.pathname + address.search);
        await chartDrawn(page);
        await page.screenshot({ path: path.join(shots, "variant-answer.png") });

        // The shared address gives the same answer in a fresh page.
        const shared = await openPage(browser, page.url());
        await shared.click("#Button_OK");
        assert.deepEqual(await memoLines(shared), expected.report);
        assert.deepEqual(page.problems, []);
        assert.deepEqual(shared.problems, []);
        await shared.context().close();
        await page.context().close();
    });

    test("a hostile address stays text, cut to the field's length", async () => {
        const markup = "<img src=x onerror=alert(1)>";
        const long = "7".repeat(40000);
        const page = await openPage(browser,
            `${server.url}?Label_c1=${encodeURIComponent(markup)}&Label_q=${long}&LabeledEdit1=x`);
        // The oil field's text fails the daily rule: its message, as text.
        await page.waitForFunction(() => document.getElementById("ErrorBox").open);
        assert.equal(await page.locator("#ErrorText").textContent(), "'x' is not a valid floating point value.");
        await page.click("#ErrorOK");
        assert.equal(await value(page, "Label_c1"), markup);
        assert.equal((await value(page, "Label_q")).length, 32767);
        await page.click("#Button_OK");
        assert.match(await page.locator("#ErrorText").textContent(), /is not a valid floating point value\.$/);
        assert.equal(await page.locator("img[src=x]").count(), 0);
        assert.deepEqual(page.problems, []);
        await page.context().close();
    });
});

describe("the site's files", () => {
    // The program's modules a page fetches as it opens: its own only.
    const firstModules = {
        "index.html": ["tarvel-core.js", "tarvel-core.wasm"],
        "schedule.html": ["tarvel-schedule.js", "tarvel-schedule.wasm"],
        // A problem in its address is answered at once: its chart, by its own module, too.
        "eoq.html?D=50&K=200&h=0,4&p=1,2&a=120&L=19": ["tarvel-eoq-chart.js", "tarvel-eoq-chart.wasm", "tarvel-eoq.js",
                                                        "tarvel-eoq.wasm"],
        "variants.html?n=30&seed=7": ["tarvel-variants.js", "tarvel-variants.wasm"],
    };
    // Kept for the installed app and the font's licence, fetched by no page itself.
    const notFetched = ["manifest.webmanifest", "tahoma-LICENSE.txt", "tarvel-192.png", "tarvel-512.png"];

    test("the service worker keeps the files the pages fetch, and only those; a page opens with its own parts", async () => {
        const stored = storedFiles();
        assert.deepEqual(stored, readdirSync(dist).filter((file) => file !== "sw.js").sort());
        const fetched = new Set();
        for (const [address, use] of wholeUses) {
            const page = await openPage(browser, new URL(address, server.url).href);
            // The EOQ page's chart, asked for as it opens, is drawn a moment after.
            if (address.startsWith("eoq.html")) await page.waitForSelector("#Chart svg");
            const first = await fetchedFiles(page);
            assert.deepEqual(first.filter((file) => /\.(js|wasm)$/.test(file) && file.startsWith("tarvel-")),
                             firstModules[address], address);
            await use(page);
            for (const file of await fetchedFiles(page)) {
                assert.ok(stored.includes(file), `${address} fetches ${file}, which the service worker does not keep`);
                fetched.add(file);
            }
            assert.deepEqual(page.problems, [], address);
            await page.context().close();
        }
        assert.deepEqual(stored.filter((file) => !fetched.has(file)), notFetched);
    });
});
