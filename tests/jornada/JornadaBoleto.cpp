// A receivable charged by boleto through the real program, by keys and
// clicks: the charging configuration saved from the Financeiro menu, the
// title typed in the receivables window, its boleto issued from the
// receivables list (its PDF written) and
// found among the issued boletos, the remittance file generated for the bank, and the bank's return file read,
// settling the title with its receipt in the cash book.
#include "jornada/LojaDaJornada.h"
#include "platform/fiscal/CertificadosDeTeste.h"
#include "sim/banco/ApiDoBancoSimulada.h"
#include "sim/banco/RetornoDoBanco.h"

#include <QTemporaryDir>

namespace {
// The customer of the receivable: the demo has none, and the people register
// is another journey's.
const char* const kCliente =
    "insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, MUNICIPIO, UF, CEP, "
    "DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) values (1, 910, 'FISICA', '123.456.789-09', '', 'JOANA COMPRADORA', "
    "'JOANA COMPRADORA', 'RUA DAS MANGUEIRAS', '45', 'CENTRO', 1501402, 'BELEM', 'PA', '66010000', '2026-01-01', 'S', 'N', 'N', "
    "'N', 'N', 'N', 'S')";
}  // namespace

class JornadaBoleto : public Jornada {
protected:
    // The customer, and the plan and cash account the settled boletos go to.
    void PrepararContas() {
        Sql(QString::fromLatin1(kCliente));
        Sql(QStringLiteral("update or insert into PLANO (CODIGO, DESCRICAO, DC) values (990, 'RECEBIMENTO DE BOLETOS', 'C') matching (CODIGO)"));
        Sql(QStringLiteral("update EMPRESA set ID_PLANO_BOLETO = 990 where CODIGO = 1"));
        Sql(QStringLiteral("update or insert into CONTAS (CODIGO, DESCRICAO, TIPO) values (990, 'CAIXA DO BOLETO', 'C') matching (CODIGO)"));
        Sql(QStringLiteral("update EMPRESA set ID_CAIXA_GERAL = 990 where CODIGO = 1 and coalesce(ID_CAIXA_GERAL, 0) < 1"));
    }
    void ConfigurarCobranca() {
        PrepararContas();
        jornada->Menu({"MnFinanceiro", "MnBoleto", "MnBoletoConfig"});
        ASSERT_TRUE(jornada->EsperarJanela("frmCBRconfig"));
        jornada->Escolher("cbTipo", "237 - BRADESCO [CNAB+API] - Bradesco");
        jornada->Preencher("edAgencia", "1234");
        jornada->Preencher("edConta", "7654321");
        jornada->Preencher("edContaDig", "0");
        jornada->Preencher("edCarteira", "09");
        jornada->Preencher("edCedente", "4455667");
        jornada->Foto("configuracao-boleto");
        // The printed layout is on the page of PIX and charges.
        jornada->Tecla("alt+p");
        jornada->Escolher("cbLayout", "Fatura");
        jornada->Foto("configuracao-layout");
        jornada->Tecla("F5");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
        EXPECT_EQ(Valor("select trim(TIPOCOBRANCA) || ':' || CODBANCO || ':' || CNAB || ':' || FORMA_REGISTRO || ':' || "
                        "LAYOUT_IMPRESSAO from CBR_CONFIG"),
                  "cobBradesco:237:CNAB 240:C:2");
    }
    // The title as the operator types it: customer, value, a due date three
    // weeks ahead and boleto as its kind.
    void LancarOTitulo() {
        const QString vencimento = QDate::currentDate().addDays(21).toString(QStringLiteral("dd/MM/yyyy"));
        jornada->Menu({"MnFinanceiro", "MnContasReceber"});
        jornada->Clicar("btNovo");
        ASSERT_TRUE(jornada->EsperarJanela("frmCadReceber"));
        jornada->Preencher("edDocumento", "VENDA 1/1");
        jornada->Preencher("edHistorico", "VENDA A PRAZO");
        jornada->Escolher("cbCliente", "JOANA COMPRADORA | 123.456.789-09");
        jornada->Preencher("edValor", "120,00");
        PreencherData("edVencimento", vencimento);
        jornada->Escolher("cbTipo", "BOLETO");
        jornada->Foto("titulo-a-receber");
        jornada->Tecla("F5");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
        jornada->Esperar("o titulo gravado", [&] { return !Valor("select CODIGO from CRECEBER where DOC = 'VENDA 1/1'").isEmpty(); });
        m_titulo = Valor("select CODIGO from CRECEBER where DOC = 'VENDA 1/1'");
        EXPECT_EQ(Valor("select VALOR || ':' || VL_RESTANTE || ':' || SITUACAO || ':' || FKCLIENTE || ':' || (DTVENCIMENTO - current_date) "
                        "from CRECEBER where CODIGO = " + m_titulo),
                  "120.00:120.00:A:910:21");
    }
    // A date field takes digits section by section once its day is selected;
    // the separators come by themselves.
    void PreencherData(const QString& nome, const QString& data) {
        jornada->Clicar(nome);
        jornada->Tecla("Home");
        jornada->Tecla("shift+Right");
        jornada->Tecla("shift+Right");
        jornada->Digitar(QString(data).remove(QLatin1Char('/')));
        jornada->Esperar(nome + " = " + data, [&] { return jornada->Texto(nome) == data; });
    }
    QString DoTitulo(const QString& sql) { return Valor(sql + " where CODIGO = " + m_titulo); }
    void EmitirOBoleto() {
        jornada->Clicar("btCartao1");
        jornada->Esperar("o titulo na lista", [&] { return jornada->Existe("btBoleto"); });
        jornada->Clicar("grade");
        jornada->Foto("contas-a-receber");
        jornada->Tecla("F7");
        // The slip comes up in the boleto viewer, from which it is printed.
        ASSERT_TRUE(jornada->EsperarJanela("frmVisualizarBoletos"));
        jornada->Foto("boleto-emitido");
        jornada->Tecla("Escape");
        const QString pdf =
            Valor("select first 1 PATH_PDF_BOLETO from BOLETO_GERENCIADOR where FK_CRECEBER = " + m_titulo + " order by CODIGO desc");
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << pdf.toStdString();
        EXPECT_TRUE(f.read(4) == "%PDF");
        EXPECT_EQ(DoTitulo("select TIPO from CRECEBER"), "B");
        EXPECT_FALSE(Valor("select LINHA_DIGITAVEL from BOLETO_GERENCIADOR where FK_CRECEBER = " + m_titulo).isEmpty());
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
        banco_simulado::GuardarCnab(QStringLiteral("jornada.REM"), bytes);
        EXPECT_EQ(DoTitulo("select REMESSA from CRECEBER"), "S");
        jornada->Tecla("Escape");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
    }
    void LerORetorno() {
        // The bank pays the boleto in full and sends its return file.
        const QString numero = DoTitulo("select NBOLETO from CRECEBER");
        banco_simulado::TOcorrenciaDoBanco pago;
        pago.NossoNumero = numero;
        pago.NumeroDocumento = numero;
        pago.ValorDocumento = *Decimal::Ler(QStringLiteral("120.00"));
        pago.ValorPago = pago.ValorDocumento;
        pago.DataOcorrencia = QDate::currentDate();
        const QByteArray retorno = banco_simulado::EscreverRetorno(boleto::TLayoutCnab::Cnab240, 237, 1, QDate::currentDate(), {pago});
        banco_simulado::GuardarCnab(QStringLiteral("jornada.RET"), retorno);
        GravarTexto(QDir(Valor("select DIRRECEBE from CBR_CONFIG")).filePath("CB000001.RET"), QString::fromLatin1(retorno));
        jornada->Menu({"MnFinanceiro", "MnBoleto", "MnBoletoRetorno"});
        ASSERT_TRUE(jornada->EsperarJanela("frmRETORNOmanutencao"));
        jornada->Tecla("F2");
        jornada->Esperar("o titulo quitado", [&] { return DoTitulo("select SITUACAO from CRECEBER") == "T"; });
        jornada->Foto("retorno-lido");
        jornada->ClicarBotao("Entendi");
        jornada->Tecla("Escape");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
    }

