// Goods returned to the supplier through the real program: the supplier's
// NF-e read and finalised as a purchase (the purchase journey's stages), then
// Compras > Devolução de Compra, F2, the purchase imported, two units of the
// first item typed, F3 with the NF-e of return and the payable abated, the
// receipt, the NF-e draft opened in the NF-e editor, and the return listed as
// finalised.
#include "jornada/JornadaCompraXml.h"

namespace {
class JornadaDevolucaoCompra : public JornadaCompraXml {
protected:
    QString Mensagem() { return jornada->Texto("mensagem"); }

    void DevolverAoFornecedor() {
        const QString compra = Valor("select max(ID) from COMPRA where STATUS = 'F'");
        ASSERT_FALSE(compra.isEmpty());
        jornada->Menu({"MnCompras", "MnDevolucaodeCompra"});
        jornada->Esperar("a lista de devolucoes de compra", [&] { return jornada->Existe("grdDevolucoes"); });
        jornada->Foto("lista-de-devolucoes-de-compra");
        jornada->Clicar("edtLoc");
        jornada->Tecla("F2");
        ASSERT_TRUE(jornada->EsperarJanela("frmCadDevolucaoCompra"));
        jornada->Preencher("edtCompraDevolucao", compra);
        jornada->Clicar("btnImportarCompra");
        jornada->Esperar("os itens da compra", [&] { return Valor("select count(*) from DEVOLUCAO_COMPRA_D") == "2"; });
        jornada->Preencher("edtQtdDevolvidaCompra", "2");
        jornada->Tecla("Return");
        jornada->Esperar("o total da devolucao", [&] { return jornada->Texto("lbTotalDevolucaoCompra") == "3,00"; });
        jornada->Foto("devolucao-de-compra");
        jornada->Tecla("F3");
        jornada->Esperar("a confirmacao", [&] { return Mensagem().contains("FINALIZAR"); });
        jornada->ClicarBotao("Sim");
        jornada->Esperar("a pergunta da nota", [&] { return Mensagem().contains(QString::fromUtf8("Emitir NF-e de DEVOLUÇÃO")); });
        jornada->ClicarBotao("Sim");
        jornada->Esperar("a pergunta do abatimento", [&] { return Mensagem().contains("Abater o valor devolvido"); });
        jornada->ClicarBotao("Sim");
        jornada->Esperar("a devolucao finalizada", [&] {
            return Mensagem().startsWith(QString::fromUtf8("Devolução finalizada")) || jornada->Texto("titulo") == "Erro";
        }, 60000);
        ASSERT_TRUE(Mensagem().startsWith(QString::fromUtf8("Devolução finalizada"))) << Mensagem().toStdString();
        jornada->Foto("devolucao-de-compra-finalizada");
        jornada->Clicar("botao0");
        jornada->Esperar("a pergunta do comprovante", [&] { return Mensagem().contains("comprovante"); });
        jornada->ClicarBotao("Sim");
        ASSERT_TRUE(jornada->EsperarJanela("TfrmVisualizadorHtml"));
        jornada->Foto("comprovante-da-devolucao-de-compra");
        jornada->Tecla("Escape");
        jornada->Esperar("a oferta da nota", [&] { return Mensagem().contains("NF-e"); });
        jornada->Foto("oferta-da-nfe-de-devolucao-de-compra");
        jornada->ClicarBotao("Sim");
        // The draft opens in the NF-e editor, to be checked and transmitted.
        ASSERT_TRUE(jornada->EsperarJanela("frmCadNFe"));
        const QString nota = Valor("select N.NUMERO || '/' || trim(N.SERIE) from DEVOLUCA_COMPRA_M D join NFE_MASTER N on N.CODIGO = "
                                   "D.FK_NFE");
        ASSERT_FALSE(nota.isEmpty());
        EXPECT_EQ(jornada->Texto("lblNumero"),
                  QString::fromUtf8("NF-e %1  ·  série %2").arg(nota.section('/', 0, 0), nota.section('/', 1, 1)));
        EXPECT_EQ(jornada->Texto("cbFinalidade"), QString::fromUtf8("DEVOLUÇÃO"));
        EXPECT_EQ(jornada->Texto("cbMovimento"), QString::fromUtf8("SAÍDA"));
        jornada->Foto("nfe-de-devolucao-de-compra");
        jornada->Tecla("Escape");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
        jornada->Esperar("a devolucao na lista", [&] { return Valor("select SITUACAO from DEVOLUCA_COMPRA_M") == "F"; });
        jornada->Foto("lista-com-a-devolucao-de-compra");
        EXPECT_EQ(Valor("select cast(TOTAL as numeric(15,2)) from DEVOLUCA_COMPRA_M"), "3.00");
        EXPECT_EQ(Valor("select list(cast(QTD_ATUAL as integer), ' ') from (select QTD_ATUAL from PRODUTO order by CODIGO)"), "20 10 10");
        EXPECT_EQ(Valor("select VL_RESTANTE from CPAGAR where FK_COMPRA is not null"), "85.00");
        EXPECT_EQ(Valor("select N.FINALIDADE || '/' || N.MOVIMENTO || '/' || char_length(N.CHAVE_NFE_REFERENCIADA) from DEVOLUCA_COMPRA_M D "
                        "join NFE_MASTER N on N.CODIGO = D.FK_NFE"),
                  "3/S/44");
    }
};
}  // namespace

TEST_F(JornadaDevolucaoCompra, CompraDevolvidaAoFornecedorComNFeEAbatimento) {
    const std::vector<std::function<void()>> etapas = {
        [&] { PrimeiraExecucao(); }, [&] { Entrar(); },           [&] { Configurar(); },  [&] { Reiniciar(); },
        [&] { ImportarIBPT(); },     [&] { Produtos(); },         [&] { LerONotaDoFornecedor(); },
        [&] { CadastrarOSegundo(); }, [&] { Finalizar(); },       [&] { DevolverAoFornecedor(); },
    };
    try {
        for (const auto& etapa : etapas) {
            etapa();
            if (HasFailure()) return;
        }
    } catch (const TJornada::TParada&) {
        return;
    }
    EXPECT_EQ(jornada->Erros(), QStringList());
}
