// The window's actions as a user meets them: one OK (click in, report
// written, text area repainted) and one keystroke in LabeledEdit2 (key in,
// daily consumption rule, repaint).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "ui/UnitTarvel.h"

namespace {

TForm1* form = nullptr;

void OkClickAndRepaint(benchmark::State& state) {
    for (auto _ : state) {
        QTest::mouseClick(form->Button_OK, Qt::LeftButton);
        form->Memo1->viewport()->repaint();
    }
}
BENCHMARK(OkClickAndRepaint)->Unit(benchmark::kMicrosecond);

// Typing a digit and taking it back: two keystrokes, two rule runs.
void KeystrokeInCarsPerDay(benchmark::State& state) {
    form->LabeledEdit2->setFocus();
    form->LabeledEdit2->end(false);
    for (auto _ : state) {
        QTest::keyClick(form->LabeledEdit2, Qt::Key_7);
        form->Label_D->repaint();
        form->LabeledEdit2->repaint();
        QTest::keyClick(form->LabeledEdit2, Qt::Key_Backspace);
        form->Label_D->repaint();
        form->LabeledEdit2->repaint();
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(KeystrokeInCarsPerDay)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    TForm1 window(",");
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 1;
    form = &window;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
