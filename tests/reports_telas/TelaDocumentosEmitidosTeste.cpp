// The issued documents list opened by its menu item: it filters the month
// on show, marks a cancelled note and keeps it out of the totals.
#include "core/data/Dados.h"
#include "core/data/ItensMenu.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/Relogio.h"
#include "reports/telas/FrmDocumentosEmitidos.h"
#include "reports/telas/RegistroRelatorios.h"
#include "support/Ambiente.h"
#include "support/BancoMigrado.h"
#include "support/SqlDeTeste.h"
#include "ui/kit/Campos.h"
#include "ui/shell/RegistroShell.h"

#include <QLabel>
#include <QStandardItemModel>
#include <gtest/gtest.h>

namespace {
class TelaDocumentosEmitidos : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        Relogio::Congelar(QDateTime(QDate(2026, 11, 20), QTime(9, 0)));
        dados.Conexao.Params = banco.Parametros();
        dados.Conexao.Conectar();
        dados.idEmpresa = 1;
        ExecutarSql(dados.Conexao, "INSERT INTO EMPRESA (CODIGO, RAZAO, FANTASIA, CRT) VALUES (1, 'LOJA', 'LOJA', 3)");
        for (const char* s : {"INSERT INTO NFCE_MASTER (CODIGO, NUMERO, SERIE, MODELO, CHAVE, FKEMPRESA, DATA_EMISSAO, TOTAL, SITUACAO) "
                              "VALUES (1, 11, 1, '65', 'K11', 1, '2026-11-05', 12.5, 'T')",
                              "INSERT INTO NFCE_MASTER (CODIGO, NUMERO, SERIE, MODELO, CHAVE, FKEMPRESA, DATA_EMISSAO, TOTAL, SITUACAO) "
                              "VALUES (2, 12, 1, '65', 'K12', 1, '2026-11-06', 99, 'C')"})
            ExecutarSql(dados.Conexao, QString::fromLatin1(s));
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.mensagem;
            return TRespostaDialogo{0, {}};
        });
        RegistrarTelasRelatorios(registro);
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        Relogio::Soltar();
        TesteComPasta::TearDown();
    }
    TBancoMigrado banco;
    TDados dados;
    TRegistroShell registro;
    QStringList dialogos;
};

TEST_F(TelaDocumentosEmitidos, CanceladaMarcadaEForaDoTotalGeral) {
    const TTelaRegistrada* t = registro.Achar(ItemMenu::DocumentosFiscaisEmitidos);
    ASSERT_NE(t, nullptr);
    std::unique_ptr<TFrmdfe> tela(dynamic_cast<TFrmdfe*>(t->fabrica(TContextoTela{dados, ItemMenu::DocumentosFiscaisEmitidos, nullptr})));
    ASSERT_NE(tela, nullptr);
    tela->show();
    ASSERT_EQ(tela->Nfce->rowCount(), 2);
    EXPECT_EQ(tela->Nfce->item(1, 4)->text(), QStringLiteral("CANCELADA (fora do total)"));
    EXPECT_EQ(tela->lblTotalNfce->text(), QStringLiteral("12,50"));
    EXPECT_EQ(tela->lblTotalGeral->text(), QStringLiteral("12,50"));
    tela->maskInicio->SetData(QDate(2026, 12, 1));
    tela->FiltrarPeriodo();
    EXPECT_EQ(dialogos, QStringList{QStringLiteral("A data inicial é posterior à final.")});
    EXPECT_EQ(tela->lblTotalGeral->text(), QStringLiteral("12,50"));  // the lists stay as they were
}
}  // namespace
