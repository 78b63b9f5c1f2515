// The web page in Chromium, headless: the desktop window's cases through real
// key presses and clicks, the report's lines against tarvel-report's, the
// error box, offline start, the phone's screen. Screenshots of each state go
// to build-web/screenshots/.
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { appendFileSync, cpSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { desktop, fullPageShot, dist, launch, openAudited, openPage, phone, report, root, serve, shots } from "./harness.mjs";


// tarvel-report's answer: the report's lines, the working's, the messages.
function tarvelReport(assignments, locale = "C") {
    const run = (extra) => spawnSync(report, [...extra, ...assignments], {
        env: { ...process.env, LC_ALL: locale }, encoding: "utf8",
    });
    const plain = run([]);
    const explained = run(["--explain"]);
    const lines = (text) => text.replace(/\n$/, "").split("\n");
    const reportLines = plain.stdout === "" ? [] : lines(plain.stdout);
    // The working follows the report's lines and an empty line.
    const working = lines(explained.stdout).slice(reportLines.length + 1);
    const messages = plain.stderr === "" ? [] : lines(plain.stderr).filter((line) => !line.startsWith("QStandardPaths"));
    return { report: reportLines, working, messages };
}

let browser;
let server;
before(async () => {
    server = await serve();
    browser = await launch();
});
after(async () => {
    await browser?.close();
    await server?.stop();
});

const memoLines = (page) => page.inputValue("#Memo1").then((text) => text.split("\n"));
const value = (page, id) => page.inputValue(`#${id}`);
const focused = (page) => page.evaluate(() => document.activeElement?.id);

// Sets a field's text as pasting it would (tarvel-report's FIELD=TEXT).
function paste(page, id, text) {
    return page.evaluate(([id, text]) => {
        const input = document.getElementById(id);
        input.value = text;
        input.dispatchEvent(new InputEvent("input", { inputType: "insertFromPaste", bubbles: true }));
    }, [id, text]);
}

// The message in the error box, closed with its OK button; null if none.
async function takeError(page) {
    if (!(await page.locator("#ErrorBox").evaluate((box) => box.open))) return null;
    const message = await page.locator("#ErrorText").textContent();
    await page.click("#ErrorOK");
    return message;
}

// Replaces a field's text by typing: End, Backspace over the old text, the keys.
async function retype(page, id, keys) {
    await page.click(`#${id}`);
    await page.keyboard.press("End");
    for (let i = (await value(page, id)).length; i > 0; --i) await page.keyboard.press("Backspace");
    await page.keyboard.type(keys);
}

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

    test("OK gives the default answer, the working and the chart", async () => {
        const page = await openPage(browser, server.url);
        await page.click("#Button_OK");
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

describe("beyond the desktop", () => {
    test("opens offline after one visit", async () => {
        const local = await serve();
        const context = await browser.newContext({ locale: "ru-RU", ...desktop });
        const page = await context.newPage();
        await page.goto(local.url);
        await page.waitForSelector("html[data-ready]");
        await page.evaluate(() => navigator.serviceWorker.ready);
        await local.stop();  // the network is gone
        await page.reload();
        await page.waitForSelector("html[data-ready]");
        await page.click("#Button_OK");
        assert.deepEqual(await memoLines(page), tarvelReport([]).report);
        assert.equal(await page.locator("#Chart svg").count(), 1);
        const manifest = await page.evaluate(async () => (await fetch("manifest.webmanifest")).json());
        assert.equal(manifest.name, "Управление запасами");
        // A variant's address opens offline too.
        await page.goto(`${local.url}?Label_q=500`);
        await page.waitForSelector("html[data-ready]");
        await page.click("#Button_OK");
        assert.deepEqual(await memoLines(page), tarvelReport(["Label_q=500"]).report);
        await context.close();
    });

    test("an update never mixes versions, even where the host lets browsers keep files a year", async () => {
        // A second build: the same page with its script and core marked, and
        // its service worker made anew, as a build with a changed core makes it.
        const second = mkdtempSync(path.join(tmpdir(), "tarvel-second-"));
        cpSync(dist, second, { recursive: true });
        appendFileSync(path.join(second, "tarvel.js"), '\ndocument.documentElement.dataset.scriptBuild = "2";\n');
        appendFileSync(path.join(second, "tarvel-core.js"), '\nglobalThis.tarvelCoreBuild = "2";\n');
        rmSync(path.join(second, "sw.js"));
        execFileSync("cmake", [`-DDIST=${second}`, `-DTEMPLATE=${path.join(root, "web/sw.js.in")}`,
                               "-P", path.join(root, "web/service_worker.cmake")]);
        const builds = (page) => page.evaluate(() => [document.documentElement.dataset.scriptBuild ?? "1",
                                                    globalThis.tarvelCoreBuild ?? "1"]);

        let host = await serve(dist, { cacheForever: true });
        const port = new URL(host.url).port;
        const context = await browser.newContext({ locale: "ru-RU", ...desktop });
        const page = await context.newPage();
        await page.goto(host.url);
        await page.waitForSelector("html[data-ready]");
        await page.evaluate(() => navigator.serviceWorker.ready);
        assert.deepEqual(await builds(page), ["1", "1"]);

        // The host now serves the second build; the open page runs the first.
        await host.stop();
        host = await serve(second, { port, cacheForever: true });
        await page.evaluate(async () => {
            const registration = await navigator.serviceWorker.ready;
            await registration.update();
            const installing = registration.installing || registration.waiting;
            if (installing && installing.state !== "activated") {
                await new Promise((done) => installing.addEventListener("statechange", () => {
                    if (installing.state === "activated") done();
                }));
            }
        });
        assert.deepEqual(await builds(page), ["1", "1"]);
        // The next load runs the second build whole, online and offline.
        await page.reload();
        await page.waitForSelector("html[data-ready]");
        assert.deepEqual(await builds(page), ["2", "2"]);
        await host.stop();
        await page.reload();
        await page.waitForSelector("html[data-ready]");
        assert.deepEqual(await builds(page), ["2", "2"]);
        await page.click("#Button_OK");
        assert.deepEqual(await memoLines(page), tarvelReport([]).report);
        await context.close();
        rmSync(second, { recursive: true, force: true });
    });

    for (const [name, size] of [["390 × 844", { width: 390, height: 844 }], ["320 × 640", { width: 320, height: 640 }],
                                ["390 × 844 turned", { width: 844, height: 390 }]]) {
        test(`on a phone (${name}) the form is one column, legible and tappable`, async () => {
            const page = await openPage(browser, server.url, { ...phone, viewport: size });
            const layout = await page.evaluate(() => {
                const rect = (element) => element.getBoundingClientRect();
                const px = (element) => parseFloat(getComputedStyle(element).fontSize);
                const controls = [...document.querySelectorAll("#Form1 > *")].map((element) => {
                    const box = rect(element);
                    return { id: element.id, left: box.left, top: box.top, right: box.right, bottom: box.bottom,
                             height: box.height, font: px(element) };
                });
                return {
                    scrollWidth: document.scrollingElement.scrollWidth,
                    window: rect(document.querySelector(".window")).toJSON(),
                    working: rect(document.querySelector(".working")).toJSON(),
                    controls,
                    inputmodes: [...document.querySelectorAll("#Form1 input:not(:disabled)")].map((input) => input.inputMode),
                };
            });
            assert.ok(layout.scrollWidth <= size.width, `scrolls sideways: ${layout.scrollWidth}`);
            assert.ok(layout.window.right <= size.width);
            assert.ok(layout.working.top >= layout.window.bottom, "the working goes below the window");
            const overlap = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 &&
                                      b.top < a.bottom - 0.5;
            for (const a of layout.controls) {
                for (const b of layout.controls) {
                    if (a !== b) assert.ok(!overlap(a, b), `${a.id} overlaps ${b.id}`);
                }
                if (a.id.endsWith("Label")) {
                    assert.ok(a.font >= 12, `${a.id}: ${a.font} px`);
                } else if (a.id === "Memo1") {
                    assert.ok(a.font >= 14, `${a.id}: ${a.font} px`);
                } else {
                    assert.ok(a.font >= 16, `${a.id}: ${a.font} px`);
                    assert.ok(a.height >= 44, `${a.id}: ${a.height} px high`);
                }
            }
            // Each caption above its field, the fields in the window's reading order.
            const top = (id) => layout.controls.find((control) => control.id === id).top;
            const reading = ["LabeledEdit2", "LabeledEdit1", "Label_D", "Label_h", "Label_K", "Label_L", "Label_c1",
                             "Label_c2", "Label_q"];
            for (let i = 0; i < reading.length; ++i) {
                assert.ok(top(`${reading[i]}Label`) < top(reading[i]));
                if (i > 0) assert.ok(top(reading[i - 1]) < top(`${reading[i]}Label`));
            }
            assert.ok(top("Label_q") < top("Button_OK") && top("Button_OK") < top("Memo1"));
            assert.deepEqual(layout.inputmodes, ["decimal", "decimal", "decimal", "decimal", "decimal", "decimal",
                                                 "decimal", "numeric"]);
            const stem = `phone-${size.width}x${size.height}`;
            await page.screenshot({ path: path.join(shots, `${stem}-start.png`) });

            // Typed as an on-screen keyboard types: text without key codes.
            await page.tap("#Label_q");
            await page.locator("#Label_q").evaluate((input) => input.select());
            await page.keyboard.insertText("500");
            await page.tap("#Button_OK");
            assert.deepEqual(await memoLines(page), tarvelReport(["Label_q=500"]).report);
            // No hover or press colour stays on OK after the tap.
            assert.equal(await page.locator("#Button_OK").evaluate((button) => getComputedStyle(button).backgroundColor),
                         "rgb(240, 240, 240)");
            // The text area as tall as its text; the chart's texts 10 px or more.
            const after = await page.evaluate(() => {
                const memo = document.getElementById("Memo1");
                const svg = document.querySelector("#Chart svg");
                const scale = svg.getBoundingClientRect().width / svg.viewBox.baseVal.width;
                return {
                    memo: memo.scrollHeight - memo.clientHeight,
                    smallestChartText: Math.min(...[...svg.querySelectorAll("text")].map(
                        (text) => parseFloat(getComputedStyle(text).fontSize) * scale)),
                    scrollWidth: document.scrollingElement.scrollWidth,
                };
            });
            assert.ok(after.memo <= 1, `the text area hides ${after.memo} px`);
            assert.ok(after.smallestChartText >= 10, `chart text ${after.smallestChartText} px`);
            assert.ok(after.scrollWidth <= size.width);
            await fullPageShot(page, path.join(shots, `${stem}-answer.png`));

            // The error box, closed with a tap.
            await page.tap("#Label_c2");
            await page.locator("#Label_c2").evaluate((input) => input.select());
            await page.keyboard.insertText("3,1");
            await page.locator("#Label_q").evaluate((input) => { input.value = "1000"; input.dispatchEvent(new Event("input")); });
            await page.tap("#Button_OK");
            assert.equal(await page.locator("#ErrorText").textContent(), "Invalid floating point operation.");
            const ok = await page.locator("#ErrorOK").boundingBox();
            assert.ok(ok.height >= 44 && ok.width >= 44);
            await page.screenshot({ path: path.join(shots, `${stem}-error.png`) });
            await page.tap("#ErrorOK");
            assert.equal(await page.locator("#ErrorBox").evaluate((box) => box.open), false);
            assert.deepEqual(page.problems, []);
            await page.context().close();
        });
    }

    test("zoom makes everything bigger: the one-column form once the window does not fit", async () => {
        // A desktop at 1280 pixels zoomed to 300 %: a viewport of 427 CSS pixels.
        const page = await openPage(browser, server.url, { viewport: { width: 427, height: 267 } });
        const sizes = await page.evaluate(() => ({
            field: document.getElementById("Label_q").getBoundingClientRect().height,
            font: parseFloat(getComputedStyle(document.getElementById("Label_q")).fontSize),
            scrollWidth: document.scrollingElement.scrollWidth,
        }));
        assert.ok(sizes.field >= 44 && sizes.font >= 16, JSON.stringify(sizes));
        assert.ok(sizes.scrollWidth <= 427);
        await page.screenshot({ path: path.join(shots, "zoom-300.png") });
        await page.context().close();
    });

    test("without JavaScript the window reads right and says what computing needs", async () => {
        const context = await browser.newContext({ locale: "ru-RU", ...desktop, javaScriptEnabled: false });
        const page = await context.newPage();
        await page.goto(server.url);
        assert.equal(await value(page, "Label_D"), "156,25");
        assert.equal(await value(page, "Label_q"), "1000");
        assert.equal(await page.locator("#Label_qLabel").textContent(), "Порог получения скидки, л.");
        assert.equal((await memoLines(page)).length, 12);
        assert.match(await page.locator(".notice").textContent(), /нужен JavaScript/);
        const box = await page.locator("#Label_q").boundingBox();
        const client = await page.locator("#Form1").boundingBox();
        assert.deepEqual([box.x - client.x, box.y - client.y, box.width, box.height].map(Math.round), [16, 299, 177, 21]);
        await page.screenshot({ path: path.join(shots, "no-script.png") });
        await context.close();
    });

    test("axe finds nothing, on a desktop and a phone, at start-up, after OK and with the error box", async () => {
        for (const [name, options] of [["desktop", desktop], ["phone", phone]]) {
            // The page's Content-Security-Policy refuses injected scripts: this context bypasses it.
            const page = await openAudited(browser, server.url, options);
            const context = page.context();
            const audit = (state) => page.audit(`${name}, ${state}`);
            await audit("start-up");
            await page.click("#Button_OK");
            await audit("after OK");
            await page.locator("#Label_c2").fill("3,1");
            await page.click("#Button_OK");
            assert.equal(await page.locator("#ErrorBox").evaluate((box) => box.open), true);
            await audit("the error box open");
            await context.close();
        }
    });

    test("after OK a polite live region reads the answer, or the error", async () => {
        const page = await openPage(browser, server.url);
        assert.equal(await page.locator("#Answer").getAttribute("aria-live"), "polite");
        await page.click("#Button_OK");
        assert.deepEqual((await page.locator("#Answer").textContent()).split("\n"), tarvelReport([]).report.slice(10));
        await page.locator("#Label_c2").fill("3,1");
        await page.click("#Button_OK");
        assert.equal(await page.locator("#Answer").textContent(), "Invalid floating point operation.");
        await page.context().close();
    });

    test("a double click on OK with an error leaves the box with the focus; Enter closes it", async () => {
        const page = await openPage(browser, server.url);
        await page.locator("#Label_c2").fill("3,1");
        await page.dblclick("#Button_OK");
        assert.equal(await focused(page), "ErrorOK");
        await page.keyboard.press("Enter");
        assert.equal(await page.locator("#ErrorBox").evaluate((box) => box.open), false);
        // Escape too; and the focus goes back.
        await page.click("#Button_OK");
        await page.locator("#ErrorBox").click({ position: { x: 5, y: 60 } });  // the box itself, not its button
        assert.equal(await focused(page), "ErrorOK");
        await page.keyboard.press("Escape");
        assert.equal(await page.locator("#ErrorBox").evaluate((box) => box.open), false);
        assert.equal(await focused(page), "Button_OK");
        // The text area scrolls, with a scrollbar, where its text overflows.
        await page.click("#Button_OK");
        await page.keyboard.press("Enter");
        const memo = await page.locator("#Memo1").evaluate((memo) => {
            memo.value += "\n".repeat(40);
            return { overflow: getComputedStyle(memo).overflowY, bar: memo.offsetWidth - memo.clientWidth };
        });
        assert.equal(memo.overflow, "auto");
        assert.ok(memo.bar > 0, "no scrollbar");
        await page.context().close();
    });

    test("printed: the name, the exercise and its answer, the working and the chart, on one or two A4 pages", async () => {
        const page = await openPage(browser, server.url);
        await page.click("#Button_OK");
        const pdf = path.join(shots, "print.pdf");
        await page.pdf({ path: pdf, format: "A4" });
        const pages = Number(/Pages:\s+(\d+)/.exec(execFileSync("pdfinfo", [pdf], { encoding: "utf8" }))[1]);
        assert.ok(pages <= 2, `${pages} pages`);
        const text = execFileSync("pdftotext", ["-layout", pdf, "-"], { encoding: "utf8" });
        for (const line of ["Управление запасами", "Автомобильная мастерская", "ОТВЕТ",
                            "Таким образом, необходимо заказывать масло, через 4 суток", "ХОД РЕШЕНИЯ",
                            "Затраты в день", "Размер заказа, л"]) {
            assert.ok(text.includes(line), line);
        }
        for (const control of ["Порог получения скидки", "Ссылка на этот вариант"]) {
            assert.ok(!text.includes(control), control);
        }
        // The chart whole, with its heading, on the page where it starts.
        const pageOf = (needle) => text.split("\f").findIndex((sheet) => sheet.includes(needle));
        assert.equal(pageOf("Затраты в день"), pageOf("Размер заказа, л"));
        execFileSync("pdftoppm", ["-png", "-r", "60", pdf, path.join(shots, "print")]);
        await page.context().close();
    });

    test("the decimal point of the browser's language", async () => {
        const page = await openPage(browser, server.url, { ...desktop, locale: "en-US" });
        assert.equal(await value(page, "LabeledEdit1"), "1.25");
        assert.equal(await value(page, "Label_D"), "156.25");
        await retype(page, "Label_h", "0.03");
        assert.equal(await value(page, "Label_h"), "0.03");
        await page.click("#Button_OK");
        assert.deepEqual(await memoLines(page), tarvelReport(["Label_h=0.03"], "en_US.UTF-8").report);
        await page.context().close();
    });

    test("the Content-Security-Policy admits only the page's own files", async () => {
        const page = await openPage(browser, server.url);
        const policy = await page.evaluate(() =>
            document.querySelector('meta[http-equiv="Content-Security-Policy"]').content);
        assert.match(policy, /default-src 'self'/);
        assert.match(policy, /script-src 'self' 'wasm-unsafe-eval';/);
        assert.doesNotMatch(policy, /'unsafe-inline'|'unsafe-eval'|\*/);
        assert.equal(await page.locator("script:not([src])").count(), 0);
        const refused = await page.evaluate(async () => {
            const script = document.createElement("script");
            script.textContent = "window.injected = true";
            document.head.append(script);
            await new Promise((resolve) => setTimeout(resolve, 50));
            return window.injected === undefined;
        });
        assert.ok(refused, "an inline script ran");
        await page.context().close();
    });
});
