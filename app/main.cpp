// Tarvel: the economic order quantity with one price break.
#include <QApplication>

#include "regional/regional.h"
#include "ui/UnitTarvel.h"
#include "ui/application.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    tarvel::SetUpApplication(application);
    TForm1 Form1(tarvel::RegionalDecimalSeparator());
    QObject::connect(&Form1, &TForm1::closed, &application, &QApplication::quit);
    Form1.show();
    return QApplication::exec();
}
