// The application's set-up on the desktop: its names, its icon, Qt's own
// texts in Russian, and what screen readers are told about the window.
#pragma once

#include <QIcon>
#include <QString>
#include <span>

class QApplication;

namespace tarvel {

// The application's name for the window system: the desktop entry's file
// name, which Wayland compositors match as the app_id.
inline constexpr const char* kDesktopFileName = "ru.tarvel.Tarvel";
inline constexpr const char* kApplicationTitle = "Управление запасами";

// Sets the display name (the title of message boxes), the desktop file
// name, the window icon, Qt's Russian translations (context menus, the
// buttons of message boxes) and the window's accessible role.
void SetUpApplication(QApplication& application);

// The sizes, in pixels, at which the window carries the program's icon (the
// icon theme has larger ones too).
std::span<const int> WindowIconSizes();
// The program's icon at each of those sizes.
QIcon ApplicationIcon();

// A PNG built into the program, read as PNG: naming the format spares
// Qt's probing of every image plugin installed.
QPixmap BuiltInPng(const QString& path);

// Whether Qt's Russian translations were found and installed.
bool QtTranslationsLoaded();

}  // namespace tarvel
