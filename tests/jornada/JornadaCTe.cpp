// A road CT-e through the real program, by keys and clicks: the carrier's
// CT-e settings and registers in place, Fiscal > CTe, F2 opens the editor on
// a new numbered CT-e, F5 imports one of the shop's own NF-e, the route, the
// vehicle, the sender and the taxes are chosen, F2 saves, F3 sends it to the
// simulated authority and F4 writes its DACTE; back on the console the CT-e
// is among the transmitted ones and F4 cancels it. With the authority down
// the CT-e is issued off-line, its DACTE with the contingency band, and sent
// with the same key from the console's "Contingência" tab once it is back.
// With the authority down and the state's contingency authoriser (SVC-SP,
// its own server here) switched on, the CT-e is authorised there with
// emission type 8 and its DACTE written. Every CT-e is kept under
// artefatos/fiscal.
#include "jornada/LojaDaJornada.h"

#include "platform/fiscal/ChaveAcesso.h"

namespace {
QString ChaveDaNota(int numero) {
    const QString semDv = QStringLiteral("1526121122233300018155001") + QString::number(numero).rightJustified(9, '0') +
                          QStringLiteral("100000001");
    return semDv + QString::number(ChaveAcesso::Digito(semDv));
}
}  // namespace

class JornadaCTe : public Jornada {
protected:
    // PA's CT-e contingency authoriser, on its own server under the same CA;
    // it serves homologation and the states SVC-SP serves, as the real one.
    void LigarSVCSP() {
        svcsp = std::make_unique<TSefazSimulada>(NotasDeTeste::PastaEsquemas());
        svcsp->DefinirPapel(TSefazSimulada::TPapel::SVCSP);
        svcsp->DefinirAmbiente(2);
        svcsp->DefinirUFs({"AC", "AL", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "PA", "PB", "PI", "RJ", "RN", "RO", "SC", "SE", "TO",
                           "MG", "PR", "RS"});
        jornada->Ambiente("QUINTAVERA_SEFAZ_HOMOLOGACAO_SVCSP", svcsp->Base());
    }
    void TearDown() override {
        Jornada::TearDown();
        svcsp.reset();
    }

    // The CT-e as stored, kept for outside checking.
    void GuardarCTe(const QString& nome) {
        const QString xml = Valor("select XML from CTE_MASTER");
        EXPECT_TRUE(xml.contains("<Signature")) << nome.toStdString();
        GravarTexto(NotasDeTeste::Artefato(nome), xml);
    }