    // Registration online at the bank in homologation: bank, account, client
    // id and secret, the environment and the client certificate with its
    // password, all typed in the window.
    void ConfigurarRegistroOnline() {
        PrepararContas();
        const QString pfx = CertificadosDeTeste::Gravar(
            m_pasta.filePath(QStringLiteral("cliente.pfx")),
            CertificadosDeTeste::Pfx(QStringLiteral("12345678000195"), QStringLiteral("LOJA BOLETO LTDA"), QStringLiteral("senha-pfx")));
        jornada->Menu({"MnFinanceiro", "MnBoleto", "MnBoletoConfig"});
        ASSERT_TRUE(jornada->EsperarJanela("frmCBRconfig"));
        jornada->Escolher("cbTipo", "077 - BANCO INTER [CNAB+API] - BancoInter");
        jornada->Preencher("edAgencia", "1234");
        jornada->Preencher("edConta", "7654321");
        jornada->Preencher("edContaDig", "0");
        jornada->Preencher("edCarteira", "1");
        jornada->Preencher("edCedente", "4455667");
        // The form of registration and the credentials are on their own page.
        jornada->Tecla("alt+r");
        jornada->Escolher("cbForma", "API - Registro Online");
        jornada->Escolher("cbAmbiente", QString::fromUtf8("Homologação"));
        jornada->Preencher("edClientId", "cliente-banco");
        jornada->Clicar("edSecret");
        jornada->Digitar("segredo-banco");
        jornada->Preencher("edArqPfx", pfx);
        jornada->Clicar("edSenhaPfx");
        jornada->Digitar("senha-pfx");
        jornada->Foto("configuracao-online");
        jornada->Tecla("F5");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
        EXPECT_EQ(Valor("select trim(TIPOCOBRANCA) || ':' || CODBANCO || ':' || FORMA_REGISTRO || ':' || WS_CLIENT_ID || ':' || "
                        "WS_AMBIENTE || ':' || PIX_INDICADOR from CBR_CONFIG"),
                  "cobBancoInter:77:A:cliente-banco:1:N");
        EXPECT_EQ(Valor("select WS_ARQ_PFX from CBR_CONFIG"), pfx);
        EXPECT_EQ(Valor("select count(*) from CBR_CONFIG where WS_SENHA_PFX containing 'senha-pfx' or WS_CLIENT_SECRET containing "
                        "'segredo'"),
                  "0");
    }

