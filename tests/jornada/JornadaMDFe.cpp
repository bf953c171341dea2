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
// The road CT-e 41 the company issued as a carrier, brought into a manifest of its own (a manifest carries one kind of document).
QString ChaveCTeEmitido() {
    const QString semDv = QStringLiteral("1526121144477700016157001000000041100000041");
    return semDv + QString::number(ChaveAcesso::Digito(semDv));
}

QString ChaveNFeEmitida() {
    const QString semDv = QStringLiteral("1526121144477700016155001000000778100000078");
    return semDv + QString::number(ChaveAcesso::Digito(semDv));
}

using TSql = std::function<void(const QString&)>;
using TValor = std::function<QString(const QString&)>;

// The MDF-e settings, the carrier with its driver, the tractor and the recipient both manifests carry to.
void CadastrosDoTransporte(const TSql& Sql, const QString& pastaMDFe) {
    Sql(QStringLiteral("update VENDAS_PARAMETROS set MDFE_SERIE = 1, MDFE_PATH_SCHEMA = '%1', MDFE_PATH_MDFE = '%2'")
            .arg(NotasDeTeste::PastaEsquemas(), pastaMDFe));
    Sql("insert into TRANSPORTADORA (CODIGO, EMPRESA, PESSOA, CNPJ, IE, NOME, UF, ATIVO) values (GEN_ID(GEN_TRANSPORTADORA_ID, 1), 1, "
        "'JURÍDICA', '11222333000181', '150000006', 'BOA VISTA TRANSPORTES', 'PA', 'S')");
    Sql("insert into TRANSPORTADORA_MOTORISTA (CODIGO, FK_TRANSPORTADORA, NOME, CNH, CPF) values (GEN_ID(GEN_TRANSPORTADORA_MOTORISTA_ID, "
        "1), (select max(CODIGO) from TRANSPORTADORA), 'JOAO DA SILVA', '12345678900', '52998224725')");
    Sql("insert into VEICULOS_CAVALO (PLACA, DESCRICAO, UF, RENAVAM, RNTC, TIPO, CARROCERIA, ATIVO, TARA, PESO) values ('QPA1B23', "
        "'VOLVO', 'PA', '12345678901', '87654321', 3, 2, 'S', 8000, 30000)");
    Sql("insert into CTE_DESTINATARIO (CODIGO, NOME, ID_CIDADE, CIDADE, UF, CNPJ, FK_EMPRESA, ATIVO) values "
        "(GEN_ID(GEN_CTE_DESTINATARIO_ID, 1), 'ATACADO ANANINDEUA', 1500800, 'ANANINDEUA', 'PA', '34028316000103', 1, 1)");
}

// The transport typed in the editor's header: the carrier, its driver, the tractor, Belém to Ananindeua and the product.
void TransporteDoCabecalho(TJornada& j, const TValor& Valor, const QString& tipo) {
    j.Escolher("cbTransportador", "BOA VISTA TRANSPORTES (" + Valor("select CODIGO from TRANSPORTADORA") + ")");
    j.Escolher("cbMotorista", "JOAO DA SILVA (" + Valor("select CODIGO from TRANSPORTADORA_MOTORISTA") + ")");
    j.Escolher("cbPlaca", "QPA1B23");
    j.Escolher("cbTipo", tipo);
    j.Escolher("cbUFInicio", "PA");
    j.Escolher("cbOrigem", "BELEM (1501402)");
    j.Escolher("cbUFFim", "PA");
    j.Escolher("cbDestino", "ANANINDEUA (1500800)");
    j.Preencher("edProduto", "BOBINAS DE PAPEL");
}

