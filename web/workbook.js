// A teacher's workbook (.xlsx, .ods) read in the browser, as the command
// line reads one: the first sheet's cells, which the core then writes as
// the CSV text of the command line's reader (VariantsPage.sheetCsv). The
// zip is unpacked with the browser's own DecompressionStream, the sheet's
// XML read with its DOMParser; loaded only when a workbook is opened.
//
// What a cell becomes:
// - a number: the number (the core writes it as the program writes
//   numbers), a percent or a currency cell too (its value, 50 % as 0,5);
// - a text: as written, shared or inline; rich text's runs joined, .ods
//   paragraphs joined by a line break, its spaces and tabs as written;
// - a formula: its result as last saved; a formula whose saved result is an
//   error: the error as the sheet shows it («#VALUE!», «Err:502»), so that
//   an answer there is not read instead of missing;
// - a yes/no: TRUE or FALSE;
// - a date or a time: as the sheet shows it (.ods: its shown text; .xlsx:
//   the serial number written by the cell's number format);
// - a cell repeated down a column or along a row (.ods): each of them.
// A cell with nothing in it (no value) is no cell.

class Unreadable extends Error {}

// --- The zip ------------------------------------------------------------------------

// The archive's files by name: where each starts, its size and method.
function zipEntries(bytes) {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    let end = -1;  // the end of the central directory, within its comment's reach of the end
    for (let at = bytes.length - 22; at >= Math.max(0, bytes.length - 22 - 65535) && end < 0; --at) {
        if (view.getUint32(at, true) === 0x06054b50) end = at;
    }
    if (end < 0) throw new Unreadable("нет оглавления архива");
    const files = new Map();
    let at = view.getUint32(end + 16, true);
    for (let count = view.getUint16(end + 10, true); count > 0; --count) {
        if (at + 46 > bytes.length || view.getUint32(at, true) !== 0x02014b50) throw new Unreadable("оглавление архива повреждено");
        const nameLength = view.getUint16(at + 28, true);
        const name = new TextDecoder().decode(bytes.subarray(at + 46, at + 46 + nameLength));
        files.set(name, { method: view.getUint16(at + 10, true), size: view.getUint32(at + 20, true),
                          local: view.getUint32(at + 42, true) });
        at += 46 + nameLength + view.getUint16(at + 30, true) + view.getUint16(at + 32, true);
    }
    return { view, files };
}

async function unpacked(bytes, zip, name) {
    const file = zip.files.get(name);
    if (!file) return null;
    const { view } = zip;
    if (file.local + 30 > bytes.length || view.getUint32(file.local, true) !== 0x04034b50)
        throw new Unreadable(`файл ${name} в архиве повреждён`);
    const start = file.local + 30 + view.getUint16(file.local + 26, true) + view.getUint16(file.local + 28, true);
    const data = bytes.subarray(start, start + file.size);
    if (file.method === 0) return data;
    if (file.method !== 8) throw new Unreadable(`файл ${name} сжат неизвестным способом`);
    try {
        const stream = new Blob([data]).stream().pipeThrough(new DecompressionStream("deflate-raw"));
        return new Uint8Array(await new Response(stream).arrayBuffer());
    } catch {
        throw new Unreadable(`файл ${name} в архиве повреждён`);
    }
}

async function xml(bytes, zip, name) {
    const data = await unpacked(bytes, zip, name);
    if (!data) return null;
    const document = new DOMParser().parseFromString(new TextDecoder().decode(data), "application/xml");
    if (document.getElementsByTagName("parsererror").length > 0) throw new Unreadable(`${name} - не XML`);
    return document;
}

// --- What both formats share ------------------------------------------------------

// The elements under `node` (any depth) of a local name, whatever their namespace.
const all = (node, name) => [...node.getElementsByTagNameNS("*", name)];
const children = (node, name) => [...node.children].filter((child) => child.localName === name);
// An attribute by its local name, whatever its prefix.
const attribute = (element, name) => [...element.attributes].find((a) => a.localName === name)?.value ?? null;

// --- .xlsx ------------------------------------------------------------------------------

