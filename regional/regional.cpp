#include "regional/regional.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QtGlobal>

namespace tarvel {

namespace {

// The first of LC_ALL, LC_NUMERIC, LANG that is set and not empty.
QByteArray NumericLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        QByteArray value = qgetenv(variable);
        if (!value.isEmpty()) return value;
    }
    return {};
}

bool NamesNoRegion(const QByteArray& name) {
    return name.isEmpty() || name == "C" || name == "POSIX" || name.startsWith("C.") || name.startsWith("POSIX.");
}

}  // namespace

std::string RegionalDecimalSeparator() {
    if (NamesNoRegion(NumericLocaleName())) return ",";
    return QLocale::system().decimalPoint().toStdString();
}

}  // namespace tarvel
