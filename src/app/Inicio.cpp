#include "app/Inicio.h"

#include <QApplication>

int ExecutarPrograma(int argc, char** argv) {
    QApplication app(argc, argv);
    return 0;
}
