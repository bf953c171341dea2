// A customer's store credit spent at the till, through the real program: the
// register opened and the sale typed as every till journey does, then at the
// payment window F2 and the customer's name pick her from the search, the
// window says she has credit, part of the sale goes to the "CREDITO CLIENTE"
// method and the rest in cash; the sale's NFC-e is authorised and the
// customer's ledger holds the spending, once.
#include "jornada/LojaDaJornada.h"

namespace {
// The customer and the credit a return gave her earlier: the returns window
// is another journey's.
const char* const kCliente =
    "insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, MUNICIPIO, UF, CEP, "
    "DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) values (1, 950, 'FISICA', '529.982.247-25', '', 'MARIA DA SILVA', "
    "'MARIA', 'RUA DAS FLORES', '10', 'CENTRO', 1501402, 'BELEM', 'PA', '66010000', '2026-01-01', 'S', 'N', 'N', 'N', 'N', 'N', "
    "'S')";
const char* const kCredito =
    "insert into CLIENTE_CREDITO (CODIGO, FK_CLIENTE, FKEMPRESA, TIPO, VALOR, DATA, HISTORICO) values (gen_id(GEN_CLIENTE_CREDITO, 1), "
    "950, 1, 'G', 8, current_date, 'CREDITO GERADO PELA DEVOLUCAO No.1')";

class JornadaCreditoCliente : public Jornada {
protected:
    QString Mensagem() { return jornada->Texto("mensagem"); }

    void DarCreditoACliente() {
        Sql(QString::fromLatin1(kCliente));
        Sql(QString::fromLatin1(kCredito));
    }

    // Sale of 10,00 (four waters): 6,00 from her credit of 8,00, 4,00 in cash.
    void PagarComCredito() {
        const QString credito = Valor("select CODIGO from FORMA_PAGAMENTO where USA_CREDITO_CLIENTE = 'S' and ATIVO = 'S'");
        ASSERT_FALSE(credito.isEmpty());
        jornada->Clicar("btnFinaliza");
        ASSERT_TRUE(jornada->EsperarJanela("frmFechaVenda"));
        jornada->Esperar("o total da venda", [&] { return jornada->Texto("rotTotal") == "10,00"; });
        jornada->Tecla("F2");
        jornada->Esperar("a linha do cliente", [&] { return jornada->Existe("DBEdit27"); });
        jornada->Digitar("MARIA");
        jornada->Esperar("o nome digitado", [&] { return jornada->Texto("DBEdit27") == "MARIA"; });
        jornada->Foto("cliente-na-busca");
        jornada->Tecla("Return");
        jornada->Esperar("a cliente na venda", [&] { return jornada->Texto("FCabSub").contains("MARIA DA SILVA"); });
        // F2 again shows her line, which tells the credit she has.
        jornada->Tecla("F2");
        jornada->Esperar("o credito da cliente na legenda", [&] {
            return jornada->Texto("Label11").contains(QString::fromUtf8("CRÉDITO de R$8,00"));
        });
        jornada->Foto("cliente-com-credito");
        jornada->Tecla("Escape");
        jornada->Esperar("a linha do cliente recolhida", [&] { return !jornada->Existe("DBEdit27"); });
        // With the customer the screen offers the whole in cash again; Esc takes that back.
        jornada->Clicar("edtValorPgto");
        jornada->Tecla("Escape");
        jornada->Esperar("o total a receber", [&] { return jornada->Texto("edtValorPgto") == "10,00"; });
        jornada->Preencher("edtValorPgto", "6,00");
        jornada->Clicar("cartaoFpg" + credito);
        jornada->Esperar("o que falta depois do credito", [&] { return jornada->Texto("edtValorPgto") == "4,00"; });
        jornada->Clicar("cartaoFpg1");
        jornada->Foto("pagamento-com-credito");
        jornada->Clicar("edtValorPgto");
        jornada->Tecla("Return");
        jornada->Esperar("a pergunta do pedido", [&] { return Mensagem().contains("O que fazer com o pedido?"); });
        jornada->Tecla("Escape");
        jornada->Esperar("o desfecho da venda", [&] { return jornada->Existe("cxTransmitir"); });
        jornada->Foto("desfecho-com-credito");
        jornada->Clicar("cxTransmitir");
        jornada->ClicarBotao("Imprimir");
        jornada->Esperar("a NFC-e autorizada", [&] { return Valor("select SITUACAO from NFCE_MASTER") == "T"; }, 60000);
        LerAviso("o aviso de que o cupom nao saiu", "nfce-sem-impressora", [](const QString& m) {
            return m.startsWith("A NFC-e foi AUTORIZADA");
        });
        ASSERT_TRUE(jornada->EsperarJanela("FrmPDV"));
        jornada->Foto("caixa-depois-do-credito");
    }
};
}  // namespace

TEST_F(JornadaCreditoCliente, CreditoDaClienteGastoNoCaixa) {
    const std::vector<std::function<void()>> etapas = {
        [&] { PrimeiraExecucao(); }, [&] { Entrar(); },    [&] { Configurar(); },      [&] { Reiniciar(); },
        [&] { ImportarIBPT(); },     [&] { Produtos(); },  [&] { DarCreditoACliente(); }, [&] { Vender(); },
        [&] { PagarComCredito(); },
    };
    try {
        for (const auto& etapa : etapas) {
            etapa();
            if (HasFailure()) return;
        }
    } catch (const TJornada::TParada&) {
        return;
    }
    const QString venda = Valor("select max(CODIGO) from VENDAS_MASTER where SITUACAO = 'F'");
    ASSERT_FALSE(venda.isEmpty());
    EXPECT_EQ(Valor("select ID_CLIENTE from VENDAS_MASTER where CODIGO = " + venda), "950");
    // One spending row, for this sale, and 2,00 left of the 8,00.
    EXPECT_EQ(Valor("select list(TIPO || ':' || cast(VALOR as numeric(15,2)) || ':' || trim(HISTORICO)) from CLIENTE_CREDITO "
                    "where TIPO = 'U'"),
              "U:6.00:CREDITO UTILIZADO NA VENDA No." + venda);
    EXPECT_EQ(Valor("select cast(sum(case when TIPO = 'U' then -VALOR else VALOR end) as numeric(15,2)) from CLIENTE_CREDITO "
                    "where FK_CLIENTE = 950"),
              "2.00");
    EXPECT_EQ(sefaz->Autorizadas().size(), 1);
    // This computer has no printer: that error is the one the cashier was told of.
    QStringList erros = jornada->Erros();
    erros.removeIf([](const QString& l) { return l.contains("NFC-e autorizada: o cupom nao saiu"); });
    EXPECT_EQ(erros, QStringList()) << erros.join("\n").toStdString();
}