// F10: who answers for the insurance, the insurer and one endorsement, each typed in its grid (Insert opens the row,
// each cell left by Enter).
void Seguradora(TJornada& j, const TValor& Valor, const QString& apolice, const QString& averbacao) {
    j.Tecla("F10");
    ASSERT_TRUE(j.EsperarJanela("frmSeguradorasMDFe"));
    j.Clicar("gradeSeguradoras");
    j.Tecla("Insert");
    for (const QString& celula : {QStringLiteral("Emitente"), QStringLiteral("11222333000181"), QStringLiteral("SEGURADORA NORTE"), apolice}) {
        j.Digitar(celula);
        j.Tecla("Return");
    }
    j.Esperar("a seguradora gravada", [&] { return Valor("select count(*) || '|' || max(APOLICE) from MDFE_SEGURADORA") == "1|" + apolice; });
    j.Clicar("gradeAverbacoes");
    j.Tecla("Insert");
    j.Digitar(averbacao);
    j.Tecla("Return");
    j.Esperar("a averbação gravada", [&] { return Valor("select count(*) from MDFE_AVERBACAO") == "1"; });
    EXPECT_EQ(Valor("select s.RESPONSAVEL || '|' || s.CNPJ || '|' || s.NOME || '|' || s.APOLICE || '|' || a.AVERBACAO from MDFE_SEGURADORA s "
                    "join MDFE_AVERBACAO a on a.FK_MDFE_SEGURADORA = s.CODIGO"),
              "Emitente|11222333000181|SEGURADORA NORTE|" + apolice + "|" + averbacao);
    j.Foto("seguradora");
    j.Tecla("Escape");
    ASSERT_TRUE(j.EsperarJanela("frmCadMDFe"));
}

// F2 stores, F3 sends to the simulated authority, F4 writes the DAMDFE, F12 back to the main window.
void GravarTransmitirEImprimir(TJornada& j, const TValor& Valor, const std::function<QString(const QString&)>& naPasta) {
    j.Tecla("F2");
    j.Esperar("o manifesto gravado", [&] { return !j.JanelaDaVez().contains("frmCadMDFe"); });
    j.Foto("gravado");
    j.Tecla("Return");
    ASSERT_TRUE(j.EsperarJanela("frmCadMDFe"));
    j.Tecla("F3");
    j.Esperar("o manifesto autorizado", [&] { return Valor("select SITUACAO from MDFE_MASTER") == "T"; }, 60000);
    j.Foto("transmitido");
    j.Tecla("Return");
    ASSERT_TRUE(j.EsperarJanela("frmCadMDFe"));
    j.Tecla("F4");
    const QString chave = Valor("select CHAVE from MDFE_MASTER");
    j.Esperar("o DAMDFE gravado", [&] { return QFileInfo::exists(naPasta("MDFe/" + chave + "-mdfe.pdf")); });
    j.Tecla("Return");
    ASSERT_TRUE(j.EsperarJanela("frmCadMDFe"));
    j.Tecla("F12");
    ASSERT_TRUE(j.EsperarJanela("frmPrincipal"));
}

// From the console on "Transmitido": F7, the authority's list of manifests not closed, F3 closes it.
void EncerrarPeloConsole(TJornada& j, const TValor& Valor) {
    j.Tecla("F7");
    ASSERT_TRUE(j.EsperarJanela("frmEncerrar"));
    j.Tecla("F2");
    j.Esperar("a lista da Sefaz", [&] { return Valor("select count(*) from MDFE_ENCERRAR") == "1"; });
    j.Foto("nao-encerrados");
    j.Tecla("F3");
    j.Esperar("o manifesto encerrado", [&] { return Valor("select SITUACAO from MDFE_MASTER") == "E"; }, 60000);
    j.Esperar("o aviso do encerramento", [&] { return !j.JanelaDaVez().contains("frmEncerrar"); });
    j.Foto("encerrado");
    j.Tecla("Return");
    ASSERT_TRUE(j.EsperarJanela("frmEncerrar"));
    j.Clicar("btSairEncerrar");
    ASSERT_TRUE(j.EsperarJanela("frmPrincipal"));
    EXPECT_EQ(Valor("select count(*) || '|' || max(TIPO_EVENTO) || '|' || max(CSTAT) from MDFE_EVENTOS where TIPO_EVENTO = 110112"),
              "1|110112|135");
}

// The console on its "Transmitido" tab, the manifest's key below the list.
void AbaTransmitido(TJornada& j, const QString& chave) {
    j.Clicar("abas");
    for (int i = 0; i < 5; ++i) j.Tecla("Left");
    j.Esperar("a aba Transmitido", [&] { return j.Texto("edChaveAtual") == chave; });
}

