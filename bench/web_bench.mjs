// The web pages' size and speed: the files of the site, raw and
// compressed with gzip -9; what each page fetches as it opens and after a
// whole use, and what the service worker stores, against their budgets;
// the OK action (report,
// working and chart, DOM updates included) timed in each page by its own
// performance measure, median of many clicks; and Lighthouse's scores for
// both pages at its mobile (slow 4G, 4x slower processor) and desktop
// presets, medians of three runs, with Debian's Chromium.
//   node bench/web_bench.mjs [CLICKS]   (after scripts/web.sh; scripts/web-bench.sh does both)
import { execFileSync } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { gzipSync } from "node:zlib";
import { desktop, dist, fetchedFiles, launch, openPage, serve, storedFiles, wholeUses } from "../tests/web/harness.mjs";

const clicks = Number(process.argv[2] || 200);

let raw = 0;
let compressed = 0;
console.log("== Files of build-web/dist/ (bytes)");
console.log("file".padEnd(24) + "raw".padStart(10) + "gzip -9".padStart(10));
for (const file of readdirSync(dist).sort()) {
    const data = readFileSync(path.join(dist, file));
    const gzipped = gzipSync(data, { level: 9 }).length;
    raw += data.length;
    compressed += gzipped;
    console.log(file.padEnd(24) + String(data.length).padStart(10) + String(gzipped).padStart(10));
}
console.log("total".padEnd(24) + String(raw).padStart(10) + String(compressed).padStart(10));