    QString m_titulo;
    QTemporaryDir m_pasta;
};

TEST_F(JornadaBoleto, TituloAPrazoPorBoletoRemessaERetornoQueQuita) {
    const std::vector<std::function<void()>> etapas = {
        [&] { PrimeiraExecucao(); }, [&] { Entrar(); },       [&] { ConfigurarCobranca(); },
        [&] { LancarOTitulo(); },    [&] { EmitirOBoleto(); },    [&] { VerNosBoletosEmitidos(); }, [&] { GerarARemessa(); },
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
    EXPECT_EQ(DoTitulo("select VRECEBIDO || ':' || VL_RESTANTE from CRECEBER"), "120.00:0.00");
    EXPECT_EQ(Valor("select TIPO_MOVIMENTO || ':' || ENTRADA from CAIXA where DOC starting with 'REC." + m_titulo + "/'"), "RE:120.00");
    EXPECT_EQ(jornada->Erros(), QStringList());
}

// The same receivable registered online at the bank (simulated on loopback)
// when its boleto is issued from the receivables list.
TEST_F(JornadaBoleto, TituloRegistradoOnlineNoBancoAoEmitirOBoleto) {
    TApiDoBancoSimulada banco(QStringLiteral("cobBancoInter"));
    jornada->Ambiente("QUINTAVERA_BANCO_HOMOLOGACAO", banco.Base());
    jornada->Ambiente("QUINTAVERA_BANCO_CA", banco.ArquivoCA());
    const std::vector<std::function<void()>> etapas = {
        [&] { PrimeiraExecucao(); }, [&] { Entrar(); }, [&] { ConfigurarRegistroOnline(); },
        [&] { LancarOTitulo(); },    [&] { EmitirOBoleto(); },
    };
    try {
        for (const auto& etapa : etapas) {
            etapa();
            if (HasFailure()) return;
        }
    } catch (const TJornada::TParada&) {
        return;
    }
    EXPECT_EQ(DoTitulo("select REGISTRO_STATUS from CRECEBER"), "R");
    ASSERT_EQ(banco.Inclusoes(), 1);
    const TApiDoBancoSimulada::TCobranca cobranca = banco.Cobrancas().value(0);
    EXPECT_EQ(cobranca.valor, *Decimal::Ler(QStringLiteral("120.00")));
    EXPECT_EQ(cobranca.vencimento, QDate::currentDate().addDays(21));
    EXPECT_EQ(cobranca.nome, "JOANA COMPRADORA");
    EXPECT_EQ(cobranca.documento, "12345678909");
    EXPECT_EQ(Valor("select LINHA_DIGITAVEL from BOLETO_GERENCIADOR where FK_CRECEBER = " + m_titulo), cobranca.linha);
    EXPECT_EQ(jornada->Erros(), QStringList());
}