    // What the carrier registered before: the CT-e series and folders, a
    // sender, a tractor, and an NF-e issued to a customer in Ananindeua.
    void CadastrosDaTransportadora() {
        Sql(QStringLiteral("update VENDAS_PARAMETROS set CTE_SERIE = '1', CTE_NUMERO = 1, CTE_RNTRC = '12345678', "
                           "TIPO_CONTRIBUINTE_CTE = 0, PATH_PDF_CTE = '%1' where EMPRESA = 1").arg(NaPasta("PDF_CTe")));
        QDir().mkpath(NaPasta("PDF_CTe"));
        Sql("update EMPRESA set CRT = 1 where CODIGO = 1");
        Sql("update or insert into CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, ATIVO) values (5353, "
            "'PRESTACAO DE SERVICO DE TRANSPORTE A ESTABELECIMENTO COMERCIAL', 'S', 'S', 'S') matching (CODIGO)");
        Sql("update or insert into CIDADE (CODIGO, DESCRICAO, CODUF, UF) values (1500800, 'ANANINDEUA', 15, 'PA') matching (CODIGO)");
        Sql("insert into CTE_REMETENTE (CODIGO, NOME, ENDERECO, NUMERO, BAIRRO, ID_CIDADE, CIDADE, CEP, UF, PESSOA, CNPJ, IE, "
            "FK_EMPRESA, ATIVO, CONTRIBUINTE) values (GEN_ID(GEN_CTE_REMETENTE_ID, 1), 'DISTRIBUIDORA NORTE SA', 'AV ALMIRANTE BARROSO', "
            "'500', 'MARCO', 1501402, 'BELEM', '66093000', 'PA', 'JURÍDICA', '11.444.777/0001-61', '150000006', 1, 1, 'S')");
        Sql("insert into VEICULOS_CAVALO (PLACA, DESCRICAO, UF, RENAVAM, RNTC, TIPO, CARROCERIA, ATIVO, TARA, PESO) values "
            "('QRS1T23', 'VOLVO FH', 'PA', '12345678901', '87654321', 3, 2, 'S', 8000, 30000)");
        Sql("insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, MUNICIPIO, UF, "
            "CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) values (1, 901, 'JURÍDICA', '34.028.316/0001-03', 'ISENTO', "
            "'ATACADO ANANINDEUA LTDA', 'ATACADO', 'BR 316', '1200', 'CENTRO', 1500800, 'ANANINDEUA', 'PA', '67030000', CURRENT_DATE, "
            "'S', 'N', 'N', 'N', 'N', 'N', 'S')");
        Sql(QStringLiteral("insert into NFE_MASTER (CODIGO, NUMERO, FKEMPRESA, CHAVE, ID_CLIENTE, ID_TRANSPORTADOR, PESOB, TOTAL, SITUACAO) "
                           "values (7001, 7001, 1, '%1', 901, 0, 1250.5, 18400, '2')").arg(ChaveDaNota(7001)));
        Sql("insert into NFE_DETALHE (CODIGO, FKNFE, ITEM, ID_PRODUTO, DESCRICAO, QTD, PRECO, TOTAL) values "
            "(70011, 7001, 1, 1, 'CIMENTO CP II 50KG', 400, 46, 18400)");
    }

    void EscreverOCTe() {
        jornada->Menu({"MnFiscal", "MnCTE"});
        jornada->Widget("btNovo");
        jornada->Foto("console-cte");
        jornada->Tecla("F2");
        ASSERT_TRUE(jornada->EsperarJanela("frmCadCTe"));
        EXPECT_EQ(jornada->Texto("lbNumero"), "1");
        jornada->Escolher("cbCfop", "5353 - PRESTACAO DE SERVICO DE TRANSPORTE A ESTABELECIMENTO COMERCIAL");
        jornada->Tecla("F5");
        ASSERT_TRUE(jornada->EsperarJanela("frmImportarCTe"));
        jornada->Preencher("edNumero", "7001");
        jornada->Foto("importar-nfe");
        jornada->Tecla("F2");
        ASSERT_TRUE(jornada->EsperarJanela("frmCadCTe"));
        jornada->Esperar("a NF-e no CT-e", [&] { return Valor("select count(*) from CTE_DETALHE") == "1"; });
        jornada->Escolher("cbPlaca", "QRS1T23 - VOLVO FH");
        jornada->Escolher("cbRemetente", "DISTRIBUIDORA NORTE SA");
        jornada->Tecla("alt+t");   // the taxes' tab
        jornada->Escolher("cbCst", "00");
        jornada->Preencher("edValorServico", "920,00");
        jornada->Preencher("edRecebido", "920,00");
        jornada->Preencher("edBase", "920,00");
        jornada->Preencher("edAliquota", "12");
        jornada->Foto("editor-cte");
        jornada->Tecla("F2");
        jornada->Esperar("o CT-e gravado", [&] { return Valor("select CST_ICMS || '|' || VALOR_ICMS || '|' || FK_VEICULO from CTE_MASTER") ==
                                                         "00|110.40|QRS1T23"; });
    }

    void TransmitirEImprimir() {
        jornada->Tecla("F3");
        jornada->Esperar("o CT-e autorizado", [&] { return jornada->Texto("titulo") == "CT-e autorizado"; }, 60000);
        jornada->Foto("cte-autorizado");
        jornada->ClicarBotao("Entendi");
        ASSERT_TRUE(jornada->EsperarJanela("frmCadCTe"));
        EXPECT_EQ(Valor("select SITUACAO || '|' || char_length(CHAVE) || '|' || iif(PROTOCOLO > '', 'P', '-') from CTE_MASTER"), "T|44|P");
        GuardarCTe("cte-jornada-normal.xml");
        jornada->Tecla("F4");
        jornada->Esperar("o DACTE gravado", [&] { return jornada->Texto("titulo") == "DACTE"; });
        jornada->ClicarBotao("Entendi");
        const QString chave = Valor("select CHAVE from CTE_MASTER");
        EXPECT_GT(QFileInfo(NaPasta("PDF_CTe/" + chave + "-cte.pdf")).size(), 1000);
        jornada->Tecla("F12");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
    }

