// What both window pages' test files share: tarvel-report's answer to
// compare with, and a field's text pasted, retyped and read.
import { spawnSync } from "node:child_process";
import { report } from "./harness.mjs";

// tarvel-report's answer: the report's lines, the working's, the messages.
export function tarvelReport(assignments, locale = "C") {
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

export const memoLines = (page) => page.inputValue("#Memo1").then((text) => text.split("\n"));
export const value = (page, id) => page.inputValue(`#${id}`);
export const focused = (page) => page.evaluate(() => document.activeElement?.id);

// Sets a field's text as pasting it would (tarvel-report's FIELD=TEXT).
export function paste(page, id, text) {
    return page.evaluate(([id, text]) => {
        const input = document.getElementById(id);
        input.value = text;
        input.dispatchEvent(new InputEvent("input", { inputType: "insertFromPaste", bubbles: true }));
    }, [id, text]);
}

// The message in the error box, closed with its OK button; null if none.
export async function takeError(page) {
    if (!(await page.locator("#ErrorBox").evaluate((box) => box.open))) return null;
    const message = await page.locator("#ErrorText").textContent();
    await page.click("#ErrorOK");
    return message;
}

// Replaces a field's text by typing: End, Backspace over the old text, the keys.
export async function retype(page, id, keys) {
    await page.click(`#${id}`);
    await page.keyboard.press("End");
    for (let i = (await value(page, id)).length; i > 0; --i) await page.keyboard.press("Backspace");
    await page.keyboard.type(keys);
}
