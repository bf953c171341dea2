// Test entry point: a Qt application object (a QApplication only for suites
// that draw), the private Firebird root, then GoogleTest.
#include "support/Ambiente.h"
#include "support/Filho.h"

#include <QApplication>
#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>

__attribute__((weak)) bool TestesPrecisamDeTela() { return false; }

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<QCoreApplication> app;
    if (TestesPrecisamDeTela()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    PrepararAmbienteDeTeste();
    int codigo = 0;
    if (ExecutarFilhoPedido(codigo)) return codigo;
    return RUN_ALL_TESTS();
}
