// The pages' one error display: a modal box with the message as plain text,
// which keeps the focus on its OK button, closes with Enter or Escape, and
// gives the focus back to where it was (else to `fallback()`).
const $ = (id) => document.getElementById(id);

export function errorBox(fallback) {
    const box = $("ErrorBox");
    const ok = $("ErrorOK");
    let focusBefore = null;
    ok.addEventListener("click", () => box.close());
    // However the clicks that opened it fell (a double click ends on the box
    // itself), the focus stays on its button; Enter closes it as the button
    // would, Escape by itself.
    box.addEventListener("focusin", (event) => {
        if (event.target === box) ok.focus();
    });
    box.addEventListener("mouseup", () => {
        if (document.activeElement !== ok) ok.focus();
    });
    box.addEventListener("keydown", (event) => {
        if (event.key !== "Enter" || event.target === ok) return;
        event.preventDefault();
        box.close();
    });
    box.addEventListener("close", () => {
        const back = focusBefore && focusBefore.isConnected ? focusBefore : fallback();
        focusBefore = null;
        back.focus();
    });
    return function showError(message) {
        $("ErrorText").textContent = message;
        if (!box.open) {
            focusBefore = document.activeElement;
            box.showModal();
        }
        ok.focus();
    };
}