// A part's relationships: each id's and each type's target, as a path in the zip.
async function relationships(bytes, zip, part) {
    const folder = part.slice(0, part.lastIndexOf("/") + 1);
    const document = await xml(bytes, zip, `${folder}_rels/${part.slice(folder.length)}.rels`);
    const targets = [];
    for (const relation of document ? all(document, "Relationship") : []) {
        const target = relation.getAttribute("Target") ?? "";
        const parts = (target.startsWith("/") ? target.slice(1) : folder + target).split("/");
        const path = [];
        for (const piece of parts) piece === ".." ? path.pop() : piece !== "." && path.push(piece);
        targets.push({ id: relation.getAttribute("Id"), type: relation.getAttribute("Type") ?? "", path: path.join("/") });
    }
    return targets;
}
const ofType = (targets, type) => targets.find((t) => t.type.endsWith(`/${type}`))?.path;

// A string item's text: its runs' texts, the phonetic runs left out.
const itemText = (item) => all(item, "t").filter((t) => !t.closest("rPh")).map((t) => t.textContent).join("");

// An A1 address's column and row, from 0.
function address(text) {
    const [, letters = "", digits = ""] = /^\$?([A-Za-z]*)\$?(\d*)$/.exec(text ?? "") ?? [];
    let column = 0;
    for (const letter of letters.toUpperCase()) column = column * 26 + letter.charCodeAt(0) - 64;
    return { column: column - 1, row: digits === "" ? -1 : Number(digits) - 1 };
}

// The number formats that write a date or a time: Excel's own by number
// (as a Russian Excel shows them), a workbook's own by their code.
const builtInDates = { 14: "DD.MM.YYYY", 15: "D-MMM-YY", 16: "D-MMM", 17: "MMM-YY", 18: "h:mm AM/PM", 19: "h:mm:ss AM/PM",
                       20: "hh:mm", 21: "hh:mm:ss", 22: "DD.MM.YYYY hh:mm", 45: "mm:ss", 46: "[h]:mm:ss", 47: "mm:ss" };
const dateParts = /("[^"]*"|\\.|_.|\*.|\[[^\]]*\]|AM\/PM|A\/P|y+|m+|d+|h+|s+|.)/gi;

function isDateCode(code) {
    const section = code.split(";")[0];
    return (section.match(dateParts) ?? []).some((part) => /^(\[(h+|m+|s+)\]|[ymdhs]+)$/i.test(part));
}

const months = ["января", "февраля", "марта", "апреля", "мая", "июня", "июля", "августа", "сентября", "октября",
                "ноября", "декабря"];
const days = ["воскресенье", "понедельник", "вторник", "среда", "четверг", "пятница", "суббота"];

