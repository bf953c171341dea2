// A receivable charged by boleto through the real program, by keys and
// clicks: the charging configuration saved from the Financeiro menu, the
// title's boleto issued from the receivables list (its PDF written) and
// found among the issued boletos, the remittance file generated for the bank, and the bank's return file read,
// settling the title with its receipt in the cash book.
#include "jornada/LojaDaJornada.h"
#include "sim/banco/RetornoDoBanco.h"

namespace {
// The customer and its term-sale receivable: the demo has neither.
const char* const kCliente =
    "insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, MUNICIPIO, UF, CEP, "
    "DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) values (1, 910, 'FISICA', '123.456.789-09', '', 'JOANA COMPRADORA', "
    "'JOANA COMPRADORA', 'RUA DAS MANGUEIRAS', '45', 'CENTRO', 1501402, 'BELEM', 'PA', '66010000', '2026-01-01', 'S', 'N', 'N', "
    "'N', 'N', 'N', 'S')";
const char* const kTitulo =
    "insert into CRECEBER (CODIGO, DATA, FKCLIENTE, DOC, DTVENCIMENTO, VALOR, DESCONTO, JUROS, VRECEBIDO, VL_RESTANTE, SITUACAO, "
    "FKEMPRESA, TIPO, REMESSA, HISTORICO) values (5000, current_date, 910, 'VENDA 1/1', current_date + 20, 120, 0, 0, 0, 120, 'A', "
    "1, 'D', 'N', 'VENDA A PRAZO')";
}  // namespace

