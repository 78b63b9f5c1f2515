// The cost chart's texts as Chromium draws them, in its own fonts: for the
// charts that crowd their labels (the worked example, a narrow zone 2,
// five-digit costs, close breaks), at widths from a small phone's to a wide
// screen, the browser's boxes of the SVG's texts overlap no other text, and
// no marker's line, leader, legend's stroke or curve crosses a text but its
// own. Screenshots of the crowded charts go to build-web/screenshots/.
import assert from "node:assert/strict";
import path from "node:path";
import { describe, test } from "node:test";
import { chartDrawn, openPage, shots, withBrowser } from "./harness.mjs";

let browser;
let server;
withBrowser((b, s) => {
    browser = b;
    server = s;
});

const cases = [
    { name: "the worked example", page: "index.html", ok: "#Button_OK" },
    { name: "a narrow zone 2", page: "index.html?Label_c2=2,95", ok: "#Button_OK" },
    { name: "five-digit costs", page: "schedule.html?D=2500000&tiers=0:5+1000:4,8+2500:4,75", ok: "#ScheduleOK" },
    { name: "close breaks", page: "schedule.html?tiers=0:3+500:2,9+550:2,8+600:2,7+650:2,6", ok: "#ScheduleOK" },
];
const widths = [320, 360, 390, 480, 640, 800, 1000, 1200];

// Every collision of the chart's texts on the page, in words. A text's box
// is the browser's; the answer's text has its framed box, a legend's shade
// is a box of its own. A line owns the text that follows it (a marker's
// label, a legend's entry; the answer's leader, past its dot and frame).
function collisions() {
    const svg = document.querySelector("#Chart svg");
    const matrix = svg.getScreenCTM();
    const onScreen = (x, y) => {
        const point = new DOMPoint(x, y).matrixTransform(matrix);
        return { x: point.x, y: point.y };
    };
    const plot = svg.querySelector("clipPath rect").getBoundingClientRect();
    const boxes = [];
    const lines = [];
    let owner = null;
    let frame = null;
    for (const element of svg.children) {
        const tag = element.tagName;
        if (tag === "text") {
            const box = element.getBoundingClientRect();
            if (frame && !(frame.box.right > box.left && box.right > frame.box.left &&
                           frame.box.bottom > box.top && box.bottom > frame.box.top)) {
                boxes.push(frame);  // a legend's shade
                frame = null;
            }
            boxes.push({ text: element.textContent, box: frame ? frame.box : box });
            if (owner) owner.ownText = boxes.length - 1;
            owner = null;
            frame = null;
        } else if (tag === "line" && element.getAttribute("stroke") !== "#e1e1e1") {
            const from = onScreen(+element.getAttribute("x1"), +element.getAttribute("y1"));
            const to = onScreen(+element.getAttribute("x2"), +element.getAttribute("y2"));
            owner = { from, to, width: +element.getAttribute("stroke-width"), ownText: null, shape: lines.length };
            lines.push(owner);
        } else if (tag === "polyline") {
            owner = null;
            const points = element.getAttribute("points").split(" ").map((pair) => onScreen(...pair.split(",").map(Number)));
            const shape = lines.length;
            for (let i = 1; i < points.length; ++i) {
                let [a, b] = [points[i - 1], points[i]];
                if ((a.y < plot.top && b.y < plot.top) || (a.y > plot.bottom && b.y > plot.bottom)) continue;
                const clip = (p, other) => {
                    const y = Math.min(Math.max(p.y, plot.top), plot.bottom);
                    const x = y !== p.y && other.y !== p.y ? p.x + (other.x - p.x) * (y - p.y) / (other.y - p.y) : p.x;
                    return { x, y };
                };
                [a, b] = [clip(a, b), clip(b, a)];
                lines.push({ from: a, to: b, width: +element.getAttribute("stroke-width"), ownText: null, shape });
            }
        } else if (tag === "rect" && element.getAttribute("fill") !== "none" && element.hasAttribute("stroke")) {
            frame = { text: "a shade", box: element.getBoundingClientRect() };
        } else if (tag !== "circle") {
            owner = null;
        }
    }
    // Whether the segment from a to b passes through the box (Liang and Barsky).
    const crosses = (a, b, box) => {
        let enter = 0;
        let leave = 1;
        const d = [-(b.x - a.x), b.x - a.x, -(b.y - a.y), b.y - a.y];
        const room = [a.x - box.left, box.right - a.x, a.y - box.top, box.bottom - a.y];
        for (let edge = 0; edge < 4; ++edge) {
            if (d[edge] === 0) {
                if (room[edge] < 0) return false;
                continue;
            }
            const t = room[edge] / d[edge];
            if (d[edge] < 0) enter = Math.max(enter, t); else leave = Math.min(leave, t);
            if (enter > leave) return false;
        }
        return true;
    };
    const grown = (box, by) => ({ left: box.left - by, right: box.right + by, top: box.top - by, bottom: box.bottom + by });
    const chart = svg.getBoundingClientRect();
    const found = [];
    boxes.forEach(({ text, box }, i) => {
        if (box.left < chart.left - 0.5 || box.right > chart.right + 0.5) found.push(`«${text}» leaves the chart`);
        for (const other of boxes.slice(i + 1)) {
            const a = grown(box, -0.5);
            if (a.right > other.box.left && other.box.right > a.left && a.bottom > other.box.top && other.box.bottom > a.top)
                found.push(`«${text}» overlaps «${other.text}»`);
        }
        const reported = new Set();
        for (const line of lines) {
            if (line.ownText === i || reported.has(line.shape)) continue;
            if (crosses(line.from, line.to, grown(box, line.width / 2 - 0.5))) {
                found.push(`a line crosses «${text}»`);
                reported.add(line.shape);
            }
        }
    });
    return found;
}

describe("the cost chart's labels in Chromium", () => {
    for (const c of cases) {
        test(`${c.name}: no text collides at ${widths.join(", ")} px`, async () => {
            for (const width of widths) {
                const page = await openPage(browser, new URL(c.page, server.url).href,
                                            { viewport: { width, height: 900 } });
                await page.click(c.ok);
                await chartDrawn(page);
                assert.deepEqual(await page.evaluate(collisions), [], `${c.name} at ${width} px`);
                if (width === 320 || width === 1200) {
                    const stem = c.name.replaceAll(" ", "-");
                    await page.locator("#Chart svg").screenshot({ path: path.join(shots, `chart-${stem}-${width}.png`) });
                }
                assert.deepEqual(page.problems, []);
                await page.context().close();
            }
        });
    }
});
