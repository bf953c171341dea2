// "Relatórios de Ordem de Serviço" opened from its menu item: the orders of
// the period under a situation filter (a null situation reads ABERTA, a null
// type as type 1), the technicians' productivity with the lines without a
// technician, the ageing of open orders, the commission from the "OSCOM"
// payables only, an inverted period and an empty result refused.
#include "core/data/ItensMenu.h"
#include "core/dialogs/Dialogo.h"
#include "services/OSDeTeste.h"
#include "services/telas/FrmRelOS.h"
#include "services/telas/RegistroServicos.h"
#include "ui/reports/RelatorioHtml.h"
#include "ui/shell/RegistroShell.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>

using RelatoriosOS::TRelatorio;

namespace {
class TelaRelatoriosOS : public LojaComOS {
protected:
    void SetUp() override {
        LojaComOS::SetUp();
        hoje = QDate::currentDate();
        OS(100, "A");
        OS(101, "C");
        Sql("insert into OS_MASTER (CODIGO, FK_EMPRESA, SITUACAO, FK_CLIENTE, NOME) values (102, 1, null, null, 'CLIENTE DE PASSAGEM')");
        Sql(QStringLiteral("update OS_MASTER set DATA_EMISSAO = '%1', TOTAL_GERAL = 100").arg(hoje.toString(Qt::ISODate)));
        Item(1, 100, "S", 0, "1", "150", 60);
        Item(2, 100, "S", 0, "2", "30");
        Item(3, 101, "S", 0, "1", "999", 60);
        Sql("insert into OS_TECNICO (CODIGO, FK_OS, FK_PESSOA, HORAS) values (1, 101, 60, 2.5)");
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
            return TRespostaDialogo{0, {}};
        });
        GanchosRelatorio().Exibir = [this](const QString& caminho, const QString&, const std::function<void()>&, const QString&, const QString&) {
            QFile f(caminho);
            f.open(QIODevice::ReadOnly);
            pagina = QString::fromUtf8(f.readAll());
        };
        RegistrarTelasServicos(registro);
        const TTelaRegistrada* t = registro.Achar(QStringLiteral("MnRelOS"));
        ASSERT_NE(t, nullptr);
        tela.reset(qobject_cast<TfrmRelOS*>(t->fabrica(TContextoTela{*dados, QStringLiteral("MnRelOS"), nullptr})));
        ASSERT_NE(tela, nullptr);
        tela->show();
    }
    void TearDown() override {
        tela.reset();
        GanchosRelatorio().Exibir = {};
        DefinirApresentadorDialogo({});
        LojaComOS::TearDown();
    }
    bool Gerar(TRelatorio r) {
        pagina.clear();
        dialogos.clear();
        return tela->Gerar(r);
    }
    QDate hoje;
    TRegistroShell registro;
    std::unique_ptr<TfrmRelOS> tela;
    QStringList dialogos;
    QString pagina;
};
}  // namespace

TEST_F(TelaRelatoriosOS, OSDoPeriodoComFiltroDeSituacao) {
    EXPECT_EQ(tela->dtFim->date(), hoje);
    ASSERT_TRUE(Gerar(TRelatorio::OSNoPeriodo));
    EXPECT_TRUE(pagina.contains(QStringLiteral("CLIENTE DE PASSAGEM")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("CANCELADA")));
    tela->cbSituacao->setCurrentIndex(1);   // Abertas
    ASSERT_TRUE(Gerar(TRelatorio::OSNoPeriodo));
    EXPECT_TRUE(pagina.contains(QStringLiteral("Somente ABERTAS")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("CLIENTE DE PASSAGEM")));   // a null situation is open
    EXPECT_FALSE(pagina.contains(QStringLiteral("CANCELADA")));
    tela->cbSituacao->setCurrentIndex(5);   // quotes: none
    EXPECT_FALSE(Gerar(TRelatorio::OSNoPeriodo));
    EXPECT_EQ(dialogos.value(0), QString::fromUtf8("Atenção / Nenhuma OS no periodo informado."));
    // An inverted period runs nothing, except the ageing of the open orders.
    tela->dtIni->setDate(hoje.addDays(1));
    EXPECT_FALSE(Gerar(TRelatorio::ServicosPorTecnico));
    EXPECT_EQ(dialogos.value(0), QString::fromUtf8("Atenção / Periodo invalido: a data final e menor que a inicial."));
    ASSERT_TRUE(Gerar(TRelatorio::OSEmAberto));
    EXPECT_TRUE(pagina.contains(QStringLiteral("CLIENTE DE PASSAGEM")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("Posicao atual")));
}

TEST_F(TelaRelatoriosOS, ProdutividadeComissaoERanking) {
    ASSERT_TRUE(Gerar(TRelatorio::ServicosPorTecnico));
    EXPECT_TRUE(pagina.contains(QStringLiteral("SEM TECNICO")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("TECNICO X")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("2,5")));     // hours of a cancelled order count
    EXPECT_FALSE(pagina.contains(QStringLiteral("999,00"))); // its lines do not
    ASSERT_TRUE(Gerar(TRelatorio::ServicosMaisExecutados));
    EXPECT_TRUE(pagina.contains(QStringLiteral("ITEM 1")));
    EXPECT_TRUE(Gerar(TRelatorio::DesempenhoPorTipo));
    EXPECT_FALSE(Gerar(TRelatorio::ComissaoPorTecnico));
    EXPECT_EQ(dialogos.value(0), QString::fromUtf8("Atenção / Nenhuma comissao lancada no periodo informado."));
    // Only the "OSCOM" payables count; one without a remaining value is wholly open.
    const QString data = hoje.toString(Qt::ISODate);
    Sql(QStringLiteral("insert into CPAGAR (CODIGO, FKEMPRESA, FKFORNECE, DOC, DATA, VALOR, VLPAGO, VL_RESTANTE, FK_OS) values (901, 1, 60, "
                       "'OSCOM100', '%1', 15, 5, 10, 100)").arg(data));
    Sql(QStringLiteral("insert into CPAGAR (CODIGO, FKEMPRESA, FKFORNECE, DOC, DATA, VALOR, FK_OS) values (902, 1, 60, 'OSCOM102', '%1', 7, "
                       "102)").arg(data));
    Sql(QStringLiteral("insert into CPAGAR (CODIGO, FKEMPRESA, FKFORNECE, DOC, DATA, VALOR) values (903, 1, 60, 'NF123', '%1', 500)").arg(data));
    ASSERT_TRUE(Gerar(TRelatorio::ComissaoPorTecnico));
    EXPECT_TRUE(pagina.contains(QStringLiteral("22,00")));   // launched
    EXPECT_TRUE(pagina.contains(QStringLiteral("17,00")));   // open
    EXPECT_FALSE(pagina.contains(QStringLiteral("500,00")));
}
