// Tarvel: the economic order quantity with one price break.
#include <QApplication>

#include "UnitTarvel.h"
#include "regional.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The application's title: error boxes carry it, and the window system
    // would append any other one to the window's caption.
    QApplication::setApplicationDisplayName(QStringLiteral("Управление запасами"));
    TForm1 Form1(tarvel::RegionalDecimalSeparator());
    QObject::connect(&Form1, &TForm1::closed, &application, &QApplication::quit);
    Form1.show();
    return QApplication::exec();
}
