// The interstate ICMS table edited in its window, and read back by the fiscal lookup.
#include "catalog/telas/FrmICMS.h"
#include "catalog/telas/RegistroCatalogo.h"
#include "core/DadosDeTeste.h"
#include "core/data/Buscas.h"
#include "core/data/ItensMenu.h"
#include "core/data/Permissoes.h"
#include "core/dialogs/Dialogo.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/shell/RegistroShell.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {
class TabelaIcms : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        Sql("update or insert into USUARIOS (CODIGO, LOGIN, ATIVO, SUPERVISOR) values (1, 'GERENTE', 'S', 'S') matching (CODIGO)");
        if (Texto("select count(*) from TELAS where TELA = 'MnTabelaICMS'") == "0")
            Sql("insert into TELAS (CODIGO, TELA, NOME) values ((select coalesce(max(CODIGO), 0) + 1 from TELAS), "
                "'MnTabelaICMS', 'Tabela ICMS')");
        AjustaPermissoes(*dados);
        for (const char* uf : {"SC", "SE", "SP", "RJ"})
            Sql(QStringLiteral("update or insert into TABELA_ICMS (ORIGEM, SP, P_I) values ('%1', 12, 7) matching (ORIGEM)").arg(uf));
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + " / " + p.mensagem;
            return TRespostaDialogo{};
        });
        RegistrarTelasCatalogo(registro);
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        TesteComDados::TearDown();
    }
    std::unique_ptr<TFrmICMS> Abrir() {
        const TTelaRegistrada* t = registro.Achar(ItemMenu::MnTabelaICMS);
        EXPECT_NE(t, nullptr);
        std::unique_ptr<TFrmICMS> f(qobject_cast<TFrmICMS*>(t->fabrica(TContextoTela{*dados, ItemMenu::MnTabelaICMS, nullptr})));
        f->show();
        return f;
    }
    int Linha(TFrmICMS& f, const char* origem) {
        for (int r = 0; r < f.Modelo()->rowCount(); ++r)
            if (f.Modelo()->Valor(r, 0).toString().trimmed() == QLatin1String(origem)) return r;
        return -1;
    }
    TRegistroShell registro;
    QStringList dialogos;
};

TEST_F(TabelaIcms, BuscaPorUFEAlteraAliquotaLidaPelaNota) {
    auto f = Abrir();
    QTest::keyClicks(f->edtLoc, "s");
    QStringList origens;
    for (int r = 0; r < f->Modelo()->rowCount(); ++r) origens << f->Modelo()->Valor(r, 0).toString().trimmed();
    EXPECT_EQ(origens, (QStringList{"SC", "SE", "SP"}));
    const int sp = Linha(*f, "SP");
    const int pi = 1 + int(SiglasDasUFs().indexOf("PI"));
    ASSERT_TRUE(f->Modelo()->setData(f->Modelo()->index(sp, pi), "4,5"));
    EXPECT_EQ(BuscaIcms(dados->Conexao, QString(), "SP", "PI"), Decimal::Ler("4.50").value());
    EXPECT_EQ(Texto("select P_I from TABELA_ICMS where ORIGEM = 'SC'"), "7.00");
}

TEST_F(TabelaIcms, SemDireitoDeEditarSoConsulta) {
    Sql("update PEMISSOES set EDITAR = 'N' where FKUSUARIO = 1");
    auto f = Abrir();
    EXPECT_FALSE(f->PodeEditar());
    const int sp = Linha(*f, "SP");
    f->Modelo()->setData(f->Modelo()->index(sp, 1 + int(SiglasDasUFs().indexOf("PI"))), "1,00");
    EXPECT_EQ(Texto("select P_I from TABELA_ICMS where ORIGEM = 'SP'"), "7.00");
}

TEST_F(TabelaIcms, FolhaDeConsultaDosCodigos) {
    TFrmTabela t;
    EXPECT_TRUE(t.texto->toPlainText().startsWith("TABELA A - ORIGEM DA MERCADORIA"));
    EXPECT_TRUE(t.texto->toPlainText().contains("02 - Tributacao monofasica propria sobre combustiveis (NT 2023.001)"));
    EXPECT_TRUE(t.texto->isReadOnly());
}
}  // namespace
