// A customer's sale returned with credit, through the real program: the sale
// made and paid at the till (its NFC-e authorised), then the sale return list
// from the menu, F2 for a new return, the sale imported, two units typed,
// "GERA CREDITO" chosen, F3 with the customer identified on the way (F8's
// window, quick registration), the return NF-e drafted for the sale's NFC-e
// (its CFOP 1202 switched on in the CFOP register first when the shop has it
// off), the receipt, and the draft opened in the NF-e editor.
#include "jornada/LojaDaJornada.h"

namespace {
class JornadaDevolucao : public Jornada {
protected:
    QString Mensagem() { return jornada->Texto("mensagem"); }

    // The return NF-e takes CFOP 1202: a shop whose table came with it off
    // switches it on in the CFOP register, as a user would.
    void AtivarCFOPDeDevolucao() {
        ASSERT_EQ(Valor("select count(*) from CFOP where CODIGO = 1202"), "1");
        if (Valor("select coalesce(ATIVO, 'N') from CFOP where CODIGO = 1202") == "S") return;
        jornada->Menu({"MnFiscal", "MnFiscalTabelas", "MnCFOP"});
        ASSERT_TRUE(jornada->EsperarJanela("frmCFOP"));
        jornada->Preencher("edtLoc", "1202");
        jornada->Tecla("F3");
        jornada->Esperar("o CFOP 1202 aberto", [&] { return jornada->Texto("edCodigo") == "1202"; });
        jornada->Marcar("chkAtivo", true);
        jornada->Foto("cfop-1202");
        jornada->Tecla("F5");
        jornada->Esperar("o CFOP 1202 ativo", [&] { return Valor("select ATIVO from CFOP where CODIGO = 1202") == "S"; });
        jornada->Tecla("Escape");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
    }

