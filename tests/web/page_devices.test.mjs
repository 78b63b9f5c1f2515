// The web page in Chromium, headless, beyond the desktop: offline start,
// the phone's screen, print and the rest a person meets off the desktop.
// Screenshots of each state go to build-web/screenshots/.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { appendFileSync, cpSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { describe, test } from "node:test";
import { chartDrawn, desktop, dist, fullPageShot, openAudited, openOffline, openPage, phone, report, root, serve, shots, withBrowser } from "./harness.mjs";
import { focused, memoLines, retype, tarvelReport, value } from "./window_parts.mjs";

let browser;
let server;
withBrowser((b, s) => {
    browser = b;
    server = s;
});

describe("beyond the desktop", () => {
    test("opens offline after one visit", async () => {
        const { context, page, url } = await openOffline(browser);
        await page.click("#Button_OK");
        assert.deepEqual(await memoLines(page), tarvelReport([]).report);
        await chartDrawn(page);
        assert.equal(await page.locator("#Chart svg").count(), 1);
        const manifest = await page.evaluate(async () => (await fetch("manifest.webmanifest")).json());
        assert.equal(manifest.name, "Управление запасами");
        // A variant's address opens offline too.
        await page.goto(`${url}?Label_q=500`);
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
            await chartDrawn(page);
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
        await chartDrawn(page);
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
