// The application's set-up on the desktop: its names, its icon, Qt's own
// texts in Russian, and what screen readers are told about the window.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <span>

#include "ui/pixel_tables.h"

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

// The program's icon at the sizes the window carries (16 to 64 pixels; the
// icon theme has larger ones too).
QIcon ApplicationIcon();

// An image built into the program as a table of its pixels: shown as it
// is, without a decoder (reading any image through Qt loads every image
// format plugin installed).
QPixmap PixmapOf(const PixelTable& table);
QIcon IconOf(std::span<const PixelTable> tables);

// Whether Qt's Russian translations were found and installed.
bool QtTranslationsLoaded();

}  // namespace tarvel
