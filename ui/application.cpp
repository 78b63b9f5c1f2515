#include "ui/application.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QImage>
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

QPixmap PixmapOf(const PixelTable& table) {
    const QImage image(reinterpret_cast<const uchar*>(table.pixels), table.width, table.height,
                       table.width * static_cast<int>(sizeof *table.pixels), QImage::Format_ARGB32_Premultiplied);
    return QPixmap::fromImage(image);
}

QIcon IconOf(std::span<const PixelTable> tables) {
    QIcon icon;
    for (const PixelTable& table : tables) icon.addPixmap(PixmapOf(table));
    return icon;
}

QIcon ApplicationIcon() { return IconOf(kWindowIcons); }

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
