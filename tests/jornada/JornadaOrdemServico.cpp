// A service order through the real program: the orders' list from its menu
// item, a new order with F2, the customer by code and a service by barcode,
// a second service typed in the line grid, its quantity changed and the line
// deleted again, the service given a technician in the order's execution window, started
// (F6) and finished (F7) in the editor's line grid, the order finished with F3, billed (its NFS-e authorised by the national issuer
// simulated on this computer), the money received in cash with change in a
// register opened on the way, and the order closed as billed; its payment is
// then refunded on the order's "Financeiro" page, and the list shows it
// FATURADA, and so does its board. In a second run the order is paid by card at the
// receipt, on the POS terminal of the card service simulated on this computer.
#include "jornada/LojaDaJornada.h"
#include "core/data/Segredos.h"
#include "sim/nfse/NFSeNacionalSimulada.h"
#include "sim/supertef/SuperTEFSimulado.h"

namespace {
class JornadaOS : public Jornada {
protected:
    std::unique_ptr<TNFSeNacionalSimulada> nfse;
    std::unique_ptr<TSuperTEFSimulado> cartao;
    void Cadastros() {
        Sql(QStringLiteral("insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, "
                           "MUNICIPIO, UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) values (1, 500, 'FISICA', "
                           "'52998224725', '', 'MARIA DA OFICINA', 'MARIA', 'RUA', '1', 'CENTRO', 1505502, 'PARAUAPEBAS', 'PA', "
                           "'68515000', '2020-01-01', 'S', 'N', 'N', 'N', 'N', 'N', 'S')"));
        Sql(QStringLiteral("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, UNIDADE, CODBARRA, "
                           "PR_VENDA, SERVICO) values (900, 1, 'REVISAO GERAL', 1, '2026-01-01', 0, 'UN', '9990001', 150, 'S')"));
        // The shop bills services: the service's federal code and ISS rate.
        LojaEmiteNFSe();
        Sql(QStringLiteral("update PRODUTO set COD_SERVICO_LC116 = '14.01', ALIQ_ISS = 5 where CODIGO = 900"));
    }
    void AbrirOrdem() {
        jornada->Menu({"MnOS", "MnServicos"});
        jornada->Esperar("a lista de O.S", [&] { return jornada->Texto("lblQtd") == QString::fromUtf8("0 O.S no período"); });
        jornada->Foto("lista-de-os");
        jornada->Clicar("edtLoc");
        jornada->Tecla("F2");
        ASSERT_TRUE(jornada->EsperarJanela("frmCadOS"));
        jornada->Preencher("edtCliente", "500");
        jornada->Tecla("Return");
        jornada->Esperar("o nome do cliente", [&] { return jornada->Texto("edtNome") == "MARIA DA OFICINA"; });
        // The same customer found again by the start of her name, in the list under the box.
        jornada->Preencher("edtNome", "MARIA DA");
        jornada->Widget("lstClientes");
        jornada->Foto("cliente-na-lista");
        jornada->Tecla("Return");
        jornada->Esperar("o cliente da lista", [&] {
            return jornada->Texto("edtNome") == "MARIA DA OFICINA" && jornada->Texto("edtCliente") == "500" && !jornada->Existe("lstClientes");
        });
        jornada->Preencher("edtDescricao", "NOTEBOOK");
        jornada->Clicar("edtProduto");
        jornada->Digitar("9990001");
        jornada->Tecla("Return");
        jornada->Esperar("o servico na O.S", [&] { return jornada->Texto("lblTotal") == "Total: R$ 150,00"; });
        jornada->Foto("os-com-servico");
    }
    // A second service typed in the line grid by its code, its quantity
    // changed in its cell, then taken away with Del: the totals follow each step.
    void LinhaNaGrade() {
        jornada->Clicar("dgItens");
        jornada->Tecla("Insert");
        jornada->Digitar("900");
        jornada->Tecla("Return");
        jornada->Esperar("a linha digitada", [&] { return jornada->Texto("lblTotal") == "Total: R$ 300,00"; });
        jornada->Digitar("2");
        jornada->Tecla("Return");
        jornada->Esperar("a quantidade trocada", [&] { return jornada->Texto("lblTotal") == "Total: R$ 450,00"; });
        EXPECT_EQ(Valor("select list(QTD || '/' || TOTAL) from (select QTD, TOTAL from OS_DETALHE order by CODIGO)"),
                  "1.000/150.00,2.000/300.00");
        jornada->Foto("linha-digitada-na-grade");
        jornada->Tecla("Delete");
        jornada->ClicarBotao("Sim");  // "Deseja Excluir Item?"
        jornada->Esperar("a linha excluida", [&] { return jornada->Texto("lblTotal") == "Total: R$ 150,00"; });
        EXPECT_EQ(Valor("select count(*) from OS_DETALHE"), "1");
    }
    // The service's technician chosen in the execution window (its button);
    // back in the editor, the service line started with F6 and finished
    // with F7 in the editor's own line grid.
    void Executar() {
        jornada->Clicar("btnExecucao");
        ASSERT_TRUE(jornada->EsperarJanela("frmExecucaoOS"));
        jornada->Clicar("btTecnico");
        jornada->Esperar("o pedido do tecnico", [&] { return !jornada->JanelaDaVez().contains("frmExecucaoOS"); });
        jornada->Digitar("500");
        jornada->Tecla("Return");
        jornada->Esperar("o tecnico na linha", [&] { return Valor("select FK_FUNCIONARIO from OS_DETALHE") == "500"; });
        jornada->Tecla("Escape");
        jornada->Esperar("o editor de volta", [&] { return jornada->JanelaDaVez().contains("frmCadOS"); });
        jornada->Tecla("F6");
        jornada->ClicarBotao("Sim");  // "Tem certeza que Iniciar Serviço?"
        jornada->Esperar("o servico iniciado", [&] { return Valor("select SITUACAO from OS_DETALHE") == "A"; });
        jornada->ClicarBotao("Entendi");
        jornada->Esperar("o editor de volta", [&] { return jornada->JanelaDaVez().contains("frmCadOS"); });
        jornada->Foto("servico-iniciado-no-editor");
        jornada->Tecla("F7");
        jornada->ClicarBotao("Sim");  // "Tem certeza que Finalizar Serviço?"
        jornada->Esperar("o servico finalizado", [&] { return Valor("select SITUACAO from OS_DETALHE") == "F"; });
        jornada->ClicarBotao("Entendi");
        jornada->Esperar("o editor de volta", [&] { return jornada->JanelaDaVez().contains("frmCadOS"); });
        jornada->Foto("servico-finalizado-no-editor");
        EXPECT_EQ(Valor("select count(*) from OS_TECNICO where DATA_FIM is not null"), "1");
    }
    void Concluir() {
        jornada->Tecla("F3");
        // The technician chosen has no commission rate in the register: the shop concludes anyway.
        jornada->Esperar("o aviso da comissao", [&] {
            return jornada->Texto("mensagem").startsWith(QString::fromUtf8("Técnico(s) sem % de comissão no cadastro: MARIA."));
        });
        jornada->Foto("tecnico-sem-comissao");
        jornada->ClicarBotao("Sim");
        jornada->Esperar("a confirmacao", [&] { return jornada->Texto("mensagem") == "Tem certeza que FINALIZAR OS?"; });
        jornada->ClicarBotao("Sim");
        jornada->Esperar("a O.S concluida", [&] { return Valor("select SITUACAO from OS_MASTER") == "F"; });
        jornada->Foto("faturar-agora");
        jornada->ClicarBotao("Sim");  // "Deseja FATURAR agora (NF-e / NFS-e)?"
        // The services' NFS-e: asked, transmitted, and its answer shown.
        jornada->ClicarBotao("Sim");
        jornada->Esperar("a NFS-e autorizada", [&] { return Valor("select count(*) from NFSE_MASTER where SITUACAO = '2'") == "1"; });
        jornada->Foto("nfse");
        jornada->ClicarBotao("Entendi");
        EXPECT_EQ(nfse->Notas().size(), 1);
    }
    void Receber() {
        jornada->Foto("receber-agora");
        jornada->ClicarBotao("Sim");  // "Deseja RECEBER agora?"
        ASSERT_TRUE(jornada->EsperarJanela("frmReceberOS"));
        jornada->Digitar("200");
        jornada->Tecla("Return");
        jornada->Esperar("o troco", [&] { return jornada->Texto("lblTroco") == "TROCO (dinheiro): R$ 50,00"; });
        jornada->Foto("recebimento");
        jornada->Tecla("F2");
        jornada->ClicarBotao("Sim");  // the change
        jornada->ClicarBotao("Sim");  // the closed register: open it now
        ASSERT_TRUE(jornada->EsperarJanela("frmAbreCaixa"));
        jornada->Preencher("edtValor", "100,00");
        jornada->Clicar("btAbrir");
        jornada->Esperar("o recebimento", [&] { return Valor("select count(*) from OS_PAGAMENTO") == "1"; });
        jornada->ClicarBotao("Entendi");  // "Recebimento registrado no caixa."
        EXPECT_EQ(Valor("select TIPO || '/' || VALOR from OS_PAGAMENTO"), "R/150.00");
    }
    // The shop takes cards on one POS terminal of the card service: a debit
    // form marked for it, listed just above cash.
    void CartaoDaLoja() {
        Sql(cartao->SqlDaEmpresa());
        Sql(QStringLiteral("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, GERACR, GERACH, ECARTAO, USAVD, USACR, ATIVO, "
                           "PARCELAS, INTERVALO, TAXA, ENTRADA, DIAS, USA_TEF, USA_SUPERTEF, TIPO_FINANCIAMENTOTEF) values (20, "
                           "'DEBITO POS', 'E', 'X', 'N', 'S', 'S', 'S', 'S', 1, 0, 0, 0, 1, 'N', 'S', 1)"));
    }
    void ReceberNoCartao() {
        jornada->ClicarBotao("Sim");  // "Deseja RECEBER agora?"
        ASSERT_TRUE(jornada->EsperarJanela("frmReceberOS"));
        jornada->Tecla("Up");  // from cash to the card form
        jornada->Digitar("150");
        jornada->Tecla("Return");
        jornada->Esperar("o valor no cartao", [&] { return jornada->Texto("lblInformado") == "Informado: R$ 150,00"; });
        jornada->Foto("recebimento-no-cartao");
        jornada->Tecla("F2");
        jornada->ClicarBotao("Sim");  // the closed register: open it now
        ASSERT_TRUE(jornada->EsperarJanela("frmAbreCaixa"));
        jornada->Preencher("edtValor", "100,00");
        jornada->Clicar("btAbrir");
        // The terminal answers "requested" once and then "paid".
        jornada->Esperar("o cartao registrado", [&] { return Valor("select count(*) from OS_PAGAMENTO") == "1"; }, 60000);
        jornada->ClicarBotao("Entendi");  // "Recebimento registrado no caixa."
        const auto pagamentos = cartao->Pagamentos();
        ASSERT_EQ(pagamentos.size(), 1);
        EXPECT_EQ(pagamentos[0].status, 4);
        EXPECT_EQ(Valor("select TIPO || '/' || VALOR || '/' || FK_FORMA from OS_PAGAMENTO"), "R/150.00/20");
        EXPECT_TRUE(Valor("select OBSERVACAO from OS_PAGAMENTO").startsWith(QStringLiteral("TEF POS #%1").arg(pagamentos[0].id)))
            << Valor("select OBSERVACAO from OS_PAGAMENTO").toStdString();
        EXPECT_EQ(Valor("select count(*) from OS_COBRANCA_PENDENTE"), "0");
    }
    void Encerrar() {
        // Every fiscal document of the order is authorised and it is paid:
        // "Marcar a OS como FATURADA?"
        jornada->Foto("encerrar");
        jornada->ClicarBotao("Sim");
        jornada->Esperar("a O.S faturada", [&] { return Valor("select SITUACAO from OS_MASTER") == "I"; });
        ASSERT_TRUE(jornada->EsperarJanela("frmCadOS"));
    }
    // The cash payment refunded on the order's "Financeiro" page: the
    // register gets the outflow, the order keeps its receipt as reversed.
    void EstornarNoFinanceiro() {
        jornada->Esperar("o recebimento no Financeiro", [&] { return jornada->Existe("dgPagtos"); });
        jornada->Foto("financeiro-da-os");
        jornada->Clicar("btnEstornarPagto");
        jornada->ClicarBotao("Sim");  // "Estornar o pagamento de R$ 150,00 (saída de estorno no caixa)?"
        jornada->Esperar("o pagamento estornado", [&] { return Valor("select SITUACAO from OS_PAGAMENTO") == "E"; });
        jornada->ClicarBotao("Entendi");  // "Pagamento estornado."
        jornada->Foto("pagamento-estornado");
        EXPECT_EQ(Valor("select list(SAIDA) from CAIXA where HISTORICO starting with 'ESTORNO PAGTO OS No.'"), "150.00");
    }
    // The first page of the strip: what happened to the order, newest first.
    void LinhaDoTempo() {
        jornada->ClicarAPartirDaEsquerda("abasPaginas", 30);
        jornada->Widget("dgEventos");
        jornada->Foto("linha-do-tempo-da-os");
        EXPECT_EQ(Valor("select count(*) from OS_EVENTO where TIPO = 'SERVICO'"), "2");
    }
    void VoltarALista() {
        jornada->Tecla("Escape");
        jornada->Esperar("a lista com a O.S", [&] { return jornada->Texto("lblQtd") == QString::fromUtf8("1 O.S no período"); });
        jornada->Foto("lista-faturada");
        // The board shows the order in its situation's column.
        jornada->Clicar("edtLoc");
        jornada->Tecla("F8");
        jornada->Widget("quadroKanban");
        jornada->Foto("quadro-kanban");
        EXPECT_EQ(Valor("select NOME || '/' || DESCRICAO || '/' || TOTAL_GERAL from OS_MASTER"), "MARIA DA OFICINA/NOTEBOOK/150.00");
        EXPECT_EQ(Valor("select sum(ENTRADA) from CAIXA where FK_OS is not null"), "150.00");
    }
};

// The stages in order; the first that fails ends the journey.
void Percorrer(const std::vector<std::function<void()>>& etapas) {
    try {
        for (const auto& etapa : etapas) {
            etapa();
            if (::testing::Test::HasFailure()) return;
        }
    } catch (const TJornada::TParada&) {
        return;
    }
}

TEST_F(JornadaOS, OrdemDoBalcaoAteFaturada) {
    nfse = std::make_unique<TNFSeNacionalSimulada>();
    ApontarNFSeSimulada(*nfse);
    const std::vector<std::function<void()>> etapas = {
        [&] { PrimeiraExecucao(); }, [&] { Entrar(); }, [&] { Cadastros(); }, [&] { AbrirOrdem(); },
        [&] { LinhaNaGrade(); },     [&] { Executar(); },         [&] { Concluir(); }, [&] { Receber(); }, [&] { Encerrar(); },
        [&] { EstornarNoFinanceiro(); }, [&] { LinhaDoTempo(); }, [&] { VoltarALista(); },
    };
    Percorrer(etapas);
}

// The same order paid by card at the receipt: the program reaches the card
// service simulated on this computer through the CA given at start-up.
TEST_F(JornadaOS, OrdemRecebidaNoCartao) {
    nfse = std::make_unique<TNFSeNacionalSimulada>();
    cartao = std::make_unique<TSuperTEFSimulado>();
    cartao->DefinirPOS({{9, QStringLiteral("BALCAO"), 1}});
    ApontarNFSeSimulada(*nfse);
    jornada->Ambiente("QUINTAVERA_SUPERTEF_CA", cartao->ArquivoCA());
    Percorrer({
        [&] { PrimeiraExecucao(); }, [&] { Entrar(); },    [&] { Cadastros(); }, [&] { CartaoDaLoja(); },
        [&] { AbrirOrdem(); },       [&] { Executar(); },  [&] { Concluir(); },  [&] { ReceberNoCartao(); },
    });
}
}  // namespace
