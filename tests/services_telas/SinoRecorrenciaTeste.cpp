// The program's start-up gives the notification centre the recurrence
// generator: the bell's run turns a due contract into an order.
#include "app/VersaoNaJanela.h"
#include "core/DadosDeTeste.h"
#include "platform/base/Relogio.h"
#include "ui/notifications/Notificacoes.h"

#include <gtest/gtest.h>

namespace {
class SinoRecorrencia : public TesteComDados {
protected:
    void TearDown() override {
        Relogio::Soltar();
        TesteComDados::TearDown();
    }
};

TEST_F(SinoRecorrencia, FonteInstaladaGeraOContratoVencido) {
    Relogio::Congelar(QDateTime(QDate(2026, 4, 25), QTime(9, 0)));
    Sql("insert into OS_MASTER (CODIGO, FK_EMPRESA, SITUACAO, NOME) values (1, 1, 'A', 'MARIA')");
    Sql("insert into OS_RECORRENCIA (CODIGO, FK_OS_MODELO, DESCRICAO, PERIODICIDADE_DIAS, PROXIMA_DATA) values (1, 1, 'M', 30, "
        "'2026-04-25')");
    InstalarFontesDeNotificacao(*dados);
    const TFontesNotificacoes& f = TCentralNotificacoes::Fontes();
    ASSERT_TRUE(f.gerarOSRecorrentes);
    const TResultadoRecorrencia r = f.gerarOSRecorrentes();
    EXPECT_TRUE(r.ok) << r.mensagem.toStdString();
    EXPECT_EQ(r.geradas, 1);
    EXPECT_EQ(Texto("select count(*) from OS_MASTER"), "2");
    TCentralNotificacoes::DefinirFontes({});
}
}  // namespace