    void DevolverComCredito() {
        const QString venda = Valor("select max(CODIGO) from VENDAS_MASTER where SITUACAO = 'F'");
        ASSERT_FALSE(venda.isEmpty());
        jornada->Menu({"MnVendas", "MnDevolucaodeVenda"});
        jornada->Esperar("a lista de devolucoes", [&] { return jornada->Existe("grdDevolucoes"); });
        jornada->Foto("lista-de-devolucoes");
        jornada->Clicar("edtLoc");
        jornada->Tecla("F2");
        ASSERT_TRUE(jornada->EsperarJanela("frmCadDevolucao"));
        jornada->Preencher("edtVendaDevolucao", venda);
        jornada->Clicar("btnImportarVenda");
        jornada->Esperar("os itens da venda", [&] { return Valor("select count(*) from DEVOLUCAO_DETALHE") == "1"; });
        jornada->Preencher("edtQtdDevolvida", "2");
        jornada->Tecla("Return");
        jornada->Esperar("o total da devolucao", [&] { return jornada->Texto("lbTotalDevolucao") == "5,00"; });
        jornada->Escolher("cbTipoDevolucao", "GERA CREDITO");
        jornada->Foto("devolucao");
        jornada->Tecla("F3");
        jornada->Esperar("a pergunta ou o aviso do cliente", [&] {
            return Mensagem().contains("exige CLIENTE IDENTIFICADO") || Mensagem().contains("FINALIZAR");
        });
        if (Mensagem().contains("exige CLIENTE IDENTIFICADO")) {
            jornada->Foto("cliente-exigido");
            jornada->Clicar("botao0");
            ASSERT_TRUE(jornada->EsperarJanela("frmIdentificaCliente"));
            jornada->Preencher("edtNome", "MARIA DA SILVA");
            jornada->Preencher("edtCPF", "529.982.247-25");
            jornada->Foto("identificacao");
            jornada->ClicarBotao("Cadastrar e Usar");
            // The registration says so first; then the editor names the customer linked.
            jornada->Esperar("o cadastro expresso", [&] { return !Mensagem().isEmpty(); });
            if (!Mensagem().contains("vinculada ao cliente")) {
                jornada->Foto("cadastro-expresso");
                jornada->Clicar("botao0");
            }
            jornada->Esperar("o cliente vinculado", [&] { return Mensagem().contains("vinculada ao cliente"); });
            jornada->Foto("cliente-vinculado");
            jornada->Clicar("botao0");
        }
        jornada->Esperar("a confirmacao", [&] { return Mensagem().contains("FINALIZAR"); });
        jornada->ClicarBotao("Sim");
        // The sale's NFC-e is authorised, so the return NF-e is offered.
        jornada->Esperar("a pergunta da nota", [&] { return Mensagem().contains(QString::fromUtf8("Emitir NF-e de DEVOLUÇÃO")); });
        jornada->Foto("pergunta-nfe");
        jornada->ClicarBotao("Sim");
        jornada->Esperar("a devolucao finalizada", [&] { return Mensagem().startsWith(QString::fromUtf8("Devolução finalizada")); }, 60000);
        EXPECT_TRUE(Mensagem().contains("NF-e de devolucao gerada")) << Mensagem().toStdString();
        jornada->Foto("devolucao-finalizada");
        jornada->Clicar("botao0");
        jornada->Esperar("a pergunta do comprovante", [&] { return Mensagem().contains("comprovante"); });
        jornada->ClicarBotao("Sim");
        ASSERT_TRUE(jornada->EsperarJanela("TfrmVisualizadorHtml"));
        jornada->Foto("comprovante");
        jornada->Tecla("Escape");
        // Then the draft is offered for checking before it is transmitted.
        jornada->Esperar("a oferta da nota", [&] { return Mensagem().contains("NF-e"); });
        jornada->Foto("oferta-nfe");
        jornada->ClicarBotao("Sim");
        ASSERT_TRUE(jornada->EsperarJanela("frmCadNFe"));
        jornada->Foto("nfe-de-devolucao");
        jornada->Tecla("Escape");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
        EXPECT_EQ(Valor("select SITUACAO || '/' || trim(TIPO_DEVOLUCAO) || '/' || cast(TOTAL as numeric(15,2)) from DEVOLUCAO_MASTER"),
                  "F/GERA CREDITO/5.00");
        EXPECT_EQ(Valor("select P.CNPJ || '/' || cast(C.VALOR as numeric(15,2)) from CLIENTE_CREDITO C join PESSOA P on P.CODIGO = "
                        "C.FK_CLIENTE where C.TIPO = 'G'"),
                  "529.982.247-25/5.00");
        EXPECT_EQ(Valor("select N.FINALIDADE || '/' || N.SITUACAO || '/' || (select list(distinct CFOP) from NFE_DETALHE where FKNFE "
                        "= N.CODIGO) || '/' || char_length(N.CHAVE_NFE_REFERENCIADA) from DEVOLUCAO_MASTER D join NFE_MASTER N on "
                        "N.CODIGO = D.FK_NFE"),
                  "3/1/1202/44");
        EXPECT_EQ(Valor("select cast(QTD_DEVOLVIDA as integer) from VENDAS_DETALHE where QTD_DEVOLVIDA > 0"), "2");
    }
};
}  // namespace

TEST_F(JornadaDevolucao, VendaDevolvidaComCreditoEComprovante) {
    const std::vector<std::function<void()>> etapas = {
        [&] { PrimeiraExecucao(); }, [&] { Entrar(); },        [&] { Configurar(); },   [&] { Reiniciar(); },
        [&] { ImportarIBPT(); },     [&] { Produtos(); },      [&] { Vender(); },       [&] { Pagar(); },
        [&] { Sangria(); },          [&] { FecharCaixa(); },   [&] { AtivarCFOPDeDevolucao(); },
        [&] { DevolverComCredito(); },
    };
    try {
        for (const auto& etapa : etapas) {
            etapa();
            if (HasFailure()) return;
        }
    } catch (const TJornada::TParada&) {
        return;
    }
}
