// The road manifest from the menu, keys and clicks only: on the first day,
// with the carrier, its driver, the tractor and a recipient registered, a
// manifest is opened, an NF-e issued earlier is brought in by its number over
// F5, the rest typed in the editor with a second NF-e, saved, transmitted to
// the simulated authority, its DAMDFE written, and then closed from the list
// of manifests not closed.
#include "jornada/LojaDaJornada.h"

#include "platform/fiscal/ChaveAcesso.h"

#include <QFileInfo>

namespace {
QString ChaveNFeDaJornada() {
    const QString semDv = QStringLiteral("1526121144477700016155001000000777100000077");
    return semDv + QString::number(ChaveAcesso::Digito(semDv));
}

// The NF-e 778 the shop issued before the trip, imported into the manifest by its number.
QString ChaveNFeEmitida() {
    const QString semDv = QStringLiteral("1526121144477700016155001000000778100000078");
    return semDv + QString::number(ChaveAcesso::Digito(semDv));
}

TEST_F(Jornada, ManifestoDigitadoTransmitidoEEncerrado) {
    const auto cadastros = [&] {
        Sql(QStringLiteral("update VENDAS_PARAMETROS set MDFE_SERIE = 1, MDFE_PATH_SCHEMA = '%1', MDFE_PATH_MDFE = '%2'")
                .arg(NotasDeTeste::PastaEsquemas(), NaPasta("MDFe")));
        Sql("insert into TRANSPORTADORA (CODIGO, EMPRESA, PESSOA, CNPJ, IE, NOME, UF, ATIVO) values (GEN_ID(GEN_TRANSPORTADORA_ID, 1), 1, "
            "'JURÍDICA', '11222333000181', '150000006', 'BOA VISTA TRANSPORTES', 'PA', 'S')");
        Sql("insert into TRANSPORTADORA_MOTORISTA (CODIGO, FK_TRANSPORTADORA, NOME, CNH, CPF) values (GEN_ID(GEN_TRANSPORTADORA_MOTORISTA_ID, "
            "1), (select max(CODIGO) from TRANSPORTADORA), 'JOAO DA SILVA', '12345678900', '52998224725')");
        Sql("insert into VEICULOS_CAVALO (PLACA, DESCRICAO, UF, RENAVAM, RNTC, TIPO, CARROCERIA, ATIVO, TARA, PESO) values ('QPA1B23', "
            "'VOLVO', 'PA', '12345678901', '87654321', 3, 2, 'S', 8000, 30000)");
        Sql("insert into CTE_DESTINATARIO (CODIGO, NOME, ID_CIDADE, CIDADE, UF, CNPJ, FK_EMPRESA, ATIVO) values "
            "(GEN_ID(GEN_CTE_DESTINATARIO_ID, 1), 'ATACADO ANANINDEUA', 1500800, 'ANANINDEUA', 'PA', '34028316000103', 1, 1)");
        // The NF-e authorised earlier to the same recipient, as the shop's issuing leaves it.
        Sql("insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, MUNICIPIO, UF, "
            "CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) values (1, 901, 'JURÍDICA', '34.028.316/0001-03', 'ISENTO', "
            "'ATACADO ANANINDEUA LTDA', 'ATACADO', 'BR 316', '1200', 'CENTRO', 1500800, 'ANANINDEUA', 'PA', '67030000', CURRENT_DATE, "
            "'S', 'N', 'N', 'N', 'N', 'N', 'S')");
        Sql(QStringLiteral("insert into NFE_MASTER (CODIGO, NUMERO, FKEMPRESA, CHAVE, ID_CLIENTE, ID_TRANSPORTADOR, PESOB, TOTAL, SITUACAO) "
                           "values (778, 778, 1, '%1', 901, 0, 250, 800, '2')").arg(ChaveNFeEmitida()));
    };
    // One dialog of the payment: waits for its guide line, types the answer over what is there and confirms.
    const auto responder = [&](const QString& guia, const QString& texto, const QString& botao) {
        jornada->Esperar(guia, [&] { return jornada->Texto("linhaGuia") == guia; });
        jornada->Tecla("ctrl+a");
        jornada->Digitar(texto);
        jornada->ClicarBotao(botao);
    };
    const auto escolher = [&](const QString& pergunta, const QString& botao) {
        jornada->Esperar(pergunta, [&] { return jornada->Texto("mensagem") == pergunta; });
        jornada->ClicarBotao(botao);
    };
    const auto pagamento = [&](const QString& acao, bool alteracao) {
        jornada->Tecla("F9");
        jornada->Menu({acao});
        responder("Nome do responsável", "JOAO DA SILVA", "Continuar");
        responder("CPF ou CNPJ do responsável", "52998224725", "Continuar");
        responder(alteracao ? "Novo valor do contrato" : "Valor do contrato", alteracao ? "1600,00" : "1500,00", "Aplicar");
        escolher("Como este transporte é pago?", "À vista");
        if (!alteracao) escolher("O contratante é de alto desempenho?", "Não");
        responder("Componente do pagamento", "4", "Continuar");
        responder(alteracao ? "Novo valor do componente" : "Valor do componente", alteracao ? "1600,00" : "1500,00", "Aplicar");
        responder("Descrição do componente", "FRETE", "Confirmar");
        responder("Chave PIX do recebedor", "joao@exemplo.com.br", "Confirmar");
        jornada->Esperar("o evento registrado", [&] { return jornada->Texto("titulo") == "Pronto"; }, 60000);
        jornada->Foto(alteracao ? "alteracao-pagamento" : "pagamento");
        jornada->ClicarBotao("Entendi");
    };
    const auto manifesto = [&] {
        jornada->Menu({"MnFiscal", "MnMDFe"});
        jornada->Widget("frmConsMDFe");
        jornada->Foto("console-mdfe");
        jornada->Tecla("F2");
        ASSERT_TRUE(jornada->EsperarJanela("frmCadMDFe"));
        EXPECT_EQ(Valor("select NUMERO_MDFE || '|' || SERIE || '|' || SITUACAO from MDFE_MASTER"), "1|1|A");
        // F5: the NF-e 778 of this company by its number; the dialog closes on F2 and the editor takes back what the import wrote,
        // with the recipient's state and city as the end of the route.
        jornada->Tecla("F5");
        ASSERT_TRUE(jornada->EsperarJanela("frmImportarMDFe"));
        EXPECT_EQ(jornada->Texto("cbTipo"), "NFE");
        jornada->Preencher("edNumero", "778");
        jornada->Foto("importar-nfe");
        jornada->Tecla("F2");
        ASSERT_TRUE(jornada->EsperarJanela("frmCadMDFe"));
        jornada->Esperar("a NF-e importada", [&] { return Valor("select count(*) from MDFE_DETALHE") == "1"; });
        EXPECT_EQ(Valor("select d.NUMERO || '|' || d.VALOR || '|' || d.PESO || '|' || x.CNPJ from MDFE_DETALHE d join CTE_DESTINATARIO x on "
                        "x.CODIGO = d.FK_DESTINATARIO where d.CHAVE = '" + ChaveNFeEmitida() + "'"),
                  "778|800.00|250.000|34028316000103");
        EXPECT_EQ(Valor("select count(*) from CTE_DESTINATARIO"), "1");
        EXPECT_EQ(Valor("select TIPO_MDFE || '|' || QTD_CTE from MDFE_MASTER"), "NFE|1");
        EXPECT_EQ(jornada->Texto("cbUFFim") + "|" + jornada->Texto("cbDestino"), "PA|ANANINDEUA (1500800)");
        jornada->Escolher("cbTransportador", "BOA VISTA TRANSPORTES (" + Valor("select CODIGO from TRANSPORTADORA") + ")");
        jornada->Escolher("cbMotorista", "JOAO DA SILVA (" + Valor("select CODIGO from TRANSPORTADORA_MOTORISTA") + ")");
        jornada->Escolher("cbPlaca", "QPA1B23");
        jornada->Escolher("cbTipo", "TAC");
        jornada->Escolher("cbUFInicio", "PA");
        jornada->Escolher("cbOrigem", "BELEM (1501402)");
        jornada->Escolher("cbUFFim", "PA");
        jornada->Escolher("cbDestino", "ANANINDEUA (1500800)");
        jornada->Preencher("edProduto", "BOBINAS DE PAPEL");
        jornada->Escolher("cbDestinatario", "ATACADO ANANINDEUA (" + Valor("select CODIGO from CTE_DESTINATARIO") + ")");
        jornada->Preencher("edChave", ChaveNFeDaJornada());
        jornada->Preencher("edValor", "1200,50");
        jornada->Preencher("edPeso", "350");
        jornada->Tecla("Return");
        jornada->Esperar("o documento na grade", [&] { return Valor("select count(*) from MDFE_DETALHE") == "2"; });
        jornada->Foto("editor-preenchido");
        // F10: who answers for the insurance, the insurer and one endorsement (the manifest of a carrier's CT-e carries them).
        jornada->Tecla("F10");
        ASSERT_TRUE(jornada->EsperarJanela("frmSeguradorasMDFe"));
        jornada->Escolher("cbResponsavel", "Emitente");
        jornada->Preencher("edCnpj", "11222333000181");
        jornada->Preencher("edNome", "SEGURADORA NORTE");
        jornada->Preencher("edApolice", "APO778899");
        jornada->Tecla("Return");
        jornada->Esperar("a seguradora gravada", [&] { return Valor("select count(*) from MDFE_SEGURADORA") == "1"; });
        jornada->Preencher("edAverbacao", "AVB20261228001");
        jornada->Tecla("Return");
        jornada->Esperar("a averbação gravada", [&] { return Valor("select count(*) from MDFE_AVERBACAO") == "1"; });
        EXPECT_EQ(Valor("select s.RESPONSAVEL || '|' || s.CNPJ || '|' || s.NOME || '|' || s.APOLICE || '|' || a.AVERBACAO from MDFE_SEGURADORA s "
                        "join MDFE_AVERBACAO a on a.FK_MDFE_SEGURADORA = s.CODIGO"),
                  "Emitente|11222333000181|SEGURADORA NORTE|APO778899|AVB20261228001");
        jornada->Foto("seguradora");
        jornada->Tecla("Escape");
        ASSERT_TRUE(jornada->EsperarJanela("frmCadMDFe"));
        // F9: the TAC carrier's payment of the operation, with its component and where it is paid.
        jornada->Tecla("F9");
        ASSERT_TRUE(jornada->EsperarJanela("frmComplementosMDFe"));
        jornada->Clicar("barraAbas");
        for (int i = 0; i < 4; ++i) jornada->Tecla("Right");   // the last tab, "Pagamento"
        jornada->Preencher("edPagNome", "JOAO DA SILVA");
        jornada->Preencher("edPagDocumento", "52998224725");
        jornada->Preencher("edPagValor", "1500,00");
        jornada->Preencher("edCompValor", "1500,00");
        jornada->Preencher("edCompDescricao", "FRETE");
        jornada->Clicar("btPagamento");
        jornada->Esperar("o pagamento gravado", [&] { return Valor("select count(*) from MDFE_PAGTO_COMP") == "1"; });
        jornada->Clicar("barraAbasPagamento");
        jornada->Tecla("Right");   // "Dados Bancários"
        jornada->Preencher("edPix", "joao@exemplo.com.br");
        jornada->Clicar("btBanco");
        jornada->Esperar("o PIX gravado", [&] { return Valor("select PIX from MDFE_PAGTO_BANCO") == "joao@exemplo.com.br"; });
        jornada->Foto("complementos");
        jornada->Tecla("Escape");
        ASSERT_TRUE(jornada->EsperarJanela("frmCadMDFe"));
        jornada->Tecla("F2");
        jornada->Esperar("o manifesto gravado", [&] { return !jornada->JanelaDaVez().contains("frmCadMDFe"); });
        jornada->Foto("gravado");
        jornada->Tecla("Return");
        ASSERT_TRUE(jornada->EsperarJanela("frmCadMDFe"));
        jornada->Tecla("F3");
        jornada->Esperar("o manifesto autorizado", [&] { return Valor("select SITUACAO from MDFE_MASTER") == "T"; }, 60000);
        jornada->Foto("transmitido");
        jornada->Tecla("Return");
        ASSERT_TRUE(jornada->EsperarJanela("frmCadMDFe"));
        jornada->Tecla("F4");
        const QString chave = Valor("select CHAVE from MDFE_MASTER");
        jornada->Esperar("o DAMDFE gravado", [&] { return QFileInfo::exists(NaPasta("MDFe/" + chave + "-mdfe.pdf")); });
        jornada->Tecla("Return");
        ASSERT_TRUE(jornada->EsperarJanela("frmCadMDFe"));
        jornada->Tecla("F12");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
        // The authorised manifest in "Transmitido": its payment, then the change of it, from the menu over F9.
        jornada->Clicar("abas");
        for (int i = 0; i < 5; ++i) jornada->Tecla("Left");
        jornada->Esperar("a aba Transmitido", [&] { return jornada->Texto("edChaveAtual") == chave; });
        pagamento("acPagtoOperacao", false);
        jornada->Esperar("o pagamento registrado", [&] { return Valor("select list(TIPO_EVENTO || '|' || CSTAT) from MDFE_EVENTOS") == "110116|135"; });
        pagamento("acAlteracaoPagto", true);
        jornada->Esperar("a alteração registrada", [&] {
            return Valor("select list(TIPO_EVENTO || '|' || N_SEQ_EVENTO || '|' || CSTAT, ',') from (select * from MDFE_EVENTOS order by CODIGO)") ==
                   "110116|1|135,110117|2|135";
        });
        jornada->Tecla("F7");
        ASSERT_TRUE(jornada->EsperarJanela("frmEncerrar"));
        jornada->Tecla("F2");
        jornada->Esperar("a lista da Sefaz", [&] { return Valor("select count(*) from MDFE_ENCERRAR") == "1"; });
        jornada->Foto("nao-encerrados");
        jornada->Tecla("F3");
        jornada->Esperar("o manifesto encerrado", [&] { return Valor("select SITUACAO from MDFE_MASTER") == "E"; }, 60000);
        jornada->Esperar("o aviso do encerramento", [&] { return !jornada->JanelaDaVez().contains("frmEncerrar"); });
        jornada->Foto("encerrado");
        jornada->Tecla("Return");
        ASSERT_TRUE(jornada->EsperarJanela("frmEncerrar"));
        jornada->Clicar("btSairEncerrar");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
        EXPECT_EQ(Valor("select count(*) || '|' || max(TIPO_EVENTO) || '|' || max(CSTAT) from MDFE_EVENTOS where TIPO_EVENTO = 110112"),
                  "1|110112|135");
        EXPECT_EQ(Valor("select count(*) from MDFE_EVENTOS"), "3");
        EXPECT_TRUE(Valor("select XML from MDFE_MASTER").contains("<PIX>joao@exemplo.com.br</PIX>"));
        EXPECT_TRUE(Valor("select XML from MDFE_MASTER").contains("<chNFe>" + ChaveNFeDaJornada() + "</chNFe>"));
        EXPECT_TRUE(Valor("select XML from MDFE_MASTER").contains("<chNFe>" + ChaveNFeEmitida() + "</chNFe>"));
        EXPECT_EQ(jornada->Erros(), QStringList());
    };
    const std::vector<std::function<void()>> etapas = {[&] { PrimeiraExecucao(); }, [&] { Entrar(); }, [&] { Configurar(); }, cadastros,
                                                       manifesto};
    try {
        for (const auto& etapa : etapas) {
            etapa();
            if (HasFailure()) return;
        }
    } catch (const TJornada::TParada&) {
    }
}
}  // namespace
