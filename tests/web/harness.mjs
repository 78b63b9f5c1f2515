// What the page's tests and benchmark share: a static server for the built
// page (scripts/serve.py), Debian's Chromium driven by playwright-core, and
// pages opened in it with a language and a screen size.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdirSync, readFileSync } from "node:fs";
import { once } from "node:events";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { after, before } from "node:test";
import { chromium } from "playwright-core";

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const dist = process.env.TARVEL_WEB_DIST || path.join(root, "build-web/dist");
// tarvel-report, whose answers the pages must give.
export const report = process.env.TARVEL_REPORT || path.join(root, "build/cli/tarvel-report");
// Where the tests leave their screenshots.
export const shots = path.join(root, "build-web/screenshots");
mkdirSync(shots, { recursive: true });

// Serves `dist` on a free port (or `port`); resolves to { url, stop() }.
// `cacheForever`: as a host that lets browsers keep each file a year.
export async function serve(folder = dist, { port = 0, cacheForever = false } = {}) {
    const flags = cacheForever ? ["--cache-forever"] : [];
    const server = spawn("python3", [path.join(root, "scripts/serve.py"), "--port", String(port), ...flags, folder], {
        stdio: ["ignore", "pipe", "inherit"],
    });
    const [chunk] = await once(server.stdout, "data");
    const url = chunk.toString().trim();
    return {
        url,
        stop: async () => {
            if (server.exitCode !== null) return;
            server.kill();
            await once(server, "exit");
        },
    };
}

export function launch() {
    return chromium.launch({
        executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
        args: ["--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking",
               "--disable-component-update", "--disable-sync"],
    });
}

// A page opened once from a server of its own, which then stops: the page
// reloaded from what its service worker kept. Its context and page, and the
// address it was served from.
export async function openOffline(browser, options = desktop) {
    const local = await serve();
    const context = await browser.newContext({ locale: "ru-RU", ...options });
    const page = await context.newPage();
    await page.goto(local.url);
    await page.waitForSelector("html[data-ready]");
    await page.evaluate(() => navigator.serviceWorker.ready);
    await local.stop();  // the network is gone
    await page.reload();
    await page.waitForSelector("html[data-ready]");
    return { context, page, url: local.url };
}

// A file's Chromium and server: started before its tests (`ready(browser,
// server)` then keeps them), closed after them.
export function withBrowser(ready) {
    let browser;
    let server;
    before(async () => {
        server = await serve();
        browser = await launch();
        ready(browser, server);
    });
    after(async () => {
        await browser?.close();
        await server?.stop();
    });
}

// The cost chart after an OK: its module loads with the first one, and
// the chart's place is busy (aria-busy) until it shows.
export async function chartDrawn(page) {
    await page.waitForSelector("#Chart:not([aria-busy])");
}

export const desktop = { viewport: { width: 1400, height: 900 } };
export const phone = { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };

// axe-core's audit of a page as it is now: WCAG 2.2 A and AA and best
// practice; the rules it finds broken, with where.
const axeSource = () => readFileSync(path.join(root, "tests/web/node_modules/axe-core/axe.min.js"), "utf8");

// Opens `url` in a context that lets axe-core's injected script past the
// page's Content-Security-Policy; `audit(state)` asserts that axe finds
// nothing at that moment.
export async function openAudited(browser, url, options) {
    const context = await browser.newContext({ locale: "ru-RU", ...options, bypassCSP: true });
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForSelector("html[data-ready]");
    await page.addScriptTag({ content: axeSource() });
    page.audit = async (state) => {
        const result = await page.evaluate(() => axe.run(document, {
            runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21aa", "wcag22aa", "best-practice"] },
        }));
        const found = result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
        assert.deepEqual(found, [], state);
    };
    return page;
}

// A fresh context (no cache, no service worker) with the page loaded and
// ready; page.problems collects console errors, page errors and refused
// resources (the Content-Security-Policy's refusals among them).
// A screenshot of the whole page. playwright-core 1.61 (the last that runs on
// Debian 12's Node.js 18) leaves a touch context's "pointer: coarse" off after
// a full-page shot, as if a mouse had come; a phone keeps its touch screen.
export async function fullPageShot(page, file) {
    await page.screenshot({ path: file, fullPage: true });
    if (!page.hasTouch) return;
    const session = await page.context().newCDPSession(page);
    await session.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 1 });
    await session.detach();
}

export async function openPage(browser, url, { locale = "ru-RU", ...options } = desktop) {
    const context = await browser.newContext({ locale, ...options });
    const page = await context.newPage();
    page.hasTouch = Boolean(options.hasTouch);
    page.problems = [];
    page.on("console", (message) => {
        if (message.type() === "error") page.problems.push(message.text());
    });
    page.on("pageerror", (error) => page.problems.push(error.message));
    await page.goto(url);
    await page.waitForSelector("html[data-ready]");
    return page;
}

// The files of the site the page has fetched so far (its own address
// included), by their names in dist/: "index.html" for the folder.
export function fetchedFiles(page) {
    return page.evaluate(() => performance.getEntriesByType("resource").map((entry) => entry.name)
        .concat([location.href]))
        .then((names) => [...new Set(names.map((name) => new URL(name).pathname.split("/").pop() || "index.html"))]
            .sort());
}

// The files the service worker keeps (its list in sw.js), by their names
// in dist/ ("./", the folder, is index.html).
export function storedFiles(folder = dist) {
    const list = readFileSync(path.join(folder, "sw.js"), "utf8").match(/const FILES = \[(.*)\];/)[1];
    return [...new Set(JSON.parse(`[${list}]`).map((file) => file.replace(/^\.\//, "") || "index.html"))].sort();
}

// The pages, each with what a whole use of it does: an exercise page's
// first key, OK with its chart, and «Проверить себя» (the EOQ page: its
// problem from the address, a step checked); the teacher's page's set
// (from its address), its cards and key, and a class's answers graded.
const exerciseUse = (ok) => async (page) => {
    await page.keyboard.press("ArrowLeft");
    await page.click(ok);
    await chartDrawn(page);
    await page.click("#CheckOpen");
    await page.waitForSelector("#CheckSteps li");
};
export const wholeUses = [
    ["index.html", exerciseUse("#Button_OK")],
    ["schedule.html", exerciseUse("#ScheduleOK")],
    ["eoq.html?D=50&K=200&h=0,4&p=1,2&a=120&L=19", async (page) => {
        await page.locator('#CheckSteps input[data-step="y"]').fill("258,2");
        await page.click("#CheckButton");
        await page.waitForSelector("#CheckSteps .verdict.wrong");
    }],
    ["variants.html?n=30&seed=7", async (page) => {
        await page.waitForSelector(".card");
        await page.locator("#Answers").fill("variant;y;R;t\n1;1000;312,5;4\n");
        await page.click("#Grade");
        await page.waitForSelector("#Graded table");
        // A teacher's workbook, read by the page's own reader, loaded then.
        const offered = await page.getAttribute("#GradedCsv", "href");
        await page.setInputFiles("#AnswersFile", path.join(root, "tests/workbooks/answers.xlsx"));
        await page.waitForFunction((before) => document.getElementById("GradedCsv").getAttribute("href") !== before,
                                   offered);
    }],
];
