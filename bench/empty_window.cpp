// The start-up references: a minimal Qt Widgets program showing one empty
// window of the main window's size; with --label, the same window with one
// line of text, which brings in what any text costs (fontconfig, a font,
// glyphs).
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(677, 410);
    if (argc > 1 && std::strcmp(argv[1], "--label") == 0) {
        auto* label = new QLabel(QStringLiteral("Управление запасами"), &window);
        label->move(16, 16);
    }
    window.show();
    return QApplication::exec();
}
