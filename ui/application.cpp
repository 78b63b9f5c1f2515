#include "ui/application.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLibraryInfo>
#include <QPixmap>
#include <QTranslator>
#include <QWidget>

namespace tarvel {

namespace {

bool translationsLoaded = false;

// The main window is a frame for screen readers: a plain QWidget would be
// announced as a filler.
QAccessibleInterface* WindowAccessible(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (className == QLatin1String("TForm1") && widget) return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

}  // namespace

std::span<const int> WindowIconSizes() {
    static constexpr int kSizes[] = {TARVEL_WINDOW_ICON_SIZES};  // ui/CMakeLists.txt renders them
    return kSizes;
}

QPixmap BuiltInPng(const QString& path) { return QPixmap(path, "PNG"); }

QIcon ApplicationIcon() {
    QIcon icon;
    for (int size : WindowIconSizes()) icon.addPixmap(BuiltInPng(QStringLiteral(":/icons/tarvel-%1.png").arg(size)));
    return icon;
}

bool QtTranslationsLoaded() { return translationsLoaded; }

void SetUpApplication(QApplication& application) {
    // Message boxes carry this title, and the window system would append any
    // other application name to the window's caption.
    QApplication::setApplicationDisplayName(QString::fromUtf8(kApplicationTitle));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileName));
    QApplication::setWindowIcon(ApplicationIcon());

    // Everything Qt itself writes (the fields' context menus, the OK of the
    // message box) in Russian, whatever the locale: the program is Russian.
    auto* translator = new QTranslator(&application);
    if (translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        translationsLoaded = QCoreApplication::installTranslator(translator);
    }

    static bool factoryInstalled = false;
    if (!factoryInstalled) {
        QAccessible::installFactory(WindowAccessible);
        factoryInstalled = true;
    }
}

}  // namespace tarvel