class JornadaBoleto : public Jornada {
protected:
    void ConfigurarCobranca() {
        Sql(QString::fromLatin1(kCliente));
        Sql(QString::fromLatin1(kTitulo));
        Sql(QStringLiteral("update or insert into PLANO (CODIGO, DESCRICAO, DC) values (990, 'RECEBIMENTO DE BOLETOS', 'C') matching (CODIGO)"));
        Sql(QStringLiteral("update EMPRESA set ID_PLANO_BOLETO = 990 where CODIGO = 1"));
        Sql(QStringLiteral("update or insert into CONTAS (CODIGO, DESCRICAO, TIPO) values (990, 'CAIXA DO BOLETO', 'C') matching (CODIGO)"));
        Sql(QStringLiteral("update EMPRESA set ID_CAIXA_GERAL = 990 where CODIGO = 1 and coalesce(ID_CAIXA_GERAL, 0) < 1"));
        jornada->Menu({"MnFinanceiro", "MnBoleto", "MnBoletoConfig"});
        ASSERT_TRUE(jornada->EsperarJanela("frmCBRconfig"));
        jornada->Escolher("cbTipo", "237 - BRADESCO - Bradesco");
        jornada->Preencher("edAgencia", "1234");
        jornada->Preencher("edConta", "7654321");
        jornada->Preencher("edContaDig", "0");
        jornada->Preencher("edCarteira", "09");
        jornada->Preencher("edCedente", "4455667");
        jornada->Foto("configuracao-boleto");
        jornada->Tecla("F5");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
        EXPECT_EQ(Valor("select trim(TIPOCOBRANCA) || ':' || CODBANCO || ':' || CNAB || ':' || FORMA_REGISTRO from CBR_CONFIG"),
                  "cobBradesco:237:CNAB 240:C");
    }
    void EmitirOBoleto() {
        jornada->Menu({"MnFinanceiro", "MnContasReceber"});
        jornada->Clicar("btCartao1");
        jornada->Esperar("o titulo na lista", [&] { return jornada->Existe("btBoleto"); });
        jornada->Clicar("grade");
        jornada->Foto("contas-a-receber");
        jornada->Tecla("F7");
        jornada->Esperar("o boleto emitido", [&] { return Valor("select TIPO from CRECEBER where CODIGO = 5000") == "B"; });
        jornada->ClicarBotao("Entendi");
        const QString pdf = Valor("select PATH_PDF_BOLETO from CRECEBER where CODIGO = 5000");
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << pdf.toStdString();
        EXPECT_TRUE(f.read(4) == "%PDF");
        EXPECT_FALSE(Valor("select LINHA_DIGITAVEL from BOLETO_GERENCIADOR where FK_CRECEBER = 5000").isEmpty());
    }
    // The boleto among the issued ones, its digitable line copied.
    void VerNosBoletosEmitidos() {
        jornada->Menu({"MnFinanceiro", "MnBoleto", "MnBoletoGerenciador"});
        ASSERT_TRUE(jornada->EsperarJanela("frmGERENCIADORconsulta"));
        jornada->Esperar("o boleto na lista", [&] { return jornada->Existe("btnLinha"); });
        jornada->Foto("boletos-emitidos");
        jornada->Clicar("btnLinha");
        jornada->ClicarBotao("Entendi");
        jornada->Tecla("Escape");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
    }
    void GerarARemessa() {
        jornada->Menu({"MnFinanceiro", "MnBoleto", "MnBoletoRemessa"});
        ASSERT_TRUE(jornada->EsperarJanela("frmREMESSAmanutencao"));
        jornada->Tecla("F2");
        jornada->Esperar("o arquivo da remessa", [&] { return !Valor("select LOCAL_ARQUIVO from CBR_REMESSA").isEmpty(); });
        jornada->Foto("remessa-gerada");
        jornada->ClicarBotao("Entendi");
        QFile f(Valor("select LOCAL_ARQUIVO from CBR_REMESSA"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_EQ(banco_simulado::ConferirRemessa(bytes), QString());
        banco_simulado::GuardarArtefato(QStringLiteral("jornada.REM"), bytes);
        EXPECT_EQ(Valor("select REMESSA from CRECEBER where CODIGO = 5000"), "S");
        jornada->Tecla("Escape");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
    }
    void LerORetorno() {
        // The bank pays the boleto in full and sends its return file.
        const QString numero = Valor("select NBOLETO from CRECEBER where CODIGO = 5000");
        banco_simulado::TOcorrenciaDoBanco pago;
        pago.NossoNumero = numero;
        pago.NumeroDocumento = numero;
        pago.ValorDocumento = *Decimal::Ler(QStringLiteral("120.00"));
        pago.ValorPago = pago.ValorDocumento;
        pago.DataOcorrencia = QDate::currentDate();
        const QByteArray retorno = banco_simulado::EscreverRetorno(boleto::TLayoutCnab::Cnab240, 237, 1, QDate::currentDate(), {pago});
        banco_simulado::GuardarArtefato(QStringLiteral("jornada.RET"), retorno);
        GravarTexto(QDir(Valor("select DIRRECEBE from CBR_CONFIG")).filePath("CB000001.RET"), QString::fromLatin1(retorno));
        jornada->Menu({"MnFinanceiro", "MnBoleto", "MnBoletoRetorno"});
        ASSERT_TRUE(jornada->EsperarJanela("frmRETORNOmanutencao"));
        jornada->Tecla("F2");
        jornada->Esperar("o titulo quitado", [&] { return Valor("select SITUACAO from CRECEBER where CODIGO = 5000") == "T"; });
        jornada->Foto("retorno-lido");
        jornada->ClicarBotao("Entendi");
        jornada->Tecla("Escape");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
    }
};

TEST_F(JornadaBoleto, TituloAPrazoPorBoletoRemessaERetornoQueQuita) {
    const std::vector<std::function<void()>> etapas = {
        [&] { PrimeiraExecucao(); }, [&] { Entrar(); },       [&] { ConfigurarCobranca(); },
        [&] { EmitirOBoleto(); },    [&] { VerNosBoletosEmitidos(); }, [&] { GerarARemessa(); },
        [&] { LerORetorno(); },
    };
    try {
        for (const auto& etapa : etapas) {
            etapa();
            if (HasFailure()) return;
        }
    } catch (const TJornada::TParada&) {
        return;
    }
    EXPECT_EQ(Valor("select VRECEBIDO || ':' || VL_RESTANTE from CRECEBER where CODIGO = 5000"), "120.00:0.00");
    EXPECT_EQ(Valor("select TIPO_MOVIMENTO || ':' || ENTRADA from CAIXA where DOC starting with 'REC.5000/'"), "RE:120.00");
    EXPECT_EQ(jornada->Erros(), QStringList());
}
