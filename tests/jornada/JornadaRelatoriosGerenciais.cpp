// The owner's checks from the menu: the income statement's data audit, the
// printed ABC curve and the list of issued fiscal documents.
#include "jornada/JornadaRelatoriosImpressos.h"

namespace {
class JornadaRelatoriosGerenciais : public JornadaImpressos {};

TEST_F(JornadaRelatoriosGerenciais, AuditoriaCurvaABCEDocumentosEmitidos) {
    Etapas({
        [&] { PrimeiraExecucao(); },
        [&] { MovimentoDoMes(); },
        [&] { Entrar(); },
        [&] {
            jornada->Menu({"MnRelatorios", "Financeiro1", "MnAuditoriaDRE"});
            ASSERT_TRUE(jornada->EsperarJanela("TfrmAuditoriaDRE"));
            jornada->Widget("lbResumo");
            jornada->Foto("auditoria-dre");
            jornada->Tecla("Escape");
            ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
        },
        [&] {
            ImprimirDoMenu({"MnRelatorios", "Produtos1", "MnCurvaABC"}, "frmParCurvaABC",
                           [&] { jornada->Marcar("chkPeriodo", true); }, "curva-abc-impressa", {"Curva ABC", "CAFE 500G"});
            EXPECT_EQ(Valor("select count(*) from CURVA_ABC"), "0");  // the print's rows went with it
        },
        [&] {
            jornada->Menu({"MnFiscal", "DocumentosFiscaisEmitidos1"});
            jornada->Esperar("o total das NFC-e", [&] { return jornada->Texto("lblTotalNfce") == QStringLiteral("45,00"); }, 60000);
            jornada->Foto("documentos-emitidos");
            EXPECT_EQ(jornada->Texto("lblTotalGeral"), QStringLiteral("45,00"));
        },
    });
    if (HasFailure()) return;
    EXPECT_EQ(jornada->Erros(), QStringList());
}
}  // namespace
