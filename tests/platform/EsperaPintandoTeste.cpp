// The waits of the reconnection and of the atomic write's retries keep the
// windows painting without running anything else.
#include "platform/base/EsperaPintando.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
struct TContador : QObject {
    int repinturas = 0;
    bool event(QEvent* e) override {
        if (e->type() == QEvent::UpdateRequest) ++repinturas;
        return QObject::event(e);
    }
};
}

TEST(EsperaPintando, EntregaOsPedidosDeRepinturaSemRodarTemporizadores) {
    TContador janela;
    bool temporizador = false;
    QTimer::singleShot(0, [&] { temporizador = true; });
    QCoreApplication::postEvent(&janela, new QEvent(QEvent::UpdateRequest));
    EsperarPintando(60);
    EXPECT_EQ(janela.repinturas, 1) << "a tela ficou congelada durante a espera";
    EXPECT_FALSE(temporizador) << "a espera rodou outro codigo no meio";
    QCoreApplication::processEvents();
    EXPECT_TRUE(temporizador);
}