TEST_F(Jornada, ManifestoDigitadoTransmitidoEEncerrado) {
    const auto cadastros = [&] {
        CadastrosDoTransporte([this](const QString& sql) { Sql(sql); }, NaPasta("MDFe"));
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
    const TValor valor = [this](const QString& sql) { return Valor(sql); };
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
        TransporteDoCabecalho(*jornada, valor, "TAC");
        // A second NF-e typed in the documents' grid: Insert opens the row, each cell left by Enter.
        jornada->Clicar("gradeDocumentos");
        jornada->Tecla("Insert");
        jornada->Digitar(ChaveNFeDaJornada());
        jornada->Tecla("Return");
        jornada->Esperar("a chave gravada", [&] { return Valor("select count(*) from MDFE_DETALHE") == "2"; });
        jornada->Digitar("ATACADO ANANINDEUA (" + Valor("select CODIGO from CTE_DESTINATARIO") + ")");
        jornada->Tecla("Return");
        jornada->Digitar("1200,50");
        jornada->Tecla("Return");
        jornada->Digitar("350");
        jornada->Tecla("Return");
        jornada->Esperar("o documento na grade", [&] {
            return Valor("select VALOR || '|' || PESO || '|' || FK_DESTINATARIO from MDFE_DETALHE where CHAVE = '" + ChaveNFeDaJornada() + "'") ==
                   "1200.50|350.000|" + Valor("select CODIGO from CTE_DESTINATARIO");
        });
        jornada->Foto("editor-preenchido");
        // The manifest of a carrier's CT-e carries insurers.
        Seguradora(*jornada, valor, "APO778899", "AVB20261228001");
        if (HasFailure()) return;
        // F9: the TAC carrier's payment of the operation, with its component and where it is paid.
        jornada->Tecla("F9");
        ASSERT_TRUE(jornada->EsperarJanela("frmComplementosMDFe"));
        jornada->Clicar("barraAbas");
        for (int i = 0; i < 4; ++i) jornada->Tecla("Right");   // the last tab, "Pagamento"
        // The payment typed in its row ("Pagamento" opens it) and stored when the row is left, with the whole contract
        // as its freight component.
        jornada->Clicar("btPagamento");
        for (const char* celula : {"JOAO DA SILVA", "52998224725", "1500,00"}) {
            jornada->Digitar(celula);
            jornada->Tecla("Return");
        }
        jornada->Clicar("barraAbasPagamento");
        jornada->Esperar("o pagamento gravado com seu componente", [&] {
            return Valor("select P.V_CONTRATO || '|' || C.TP_COMP || '|' || C.V_COMP from MDFE_PAGTO P join MDFE_PAGTO_COMP C on "
                         "C.FK_MDFE_PAGTO = P.CODIGO") == "1500.00|3|1500.00";
        });
        // Where it is paid: the PIX key, in the bank row stored when it is left.
        jornada->Clicar("barraAbasPagamento");
        jornada->Tecla("Right");   // "Dados Bancários"
        jornada->Clicar("btBanco");
        for (int i = 0; i < 3; ++i) jornada->Tecla("Return");   // bank, agency and IPEF left empty
        jornada->Digitar("joao@exemplo.com.br");
        jornada->Tecla("Return");
        jornada->Clicar("barraAbasPagamento");
        jornada->Esperar("o PIX gravado", [&] { return Valor("select PIX from MDFE_PAGTO_BANCO") == "joao@exemplo.com.br"; });
        jornada->Foto("pagamento");
        // The truck's road seal, typed in the "Lacres" grid: "Adicionar" opens the row, the kind left as it starts.
        jornada->Clicar("barraAbas");
        for (int i = 0; i < 4; ++i) jornada->Tecla("Right");
        for (int i = 0; i < 2; ++i) jornada->Tecla("Left");   // "Lacres"
        jornada->Clicar("btAdicionarLacre");
        jornada->Tecla("Return");
        jornada->Digitar("LAC12345");
        jornada->Tecla("Return");
        jornada->Esperar("o lacre gravado", [&] { return Valor("select TIPO || '|' || N_LACRE from MDFE_LACRES") == "0|LAC12345"; });
        jornada->Foto("complementos");
        jornada->Tecla("Escape");
        ASSERT_TRUE(jornada->EsperarJanela("frmCadMDFe"));
        GravarTransmitirEImprimir(*jornada, valor, [this](const QString& n) { return NaPasta(n); });
        if (HasFailure()) return;
        const QString chave = Valor("select CHAVE from MDFE_MASTER");
        // The authorised manifest in "Transmitido": its payment, then the change of it, from the menu over F9.
        AbaTransmitido(*jornada, chave);
        pagamento("acPagtoOperacao", false);
        jornada->Esperar("o pagamento registrado", [&] { return Valor("select list(TIPO_EVENTO || '|' || CSTAT) from MDFE_EVENTOS") == "110116|135"; });
        pagamento("acAlteracaoPagto", true);
        jornada->Esperar("a alteração registrada", [&] {
            return Valor("select list(TIPO_EVENTO || '|' || N_SEQ_EVENTO || '|' || CSTAT, ',') from (select * from MDFE_EVENTOS order by CODIGO)") ==
                   "110116|1|135,110117|2|135";
        });
        EncerrarPeloConsole(*jornada, valor);
        if (HasFailure()) return;
        EXPECT_EQ(Valor("select count(*) from MDFE_EVENTOS"), "3");
        EXPECT_TRUE(Valor("select XML from MDFE_MASTER").contains("<PIX>joao@exemplo.com.br</PIX>"));
        EXPECT_TRUE(Valor("select XML from MDFE_MASTER").contains("<lacRodo><nLacre>LAC12345</nLacre></lacRodo>"));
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
// The carrier's own road CT-e in a manifest of type CT-e: F5 brings it by its number, the header and the insurer typed,
// then saved, sent, its DAMDFE written and closed; the authorised manifest lists the CT-e's key with its count and insurer.
TEST_F(Jornada, ManifestoDoCTeImportadoTransmitidoEEncerrado) {
    const TValor valor = [this](const QString& sql) { return Valor(sql); };
    const auto cadastros = [&] {
        CadastrosDoTransporte([this](const QString& sql) { Sql(sql); }, NaPasta("MDFe"));
        // 1900 kg of cargo (unit 1), to the registered recipient, authorised earlier.
        Sql(QStringLiteral("insert into CTE_MASTER (CODIGO, FKEMPRESA, NUMERO, MODELO, SERIE, SITUACAO, CHAVE, FK_DESTINATARIO, VALOR_CARGA, "
                           "METRAGEM, QTD) values (41, 1, 41, 57, 1, 'T', '%1', (select max(CODIGO) from CTE_DESTINATARIO), 25000, '1', 1900)")
                .arg(ChaveCTeEmitido()));
    };
    const auto manifesto = [&] {
        jornada->Menu({"MnFiscal", "MnMDFe"});
        jornada->Widget("frmConsMDFe");
        jornada->Tecla("F2");
        ASSERT_TRUE(jornada->EsperarJanela("frmCadMDFe"));
        jornada->Tecla("F5");
        ASSERT_TRUE(jornada->EsperarJanela("frmImportarMDFe"));
        jornada->Escolher("cbTipo", "CTE");
        jornada->Preencher("edNumero", "41");
        jornada->Foto("importar-cte");
        jornada->Tecla("F2");
        ASSERT_TRUE(jornada->EsperarJanela("frmCadMDFe"));
        jornada->Esperar("o CT-e importado", [&] { return Valor("select count(*) from MDFE_DETALHE") == "1"; });
        EXPECT_EQ(Valor("select d.NUMERO || '|' || d.CHAVE || '|' || d.VALOR || '|' || d.PESO from MDFE_DETALHE d"),
                  "41|" + ChaveCTeEmitido() + "|25000.00|1900.000");
        EXPECT_EQ(Valor("select TIPO_MDFE || '|' || QTD_CTE || '|' || UF_FIM || '|' || ID_DESTINO from MDFE_MASTER"), "CTE|1|PA|1500800");
        EXPECT_EQ(jornada->Texto("cbTipoMDFe"), "CTE");
        // The company carries its own CT-e: no TAC payment to declare.
        TransporteDoCabecalho(*jornada, valor, "NENHUM");
        jornada->Foto("editor-cte");
        Seguradora(*jornada, valor, "APO4100", "AVB41");
        if (HasFailure()) return;
        GravarTransmitirEImprimir(*jornada, valor, [this](const QString& n) { return NaPasta(n); });
        if (HasFailure()) return;
        AbaTransmitido(*jornada, Valor("select CHAVE from MDFE_MASTER"));
        EncerrarPeloConsole(*jornada, valor);
        if (HasFailure()) return;
        const QString xml = Valor("select XML from MDFE_MASTER");
        EXPECT_TRUE(xml.contains("<chCTe>" + ChaveCTeEmitido() + "</chCTe>")) << xml.toStdString();
        EXPECT_FALSE(xml.contains("<chNFe>"));
        EXPECT_TRUE(xml.contains("<qCTe>1</qCTe>"));
        EXPECT_TRUE(xml.contains("<nAver>AVB41</nAver>"));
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
