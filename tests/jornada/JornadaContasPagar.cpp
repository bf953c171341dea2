// The shop's payables through the real program, by keys and clicks: a bill of
// a supplier entered in three monthly parcels from the Financeiro menu, the
// first parcel paid in part from the general cash account, and the payment
// reversed, its cash row going with it.
#include "jornada/LojaDaJornada.h"

namespace {
// The supplier of the bill: the demo has none, and the people register is
// another journey's.
const char* const kFornecedor =
    "insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, MUNICIPIO, UF, CEP, "
    "DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) values (1, 900, 'JURIDICA', '', '', 'DISTRIBUIDORA SUL', "
    "'DISTRIBUIDORA SUL', 'RUA', '1', 'CENTRO', 1501402, 'BELEM', 'PA', '66010000', '2026-01-01', 'N', 'S', 'N', 'N', 'N', 'N', "
    "'S')";
}  // namespace

class JornadaPagar : public Jornada {
protected:
    void LancarEmTresParcelas() {
        Sql(QString::fromLatin1(kFornecedor));
        jornada->Menu({"MnFinanceiro", "MnContasPagar"});
        jornada->Widget("btNovo");
        jornada->Foto("contas-a-pagar");
        jornada->Clicar("btNovo");
        ASSERT_TRUE(jornada->EsperarJanela("frmCadPagar"));
        jornada->Preencher("edDocumento", "NF 77");
        jornada->Escolher("cbFornecedor", "DISTRIBUIDORA SUL");
        jornada->Escolher("cbPlano", "COMPRA DE MERCADORIAS");
        jornada->Preencher("edValor", "150,00");
        jornada->Clicar("SpinEdit1");
        jornada->Tecla("Up");
        jornada->Tecla("Up");
        jornada->Esperar("as tres parcelas na dica", [&] { return jornada->Texto("lbDicaTitulo") == QString::fromUtf8("Serão gerados 3 títulos"); });
        jornada->Foto("titulo-a-pagar");
        jornada->Tecla("F5");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
        jornada->Esperar("os tres titulos", [&] { return Valor("select count(*) from CPAGAR") == "3"; });
    }
    void PagarUmaParcela() {
        jornada->Clicar("btBaixar");
        ASSERT_TRUE(jornada->EsperarJanela("frmBaixaPagar"));
        jornada->Escolher("cbPlano", "COMPRA DE MERCADORIAS");
        jornada->Preencher("edPago", "100,00");
        jornada->Esperar("a baixa parcial na dica", [&] { return jornada->Texto("lbDicaTitulo") == "Baixa PARCIAL"; });
        jornada->Foto("baixa-a-pagar");
        jornada->Tecla("F5");
        jornada->Esperar("a baixa gravada", [&] { return jornada->Texto("titulo") == "Pronto"; });
        jornada->ClicarBotao("Entendi");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
        EXPECT_EQ(Valor("select list(SITUACAO || ':' || VL_RESTANTE) from CPAGAR where VLPAGO > 0"), "P:50.00");
        EXPECT_EQ(Valor("select count(*) || ':' || sum(SAIDA) from CAIXA where TIPO_MOVIMENTO = 'PA'"), "1:100.00");
    }
    void EstornarOPagamento() {
        jornada->Clicar("btEstornar");
        jornada->ClicarBotao("Sim");
        jornada->Esperar("o estorno gravado", [&] { return jornada->Texto("titulo") == "Pronto"; });
        jornada->ClicarBotao("Entendi");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
        jornada->Foto("estorno-a-pagar");
    }
};

TEST_F(JornadaPagar, TituloEmTresParcelasUmaPagaEEstornada) {
    const std::vector<std::function<void()>> etapas = {
        [&] { PrimeiraExecucao(); }, [&] { Entrar(); }, [&] { LancarEmTresParcelas(); }, [&] { PagarUmaParcela(); },
        [&] { EstornarOPagamento(); },
    };
    try {
        for (const auto& etapa : etapas) {
            etapa();
            if (HasFailure()) return;
        }
    } catch (const TJornada::TParada&) {
        return;
    }
    EXPECT_EQ(Valor("select list(distinct SITUACAO || ':' || VL_RESTANTE || ':' || trim(DOC)) from CPAGAR"), "A:150.00:NF 77");
    EXPECT_EQ(Valor("select count(*) from CPPAGAMENTO"), "0");
    EXPECT_EQ(Valor("select count(*) from CAIXA where TIPO_MOVIMENTO = 'PA'"), "0");
    EXPECT_EQ(jornada->Erros(), QStringList());
}
