// A teacher's workbook (.xlsx, .ods) opened in the browser: its zip
// unpacked with the browser's own DecompressionStream, its XML parts read
// with its DOMParser, and the parts handed to the core, which reads the
// first sheet's cells by the command line's own rule (tables/workbook_sheet.h)
// into the CSV text tarvel-report reads the workbook as. Loaded only when a
// workbook is opened.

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

const xmlns = "http://www.w3.org/2000/xmlns/";

// A part's XML as the core replays it (VariantsPage.workbookCsv), each
// field ended by a NUL (which no XML holds): each element's start ("<", its
// namespace, name, count of attributes, and each one's namespace, name and
// value; a namespace's own declarations left out), its texts ("t", the
// text) and its end (">"), in the order written; a namespace by its number,
// 0 for none, each new one given first ("n", its URI). Null for a part that
// is no XML.
function xmlEvents(text) {
    const document = new DOMParser().parseFromString(text, "application/xml");
    if (document.getElementsByTagName("parsererror").length > 0) return null;
    const fields = [];
    const spaces = new Map([[null, 0]]);
    const space = (uri) => {
        if (!spaces.has(uri)) fields.push("n", uri), spaces.set(uri, spaces.size);
        return spaces.get(uri);
    };
    const walk = (node) => {
        for (let child = node.firstChild; child; child = child.nextSibling) {
            if (child.nodeType === Node.TEXT_NODE || child.nodeType === Node.CDATA_SECTION_NODE) fields.push("t", child.data);
            if (child.nodeType !== Node.ELEMENT_NODE) continue;
            const attributes = [...child.attributes].filter((a) => a.namespaceURI !== xmlns);
            const [ns, ...named] = [child, ...attributes].map((n) => space(n.namespaceURI));
            fields.push("<", ns, child.localName, attributes.length);
            attributes.forEach((a, k) => fields.push(named[k], a.localName, a.value));
            walk(child);
            fields.push(">");
        }
    };
    walk(document);
    return fields.join("\0") + "\0";
}

// The workbook's parts by their paths in the zip: each XML part (.xml,
// .rels) as its events, the mimetype as its text, any other part as "";
// or a message that says why the zip cannot be read.
export async function workbookParts(bytes) {
    try {
        const zip = zipEntries(bytes);
        const parts = new Map();
        for (const name of zip.files.keys()) {
            const isXml = /\.(xml|rels)$/i.test(name);
            const text = isXml || name === "mimetype" ? new TextDecoder().decode(await unpacked(bytes, zip, name)) : "";
            parts.set(name, isXml ? xmlEvents(text) : text);
        }
        return { parts };
    } catch (error) {
        if (!(error instanceof Unreadable || error instanceof RangeError)) throw error;
        return { problem: `таблицу .xlsx или .ods не удалось прочитать: ${error.message}` };
    }
}