// A serial date (days since the workbook's epoch, a time as its fraction)
// written by a date format's code.
function dateText(serial, code, date1904) {
    let seconds = Math.round(serial * 86400);
    // 1900's epoch as Excel counts it: 1 is 1 January 1900, and a 29 February 1900 that never was.
    const epoch = date1904 ? Date.UTC(1904, 0, 1) : serial < 60 ? Date.UTC(1899, 11, 31) : Date.UTC(1899, 11, 30);
    const at = new Date(epoch + seconds * 1000);
    const parts = code.split(";")[0].match(dateParts) ?? [];
    const twelve = parts.some((part) => /^(AM\/PM|A\/P)$/i.test(part));
    const pad = (value, width) => String(value).padStart(width, "0");
    let out = "";
    let afterHours = false;
    parts.forEach((part, index) => {
        const lower = part.toLowerCase();
        const letter = lower[0];
        const following = parts.slice(index + 1).find((p) => /^[ymdhs]/i.test(p) || /^\[/.test(p))?.toLowerCase() ?? "";
        if (letter === "y") out += lower.length <= 2 ? pad(at.getUTCFullYear() % 100, 2) : pad(at.getUTCFullYear(), 4);
        else if (letter === "m" && (afterHours || following.startsWith("s")) && lower.length <= 2)
            out += pad(at.getUTCMinutes(), lower.length);
        else if (letter === "m")
            out += lower.length <= 2 ? pad(at.getUTCMonth() + 1, lower.length)
                : lower.length === 3 ? months[at.getUTCMonth()].slice(0, 3) : months[at.getUTCMonth()];
        else if (letter === "d")
            out += lower.length <= 2 ? pad(at.getUTCDate(), lower.length)
                : lower.length === 3 ? days[at.getUTCDay()].slice(0, 2) : days[at.getUTCDay()];
        else if (letter === "h") out += pad(twelve ? (at.getUTCHours() + 11) % 12 + 1 : at.getUTCHours(), lower.length);
        else if (letter === "s") out += pad(at.getUTCSeconds(), lower.length);
        else if (/^\[h+\]$/.test(lower)) out += pad(Math.floor(seconds / 3600), lower.length - 2);
        else if (/^\[m+\]$/.test(lower)) out += pad(Math.floor(seconds / 60), lower.length - 2);
        else if (/^\[s+\]$/.test(lower)) out += pad(seconds, lower.length - 2);
        else if (lower === "am/pm" || lower === "a/p") out += at.getUTCHours() < 12 ? part.split("/")[0] : part.split("/")[1];
        else if (part.startsWith("\"")) out += part.slice(1, -1);
        else if (part.startsWith("\\")) out += part[1];
        else if (part.startsWith("_")) out += " ";
        else if (!part.startsWith("[") && !part.startsWith("*")) out += part;
        if (/^(h|\[h)/.test(lower)) afterHours = true;
        else if (/^[ymd]/.test(lower)) afterHours = false;
    });
    return out;
}

// Each cell style's date format's code, where its format writes a date.
async function dateStyles(bytes, zip, path) {
    const document = path ? await xml(bytes, zip, path) : null;
    if (!document) return [];
    const codes = new Map(all(document, "numFmt").map((format) =>
        [Number(format.getAttribute("numFmtId")), format.getAttribute("formatCode") ?? ""]));
    const [cellXfs] = all(document, "cellXfs");
    return (cellXfs ? children(cellXfs, "xf") : []).map((xf) => {
        const id = Number(xf.getAttribute("numFmtId") ?? 0);
        const code = codes.get(id) ?? builtInDates[id] ?? "";
        return code !== "" && isDateCode(code) ? code : null;
    });
}

// One cell's value, or undefined for a cell with none.
function xlsxValue(cell, strings, styles, date1904) {
    const type = cell.getAttribute("t") ?? "n";
    const [v] = children(cell, "v");
    const [inline] = children(cell, "is");
    if (type === "inlineStr") return inline ? itemText(inline) : v?.textContent;
    if (!v) return undefined;
    const text = v.textContent;
    if (type === "s") return strings[Number(text)] ?? "";
    if (type === "b") return text.trim() === "1" || text.trim() === "true" ? "TRUE" : "FALSE";
    if (type === "str" || type === "e" || type === "d") return text;
    if (text.trim() === "" || !Number.isFinite(Number(text))) return text;
    // A date from year 1900 (or 1904) to 9999; a number outside that stays the number.
    const code = styles[Number(cell.getAttribute("s") ?? 0)];
    const value = Number(text);
    return code && value >= 0 && value < 2958466 ? dateText(value, code, date1904) : value;
}

async function xlsxCells(bytes, zip) {
    const book = ofType(await relationships(bytes, zip, ""), "officeDocument") ?? "xl/workbook.xml";
    const workbook = await xml(bytes, zip, book);
    if (!workbook) throw new Unreadable(`в книге нет ${book}`);
    const [first] = all(workbook, "sheet");
    if (!first) return null;
    const targets = await relationships(bytes, zip, book);
    const sheetPath = targets.find((t) => t.id === attribute(first, "id"))?.path;
    const sheet = sheetPath ? await xml(bytes, zip, sheetPath) : null;
    if (!sheet) throw new Unreadable("первый лист книги не найден");
    const shared = await xml(bytes, zip, ofType(targets, "sharedStrings") ?? "");
    const strings = shared ? all(shared, "si").map(itemText) : [];
    const styles = await dateStyles(bytes, zip, ofType(targets, "styles"));
    const [properties] = all(workbook, "workbookPr");
    const date1904 = ["1", "true"].includes(properties?.getAttribute("date1904") ?? "");
    const cells = [];
    let row = -1;
    for (const line of all(sheet, "row")) {
        const given = Number(line.getAttribute("r"));
        row = given >= 1 ? given - 1 : row + 1;
        let column = -1;
        for (const cell of children(line, "c")) {
            const at = address(cell.getAttribute("r"));
            column = at.column >= 0 ? at.column : column + 1;
            const value = xlsxValue(cell, strings, styles, date1904);
            if (value !== undefined) cells.push([at.row >= 0 ? at.row : row, column, value]);
        }
    }
    return cells;
}

// --- .ods -------------------------------------------------------------------------------

// A paragraph's text as written: its spaces (text:s), tabs and line breaks.
function paragraphText(node) {
    let text = "";
    for (const child of node.childNodes) {
        if (child.nodeType === Node.TEXT_NODE) text += child.data;
        else if (child.localName === "s") text += " ".repeat(Number(attribute(child, "c") ?? 1));
        else if (child.localName === "tab") text += "\t";
        else if (child.localName === "line-break") text += "\n";
        else if (child.localName !== "note" && child.localName !== "annotation") text += paragraphText(child);
    }
    return text;
}

const office = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
const tableNs = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
const calcext = "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0";

function odsValue(cell) {
    const shown = () => children(cell, "p").map(paragraphText).join("\n");
    const value = (name) => cell.getAttributeNS(office, name);
    const type = value("value-type");
    if (cell.getAttributeNS(calcext, "value-type") === "error") return shown();
    if (type === "float" || type === "percentage" || type === "currency") return Number(value("value"));
    if (type === "boolean") return value("boolean-value") === "true" ? "TRUE" : "FALSE";
    if (type === "string") return value("string-value") ?? shown();
    if (type === "date" || type === "time") return shown() || (value("date-value") ?? value("time-value") ?? "");
    return undefined;
}

// The sheet's bounds: a row or a cell repeated to the end of the sheet is
// written as far as the sheet goes.
const kRows = 1048576, kColumns = 16384;

function odsCells(content) {
    const [table] = all(content, "table").filter((element) => element.parentElement?.localName === "spreadsheet");
    if (!table) return null;
    const cells = [];
    let row = 0;
    const readRows = (parent) => {
        for (const element of parent.children) {
            if (["table-row-group", "table-header-rows", "table-rows"].includes(element.localName)) readRows(element);
            if (element.localName !== "table-row") continue;
            const repeated = Math.min(Number(element.getAttributeNS(tableNs, "number-rows-repeated") ?? 1), kRows - row);
            const values = [];
            let column = 0;
            for (const cell of element.children) {
                if (cell.localName !== "table-cell" && cell.localName !== "covered-table-cell") continue;
                const across = Math.min(Number(cell.getAttributeNS(tableNs, "number-columns-repeated") ?? 1), kColumns - column);
                const value = odsValue(cell);
                if (value !== undefined) for (let i = 0; i < across; ++i) values.push([column + i, value]);
                column += across;
            }
            for (let i = 0; i < (values.length > 0 ? repeated : 0); ++i) {
                for (const [at, value] of values) cells.push([row + i, at, value]);
            }
            row += repeated;
        }
    };
    readRows(table);
    return cells;
}

// --- The workbook --------------------------------------------------------------------

// The first sheet's cells as [row, column, value] (from 0; a value a number
// or a text), or a message that says why the file cannot be read.
export async function workbookCells(bytes) {
    try {
        const zip = zipEntries(bytes);
        let cells;
        const content = await xml(bytes, zip, "content.xml");
        if (content && all(content, "spreadsheet").length > 0) cells = odsCells(content);
        else if (zip.files.has("[Content_Types].xml") && !content) cells = await xlsxCells(bytes, zip);
        else return { problem: "это не таблица .xlsx или .ods и не CSV" };
        return cells ? { cells } : { problem: "в книге нет ни одного листа" };
    } catch (error) {
        if (!(error instanceof Unreadable || error instanceof RangeError)) throw error;
        return { problem: `таблицу .xlsx или .ods не удалось прочитать: ${error.message}` };
    }
}