const server = await serve();
const browser = await launch();
try {
    // What each page itself fetches (its service worker's caching of the
    // other pages' files aside), compressed: as it opens, and after a whole
    // use (an exercise page's key, OK with its chart and «Проверить себя»;
    // the teacher's set, cards, key and a class's answers graded).
    const gzipped = (files) => files.reduce((sum, file) =>
        sum + gzipSync(readFileSync(path.join(dist, file)), { level: 9 }).length, 0);
    const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
    console.log("\n== What a page fetches (gzip -9; budgets: 100 KB as it opens, 150 KB after a whole use)");
    console.log("page".padEnd(28) + "as it opens".padStart(22) + "after a whole use".padStart(24));
    for (const [address, use] of wholeUses) {
        const page = await openPage(browser, new URL(address, server.url).href, desktop);
        const first = await fetchedFiles(page);
        await use(page);
        const whole = await fetchedFiles(page);
        console.log(address.split("?")[0].padEnd(28) +
                    `${kb(gzipped(first))} (${first.length} files)`.padStart(22) +
                    `${kb(gzipped(whole))} (${whole.length} files)`.padStart(24));
        await page.context().close();
    }
    const stored = storedFiles();
    console.log(`what the service worker stores on the first visit: ${kb(gzipped(stored))} in ${stored.length} files ` +
                `(budget 200 KB), of which Wine's Tahoma ${kb(gzipped(["tahoma.woff2"]))}`);

    const page = await openPage(browser, server.url, desktop);
    for (let i = 0; i < clicks; ++i) await page.click("#Button_OK");
    await page.waitForSelector("#Chart:not([aria-busy])");
    const timings = await page.evaluate(() => Object.fromEntries(
        ["tarvel-ok-core", "tarvel-ok", "tarvel-chart"].map((name) =>
            [name, performance.getEntriesByName(name).map((entry) => entry.duration)])));
    const median = (values) => {
        const sorted = [...values].sort((a, b) => a - b);
        return sorted[Math.floor(sorted.length / 2)];
    };
    const quantile = (values, q) => [...values].sort((a, b) => a - b)[Math.floor(values.length * q)];
    console.log(`\n== OK in the page, ${clicks} clicks (ms; performance.now() is coarsened to 0.1 ms)`);
    console.log("                        median       p90");
    console.log(`core call            ${median(timings["tarvel-ok-core"]).toFixed(2).padStart(8)}  ${quantile(timings["tarvel-ok-core"], 0.9).toFixed(2).padStart(8)}`);
    console.log(`whole OK, DOM too     ${median(timings["tarvel-ok"]).toFixed(2).padStart(8)}  ${quantile(timings["tarvel-ok"], 0.9).toFixed(2).padStart(8)}`);
    console.log(`the chart, its module ${median(timings["tarvel-chart"]).toFixed(2).padStart(8)}  ${quantile(timings["tarvel-chart"], 0.9).toFixed(2).padStart(8)}`);
    await page.context().close();

    // The first chart on each page, its module not yet loaded: OK run by a
    // script (no key or touch before it to start the module's loading).
    for (const address of ["index.html", "schedule.html"]) {
        const cold = await openPage(browser, new URL(address, server.url).href, desktop);
        await cold.evaluate(() => document.querySelector("#Button_OK, #ScheduleOK").click());
        await cold.waitForSelector("#Chart:not([aria-busy])");
        const shown = await cold.evaluate(() => performance.getEntriesByName("tarvel-chart-shown")[0].duration);
        console.log(`first chart on ${address}, its module loaded then: shown ${shown.toFixed(1)} ms after OK`);
        await cold.context().close();
    }

    // The schedule page: OK on its start-up schedule, and on the incremental worked example.
    const schedule = await openPage(browser, new URL("schedule.html", server.url).href, desktop);
    for (let i = 0; i < clicks; ++i) await schedule.click("#ScheduleOK");
    await schedule.waitForSelector("#Chart:not([aria-busy])");
    const [scheduleTimes, scheduleCharts] = await schedule.evaluate(() => ["tarvel-schedule-ok", "tarvel-chart"].map(
        (name) => performance.getEntriesByName(name).map((entry) => entry.duration)));
    console.log(`schedule page's OK   ${median(scheduleTimes).toFixed(2).padStart(8)}  ${quantile(scheduleTimes, 0.9).toFixed(2).padStart(8)}`);
    console.log(`... its chart        ${median(scheduleCharts).toFixed(2).padStart(8)}  ${quantile(scheduleCharts, 0.9).toFixed(2).padStart(8)}`);
    await schedule.context().close();

    // «Проверить себя»: from a key to every verdict on the page, each key of
    // a whole working typed, with the processor four times slower (a phone).
    for (const [address, steps] of [
        ["index.html", [["ym", "600"], ["TCU1", "479,96"], ["Q", "8895,4"], ["zone", "2"], ["y", "1000"], ["R", "312,5"],
                        ["t", "4"]]],
        ["schedule.html?L=8&tiers=0:3+200:2,8+1000:2,7+2000:2,68",
         [["q3", "1000"], ["cost3", "435"], ["j", "3"], ["y", "1000"], ["t0", "6,4"], ["n", "1"], ["Le", "1,6"],
          ["R", "250"]]]]) {
        const checking = await openPage(browser, new URL(address, server.url).href, desktop);
        await checking.click("#CheckOpen");
        await checking.waitForSelector("#CheckSteps li");
        const session = await checking.context().newCDPSession(checking);
        await session.send("Emulation.setCPUThrottlingRate", { rate: 4 });
        for (const [symbol, text] of steps) {
            await checking.locator(`#Step_${symbol}`).click();
            await checking.keyboard.type(text);
        }
        const times = await checking.evaluate(() =>
            performance.getEntriesByName("tarvel-check").map((entry) => entry.duration));
        console.log(`a verdict a key, CPU 4x slower, ${address.split("?")[0].padEnd(14)} median ` +
                    `${median(times).toFixed(1)} ms, p90 ${quantile(times, 0.9).toFixed(1)} ms, ` +
                    `max ${Math.max(...times).toFixed(1)} ms (${times.length} keys; budget 16 ms)`);
        await checking.context().close();
    }

    // The teacher's page: its own files (the module aside), and «Создать» for 30 and 500 variants.
    const own = ["variants.html", "variants.js", "variants.css"]
        .reduce((sum, file) => sum + gzipSync(readFileSync(path.join(dist, file)), { level: 9 }).length, 0);
    console.log(`\nvariants.html's own files (html, js, css): ${own} bytes gzip -9 (${(own / 1024).toFixed(1)} KB of 40 KB)`);
    const reader = gzipSync(readFileSync(path.join(dist, "workbook.js")), { level: 9 }).length;
    console.log(`its workbook reader (workbook.js, loaded when a workbook is opened): ${reader} bytes gzip -9`);
    for (const count of [30, 500]) {
        const variants = await openPage(browser, new URL(`variants.html?n=${count}&seed=7`, server.url).href, desktop);
        await variants.waitForSelector(".card");
        for (let i = 0; i < 4; ++i) await variants.click("#Create");
        const times = await variants.evaluate(() =>
            performance.getEntriesByName("tarvel-variants-create").map((entry) => entry.duration));
        console.log(`«Создать», ${String(count).padStart(3)} variants, cards, key and files: median ${median(times).toFixed(1)} ms`);
        await variants.context().close();
    }

    console.log("\n== Lighthouse 12, medians of 3 runs (scores out of 100; largest contentful paint)");
    const lighthouse = path.join(path.dirname(new URL(import.meta.url).pathname), "lighthouse/node_modules/.bin/lighthouse");
    const folder = mkdtempSync(path.join(tmpdir(), "tarvel-lighthouse-"));
    console.log("page            preset     performance  accessibility  best practices  SEO     LCP");
    for (const [pageName, preset] of [["index.html", "mobile"], ["index.html", "desktop"],
                                      ["schedule.html", "mobile"], ["schedule.html", "desktop"],
                                      ["variants.html", "mobile"], ["variants.html", "desktop"]]) {
        const runs = [];
        for (let run = 0; run < 3; ++run) {
            const output = path.join(folder, `${pageName}-${preset}-${run}.json`);
            execFileSync(lighthouse, [new URL(pageName, server.url).href, "--quiet", "--output=json", `--output-path=${output}`,
                                      "--chrome-flags=--headless=new --no-sandbox",
                                      ...(preset === "desktop" ? ["--preset=desktop"] : [])],
                         { env: { ...process.env, CHROME_PATH: process.env.CHROMIUM || "/usr/bin/chromium" } });
            runs.push(JSON.parse(readFileSync(output, "utf8")));
        }
        const score = (id) => median(runs.map((run) => Math.round(run.categories[id].score * 100)));
        const lcp = median(runs.map((run) => run.audits["largest-contentful-paint"].numericValue)) / 1000;
        console.log(`${pageName.padEnd(15)} ${preset.padEnd(10)} ${String(score("performance")).padStart(11)}  ` +
                    `${String(score("accessibility")).padStart(13)}  ${String(score("best-practices")).padStart(14)}  ` +
                    `${String(score("seo")).padStart(3)}  ${lcp.toFixed(2).padStart(5)} s`);
    }
    rmSync(folder, { recursive: true, force: true });
} finally {
    await browser.close();
    await server.stop();
}
