// The NFS-e configuration window opened from its menu item: an empty
// environment shown as homologation, a save with F2, a refused provider
// keeping the window and its focus, and the test of the configuration.
#include "core/DadosDeTeste.h"
#include "core/data/ItensMenu.h"
#include "core/dialogs/Dialogo.h"
#include "services/nfse/DmNFSe.h"
#include "services/telas/FrmConfigNFSe.h"
#include "services/telas/RegistroServicos.h"
#include "ui/kit/Campos.h"
#include "ui/shell/RegistroShell.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {
class TelaConfigNFSe : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        DescartarDmNFSe();
        Sql("insert into EMPRESA (CODIGO, RAZAO, FANTASIA, CIDADE, UF, IM, CRT) values (1, 'OFICINA', 'OFICINA', "
            "'PARAUAPEBAS', 'PA', '123', '3')");
        Sql("update or insert into CIDADE (CODIGO, DESCRICAO, CODUF, UF) values (1505502, 'PARAUAPEBAS', 15, 'PA') matching "
            "(CODIGO)");
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
            return TRespostaDialogo{0, {}};
        });
        RegistrarTelasServicos(registro);
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        DescartarDmNFSe();
        TesteComDados::TearDown();
    }
    std::unique_ptr<TfrmConfigNFSe> Abrir() {
        const TTelaRegistrada* t = registro.Achar(ItemMenu::MnConfigNFSe);
        EXPECT_NE(t, nullptr);
        std::unique_ptr<TfrmConfigNFSe> f(
            qobject_cast<TfrmConfigNFSe*>(t->fabrica(TContextoTela{*dados, ItemMenu::MnConfigNFSe, nullptr})));
        f->show();
        return f;
    }
    template <class T>
    T* Achar(TfrmConfigNFSe* f, const char* nome) {
        T* w = f->findChild<T*>(QLatin1String(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    TRegistroShell registro;
    QStringList dialogos;
};
}  // namespace

TEST_F(TelaConfigNFSe, AmbienteVazioEmHomologacaoEGravaComF2) {
    auto f = Abrir();
    EXPECT_LE(f->width(), 1366);
    EXPECT_LE(f->height(), 768);
    for (const char* nome : {"btnTestar", "btnSalvar", "btnFechar"}) {
        const QWidget* b = Achar<QWidget>(f.get(), nome);
        EXPECT_TRUE(f->rect().contains(QRect(b->mapTo(f.get(), QPoint(0, 0)), b->size()))) << nome;
    }
    EXPECT_EQ(Achar<TCampoLista>(f.get(), "cbAmbiente")->Texto(), QString::fromUtf8("Homologação"));
    EXPECT_EQ(Achar<TCampoLista>(f.get(), "cbProvedor")->Texto(), "AUTOMATICO (pelo municipio)");
    EXPECT_EQ(Achar<TCampoLista>(f.get(), "edtCindOp")->Texto(),
              "050101 - Servico fisico em bem movel - na loja/bancada (assistencia)");
    EXPECT_EQ(Achar<QLineEdit>(f.get(), "edtProxRps")->text(), "1");
    QLineEdit* senha = Achar<QLineEdit>(f.get(), "edtSenha");
    EXPECT_EQ(senha->echoMode(), QLineEdit::Password);
    QTest::keyClicks(senha, QStringLiteral("s3nha"));
    QTest::keyClick(f.get(), Qt::Key_F2);
    EXPECT_EQ(dialogos.value(0), QString::fromUtf8("Atenção / Configuracao NFS-e gravada."));
    EXPECT_EQ(Texto("select NFSE_AMBIENTE from EMPRESA where CODIGO = 1"), "1");
    EXPECT_NE(Texto("select NFSE_WS_SENHA from EMPRESA where CODIGO = 1"), "s3nha");
    EXPECT_EQ(DmNFSe(*dados).LerConfigNFSe().senha, "s3nha");
}

TEST_F(TelaConfigNFSe, ProximoRPSRecusadoFicaNoCampoETesteDizOProvedor) {
    Sql("insert into NFSE_MASTER (CODIGO, FKEMPRESA, NUMERO_RPS, SERIE_RPS, SITUACAO) values (1, 1, 30, '1', '2')");
    auto f = Abrir();
    QLineEdit* prox = Achar<QLineEdit>(f.get(), "edtProxRps");
    EXPECT_EQ(prox->text(), "31");
    prox->setText(QStringLiteral("20"));
    EXPECT_FALSE(f->GravarConfiguracao());
    EXPECT_EQ(dialogos.value(0), QString::fromUtf8("Configuração NFS-e / O próximo número do RPS tem de ser maior que 30, o "
                                                   "último que já virou NFS-e na série 1 neste sistema."));
    EXPECT_EQ(Texto("select count(*) from CONTADOR_FISCAL where FKEMPRESA = 1 and MODELO = 'RPS'"), "0");
    prox->setText(QStringLiteral("31"));
    dialogos.clear();
    QTest::keyClick(f.get(), Qt::Key_F4);
    ASSERT_EQ(dialogos.size(), 1);
    // IPM asks for a user and password the shop has not typed yet.
    EXPECT_TRUE(dialogos[0].startsWith(QString::fromUtf8("Atenção / Configuracao gravada, mas com PENDENCIAS:"))) << dialogos[0].toStdString();
    EXPECT_TRUE(dialogos[0].endsWith(QStringLiteral("Provedor efetivo: IPM"))) << dialogos[0].toStdString();
}
