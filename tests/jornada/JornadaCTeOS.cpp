// A CT-e OS through the real program, by keys and clicks: the charter
// company's taker, bus and CT-e settings in place, Fiscal > CTe-OS, F2 opens
// the editor on a new numbered CT-e OS, the taker, carrier, CFOP, cities,
// service, values and TAF are typed and F5 saves; back on the console F4
// sends it to the simulated authority, F9 writes its DACTE OS and F6
// cancels it.
#include "jornada/LojaDaJornada.h"

class JornadaCTeOS : public Jornada {
protected:
    void CadastrosDoFretamento() {
        Sql(QStringLiteral("update VENDAS_PARAMETROS set CTE_SERIE = '1', CTE_NUMERO = 1, TIPO_CONTRIBUINTE_CTE = 0, PATH_PDF_CTE = '%1' "
                           "where EMPRESA = 1").arg(NaPasta("PDF_CTe")));
        QDir().mkpath(NaPasta("PDF_CTe"));
        Sql("update EMPRESA set CRT = 1 where CODIGO = 1");
        Sql("update or insert into CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, ATIVO) values (5357, "
            "'PRESTACAO DE SERVICO DE TRANSPORTE A NAO CONTRIBUINTE', 'S', 'S', 'S') matching (CODIGO)");
        Sql("insert into TOMADOR (CODIGO, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, MUNICIPIO, UF, CEP, FKEMPRESA, CNPJ, IE) "
            "values (1, 'COLEGIO EXCURSAO LTDA', 'COLEGIO', 'RUA DOS MUNDURUCUS', '300', 'BATISTA CAMPOS', 1501402, 'BELEM', 'PA', "
            "'66025660', 1, '34.028.316/0001-03', '')");
        Sql("insert into TRANSPORTADORA (CODIGO, EMPRESA, NOME, PLACA, UFPLACA, RENAVAM) values (1, 1, 'ONIBUS DO FRETAMENTO', "
            "'QRS1T23', 'PA', '12345678901')");
    }

    void EscreverOCTeOS() {
        jornada->Menu({"MnFiscal", "MnCTEOS"});
        jornada->Widget("btNovo");
        jornada->Foto("console-cteos");
        jornada->Tecla("F2");
        ASSERT_TRUE(jornada->EsperarJanela("frmCadCTeOS"));
        EXPECT_EQ(Valor("select NUMERO || '|' || SITUACAO from CTE_MASTER where MODELO = 67"), "1|1");
        jornada->Escolher("cbTomador", "COLEGIO EXCURSAO LTDA");
        jornada->Escolher("cbTransportadora", "ONIBUS DO FRETAMENTO");
        jornada->Escolher("cbCfop", "5357 - PRESTACAO DE SERVICO DE TRANSPORTE A NAO CONTRIBUINTE");
        jornada->Escolher("cbOrigem", "CASTANHAL - PA");
        jornada->Escolher("cbDestino", "BARCARENA - PA");
        jornada->Preencher("edDescricao", "FRETAMENTO EXCURSAO");
        jornada->Preencher("edQuantidade", "40");
        jornada->Clicar("abas");
        for (int i = 0; i < 3; ++i) jornada->Tecla("Left");
        jornada->Tecla("Right");   // "Totais"
        jornada->Preencher("edTotal", "850,00");
        jornada->Preencher("edRecebido", "850,00");
        jornada->Clicar("abas");
        for (int i = 0; i < 3; ++i) jornada->Tecla("Right");   // "Adicionais"
        jornada->Preencher("edTAF", "123456789012");
        jornada->Foto("editor-cteos");
        jornada->Tecla("F5");
        jornada->Esperar("o CT-e OS gravado", [&] {
            return Valor("select TOTAL || '|' || TAF || '|' || UFINI || '|' || MINICIPIOFIM from CTE_MASTER where MODELO = 67") ==
                   "850.00|123456789012|PA|BARCARENA";
        });
    }

    void TransmitirEImprimir() {
        jornada->Widget("btTransmitir");
        jornada->Tecla("F4");
        jornada->Esperar("o CT-e OS autorizado", [&] { return jornada->Texto("titulo") == "Pronto"; }, 60000);
        jornada->Foto("cteos-autorizado");
        jornada->ClicarBotao("Entendi");
        EXPECT_EQ(Valor("select SITUACAO || '|' || char_length(CHAVE) || '|' || iif(PROTOCOLO > '', 'P', '-') from CTE_MASTER "
                        "where MODELO = 67"),
                  "2|44|P");
        jornada->Tecla("F9");
        jornada->Esperar("o DACTE OS gravado", [&] { return jornada->Texto("titulo") == "DACTE"; });
        jornada->ClicarBotao("Entendi");
        const QString chave = Valor("select CHAVE from CTE_MASTER where MODELO = 67");
        EXPECT_GT(QFileInfo(NaPasta("PDF_CTe/" + chave + "-cte.pdf")).size(), 1000);
        EXPECT_TRUE(sefaz->CTeAutorizados().contains(chave));
    }

    void Cancelar() {
        jornada->Tecla("F6");
        jornada->Esperar("a justificativa", [&] { return jornada->Texto("titulo").startsWith("Cancelar CT-e"); });
        jornada->Digitar("Excursao desmarcada pelo colegio");
        jornada->ClicarBotao("Enviar cancelamento");
        jornada->Esperar("o cancelamento", [&] { return jornada->Texto("titulo") == QString::fromUtf8("Atenção"); }, 60000);
        jornada->Foto("cteos-cancelado");
        jornada->ClicarBotao("Entendi");
        EXPECT_EQ(Valor("select SITUACAO from CTE_MASTER where MODELO = 67"), "3");
    }
};

TEST_F(JornadaCTeOS, CTeOSEscritoTransmitidoImpressoECancelado) {
    const std::vector<std::function<void()>> etapas = {
        [&] { PrimeiraExecucao(); },     [&] { Entrar(); },          [&] { Configurar(); },
        [&] { CadastrosDoFretamento(); }, [&] { EscreverOCTeOS(); }, [&] { TransmitirEImprimir(); },
        [&] { Cancelar(); },
    };
    try {
        for (const auto& etapa : etapas) {
            etapa();
            if (HasFailure()) return;
        }
    } catch (const TJornada::TParada&) {
        return;
    }
    EXPECT_TRUE(sefaz->CTeCancelados().contains(Valor("select CHAVE from CTE_MASTER where MODELO = 67")));
    EXPECT_EQ(jornada->Erros(), QStringList());
}
