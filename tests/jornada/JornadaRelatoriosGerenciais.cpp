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
            // Saved as a spreadsheet from the report's window: the page's last
            // button ("Planilha") by keyboard, a name typed in the save dialog
            // without its extension.
            const QString planilha = NaPasta("curva-abc-da-jornada");
            ImprimirDoMenu({"MnRelatorios", "Produtos1", "MnCurvaABC"}, "frmParCurvaABC",
                           [&] { jornada->Marcar("chkPeriodo", true); }, "curva-abc-impressa", {"Curva ABC", "CAFE 500G"},
                           [&] {
                               // The page has the keyboard; backwards from its start
                               // the first button met is its last one.
                               jornada->Tecla("shift+Tab");
                               jornada->Tecla("Return");
                               ASSERT_TRUE(jornada->EsperarJanela("QFileDialog"));
                               jornada->Foto("curva-abc-salvar-como");
                               jornada->Tecla("ctrl+a");
                               jornada->Digitar(planilha);
                               jornada->Tecla("Return");
                               jornada->Esperar("a planilha gravada", [&] { return QFileInfo::exists(planilha + ".xlsx"); }, 60000);
                               ASSERT_TRUE(jornada->EsperarJanela("TfrmVisualizadorHtml"));
                               jornada->Foto("curva-abc-salva");
                           });
            QFile f(planilha + ".xlsx");
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_TRUE(f.read(2) == "PK");
            QDir().mkpath(QStringLiteral(ARERAV_ARTEFATOS_DIR "/relatorios"));
            QFile::remove(QStringLiteral(ARERAV_ARTEFATOS_DIR "/relatorios/curva-abc-da-jornada.xlsx"));
            QFile::copy(planilha + ".xlsx", QStringLiteral(ARERAV_ARTEFATOS_DIR "/relatorios/curva-abc-da-jornada.xlsx"));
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
