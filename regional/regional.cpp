#include "regional/regional.h"

#include <QLocale>
#include <QString>

#include "regional/installed_locale.h"

namespace tarvel {

std::string RegionalDecimalSeparator() {
    if (std::optional<std::string> installed = InstalledDecimalSeparator()) return *installed;
    return QLocale::system().decimalPoint().toStdString();
}

}  // namespace tarvel