    // The authoriser and the state's contingency authoriser both out: off-line.
    void EmitirOffline() {
        TSefazSimulada::TPasso fora;
        fora.cStat = 108;
        sefaz->Roteirizar(fora);
        sefaz->Roteirizar(fora);
        jornada->Tecla("F3");
        jornada->Esperar("a pergunta da forma de emissão", [&] { return jornada->Texto("titulo") == "Sefaz PA fora do ar"; }, 60000);
        jornada->Foto("sefaz-fora-do-ar");
        jornada->ClicarBotao("Off-line");
        jornada->Esperar("o motivo da contingência", [&] { return jornada->Texto("titulo") == QString::fromUtf8("Contingência off-line"); });
        jornada->ClicarBotao("Continuar");
        jornada->Esperar("o CT-e em contingência", [&] { return jornada->Texto("titulo") == QString::fromUtf8("CT-e em contingência"); }, 60000);
        jornada->Foto("cte-offline");
        jornada->ClicarBotao("Entendi");
        ASSERT_TRUE(jornada->EsperarJanela("frmCadCTe"));
        EXPECT_EQ(Valor("select SITUACAO || '|' || substring(CHAVE from 35 for 1) from CTE_MASTER"), "O|2");
        EXPECT_GT(QFileInfo(NaPasta("PDF_CTe/" + Valor("select CHAVE from CTE_MASTER") + "-cte.pdf")).size(), 1000);
        jornada->Tecla("F12");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
    }

    // Back: the console's "Contingência" tab, Alterar and Transmitir send the same key.
    void TransmitirQuandoVoltar() {
        const QString chave = Valor("select CHAVE from CTE_MASTER");
        jornada->Clicar("abas");
        for (int i = 0; i < 6; ++i) jornada->Tecla("Right");
        jornada->Esperar("o CT-e em contingência na lista", [&] { return jornada->Texto("lbTotal").contains("920,00"); });
        jornada->Foto("console-contingencia");
        jornada->Tecla("F3");
        ASSERT_TRUE(jornada->EsperarJanela("frmCadCTe"));
        jornada->Tecla("F3");
        jornada->Esperar("o CT-e autorizado", [&] { return jornada->Texto("titulo") == "CT-e autorizado"; }, 60000);
        jornada->Foto("offline-autorizado");
        jornada->ClicarBotao("Entendi");
        ASSERT_TRUE(jornada->EsperarJanela("frmCadCTe"));
        EXPECT_EQ(Valor("select SITUACAO || '|' || CHAVE from CTE_MASTER"), "T|" + chave);
        EXPECT_TRUE(sefaz->CTeAutorizados().contains(chave));
        GuardarCTe("cte-jornada-offline.xml");
        jornada->Tecla("F12");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
    }

