// The report-template loader: templates are layouts of the program's own
// registered by name; the repairs of known template defects.
#include "support/Ambiente.h"
#include "ui/reports/RelatorioFr3.h"

#include <gtest/gtest.h>

namespace {
const QString kModelo = QStringLiteral("RelTesteCompra.fr3");

class RelatorioFr3 : public TesteComPasta {
protected:
    void TearDown() override {
        RemoverLayout(kModelo);
        TesteComPasta::TearDown();
    }
    static void Registrar(const QString& script, const QList<TObjetoRelatorio>& objetos) {
        RegistrarLayout(kModelo, [=] { return TDefinicaoLayout{script, objetos}; });
    }
};

TEST_F(RelatorioFr3, ModeloSemLayoutNaoCarrega) {
    TRelatorioLayout r;
    EXPECT_FALSE(CarregarFr3(r, QStringLiteral("RelMarca.fr3")));
    EXPECT_FALSE(r.Carregado());
    const QString caminho = NaPasta(QStringLiteral("Relatorio/RelMarca.fr3"));
    const QStringList log = LinhasDoLog(QStringLiteral("Relatorios"));
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log[0].contains(QStringLiteral("| abrindo RelMarca.fr3 | ") + caminho)) << log[0].toStdString();
    EXPECT_TRUE(log[1].contains(QStringLiteral("| relatorio nao encontrado | ") + caminho)) << log[1].toStdString();
    // A file of that name in Relatorio/ is not a layout: still not found.
    GravarTexto(caminho, QStringLiteral("<TfrxReport/>"));
    EXPECT_FALSE(CarregarFr3(r, QStringLiteral("RelMarca.fr3")));
}

TEST_F(RelatorioFr3, ScriptComControleAusenteEEsvaziado) {
    struct Caso { QString script; QList<TObjetoRelatorio> objetos; bool esvaziado; };
    const QList<Caso> casos = {
        {QStringLiteral("begin if CKGERAES.Checked then x; end."), {}, true},
        {QStringLiteral("begin ckAjustaPC.Visible := false; end."), {{QStringLiteral("ckAjustaPC"), false, {}}}, false},
        {QStringLiteral("begin ckAjustaPC.Visible := false; ckGeraCP.x; end."), {{QStringLiteral("ckajustapc"), false, {}}}, true},
        {QStringLiteral("begin Memo1.Text := 'ok'; end."), {}, false},
    };
    for (const Caso& k : casos) {
        Registrar(k.script, k.objetos);
        TRelatorioLayout r;
        ASSERT_TRUE(CarregarFr3(r, QStringLiteral("reltestecompra.FR3")));
        EXPECT_EQ(r.Script, k.esvaziado ? QStringLiteral("begin\nend.") : k.script) << k.script.toStdString();
    }
    const QStringList log = LinhasDoLog(QStringLiteral("Relatorios"));
    EXPECT_EQ(log.filter(QStringLiteral("| script do relatorio de Compras ignorado | ")).size(), 2);
}

TEST_F(RelatorioFr3, SubtotalDoComprovantePeloValorDoItem) {
    struct Caso { QString texto; QString depois; };
    const QString corrigido = QStringLiteral("[SUM(<frxDBItens.\"VALOR_ITEM\">, DetailData1)]");
    const QList<Caso> casos = {
        {QStringLiteral("  [SUM( <frxDBItens.\"PRECO\"> , DetailData1 )] "), corrigido},
        {QStringLiteral("[sum(<frxdbitens.\"preco\">,detaildata1)]"), corrigido},
        {QStringLiteral("[SUM(<frxDBItens.\"TOTAL\">,DetailData1)]"), QStringLiteral("[SUM(<frxDBItens.\"TOTAL\">,DetailData1)]")},
    };
    for (const Caso& k : casos) {
        Registrar({}, {{QStringLiteral("frxDBPVSUBTOTAL"), true, k.texto}});
        TRelatorioLayout r;
        ASSERT_TRUE(CarregarFr3(r, kModelo));
        CorrigirSubtotalPV(r);
        EXPECT_EQ(r.Objeto(QStringLiteral("frxDBPVSUBTOTAL"))->Texto, k.depois) << k.texto.toStdString();
    }
    // Not a memo: left alone.
    Registrar({}, {{QStringLiteral("frxDBPVSUBTOTAL"), false, QStringLiteral("[SUM(<frxDBItens.\"PRECO\">,DetailData1)]")}});
    TRelatorioLayout r;
    ASSERT_TRUE(CarregarFr3(r, kModelo));
    CorrigirSubtotalPV(r);
    EXPECT_EQ(r.Objeto(QStringLiteral("frxDBPVSUBTOTAL"))->Texto, QStringLiteral("[SUM(<frxDBItens.\"PRECO\">,DetailData1)]"));
    EXPECT_EQ(LinhasDoLog(QStringLiteral("Relatorios")).filter(QStringLiteral("| subtotal do comprovante pelo bruto do item | o .fr3 somava o preco unitario")).size(), 2);
}
}  // namespace