    // The state's authoriser down, SVC-SP receiving: the operator takes
    // "SVC-SP", the CT-e is authorised there with emission type 8 in its
    // key, and F4 writes its DACTE on common paper.
    void EmitirNaSVCSP() {
        TSefazSimulada::TPasso fora;
        fora.cStat = 108;
        sefaz->Roteirizar(fora);
        jornada->Tecla("F3");
        jornada->Esperar("a pergunta da forma de emissão", [&] { return jornada->Texto("titulo") == "Sefaz PA fora do ar"; }, 60000);
        jornada->Foto("sefaz-fora-do-ar-svc");
        jornada->ClicarBotao("SVC-SP");
        jornada->Esperar("o CT-e autorizado na SVC-SP", [&] { return jornada->Texto("titulo") == "CT-e autorizado na SVC-SP"; }, 60000);
        jornada->Foto("cte-autorizado-svcsp");
        jornada->ClicarBotao("Entendi");
        ASSERT_TRUE(jornada->EsperarJanela("frmCadCTe"));
        const QString chave = Valor("select CHAVE from CTE_MASTER");
        EXPECT_EQ(Valor("select SITUACAO || '|' || substring(CHAVE from 35 for 1) || '|' || iif(PROTOCOLO > '', 'P', '-') || '|' || "
                        "iif(DH_CONTINGENCIA is null, '-', 'D') from CTE_MASTER"),
                  "T|8|P|D");
        EXPECT_TRUE(svcsp->CTeAutorizados().contains(chave)) << svcsp->UltimoErro().toStdString();
        EXPECT_TRUE(sefaz->CTeAutorizados().isEmpty());
        GuardarCTe("cte-jornada-svcsp.xml");
        jornada->Tecla("F4");
        jornada->Esperar("o DACTE gravado", [&] { return jornada->Texto("titulo") == "DACTE"; });
        jornada->ClicarBotao("Entendi");
        EXPECT_GT(QFileInfo(NaPasta("PDF_CTe/" + chave + "-cte.pdf")).size(), 1000);
        jornada->Tecla("F12");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
    }

    void Cancelar() {
        // Back to the "Transmitido" tab, the first one.
        jornada->Clicar("abas");
        for (int i = 0; i < 6; ++i) jornada->Tecla("Left");
        jornada->Esperar("o CT-e transmitido na lista", [&] { return jornada->Texto("lbTotal").contains("920,00"); });
        jornada->Foto("console-transmitido");
        jornada->Tecla("F4");
        jornada->ClicarBotao("Sim");
        jornada->Esperar("a justificativa", [&] { return jornada->Texto("titulo").startsWith("Cancelar CT-e"); });
        jornada->Digitar("Frete desfeito pelo cliente hoje");
        jornada->ClicarBotao("Enviar cancelamento");
        jornada->Esperar("o cancelamento", [&] { return jornada->Texto("titulo") == "Pronto"; }, 60000);
        jornada->Foto("cte-cancelado");
        jornada->ClicarBotao("Entendi");
        EXPECT_EQ(Valor("select SITUACAO from CTE_MASTER"), "C");
    }

    std::unique_ptr<TSefazSimulada> svcsp;
};

TEST_F(JornadaCTe, CTeRodoviarioEscritoTransmitidoImpressoECancelado) {
    const std::vector<std::function<void()>> etapas = {
        [&] { PrimeiraExecucao(); }, [&] { Entrar(); },          [&] { Configurar(); },         [&] { CadastrosDaTransportadora(); },
        [&] { EscreverOCTe(); },     [&] { TransmitirEImprimir(); }, [&] { Cancelar(); },
    };
    try {
        for (const auto& etapa : etapas) {
            etapa();
            if (HasFailure()) return;
        }
    } catch (const TJornada::TParada&) {
        return;
    }
    EXPECT_TRUE(sefaz->CTeCancelados().contains(Valor("select CHAVE from CTE_MASTER")));
    EXPECT_EQ(jornada->Erros(), QStringList());
}

TEST_F(JornadaCTe, CTeOfflineComASefazForaDoArETransmitidoNaVolta) {
    const std::vector<std::function<void()>> etapas = {
        [&] { PrimeiraExecucao(); }, [&] { Entrar(); },         [&] { Configurar(); },
        [&] { CadastrosDaTransportadora(); }, [&] { EscreverOCTe(); }, [&] { EmitirOffline(); },
        [&] { TransmitirQuandoVoltar(); },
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

TEST_F(JornadaCTe, CTeNaSVCSPComASefazForaDoAr) {
    LigarSVCSP();
    const std::vector<std::function<void()>> etapas = {
        [&] { PrimeiraExecucao(); }, [&] { Entrar(); },         [&] { Configurar(); },
        [&] { CadastrosDaTransportadora(); }, [&] { EscreverOCTe(); }, [&] { EmitirNaSVCSP(); },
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
