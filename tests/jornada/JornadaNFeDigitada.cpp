// An NF-e written by hand on a new database, through the real program: the
// shop has only its products and one customer (no CFOP typed by anyone),
// Fiscal > NF-e, F2 opens the editor, the national table's 5102 is chosen as
// the nature, two items are typed by barcode and F2 saves the note numbered 1.
#include "jornada/LojaDaJornada.h"

class JornadaNFeDigitada : public Jornada {
protected:
    void ClienteDaNota() {
        Sql("insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, MUNICIPIO, UF, "
            "CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) values (1, 901, 'JURÍDICA', '34.028.316/0001-03', 'ISENTO', "
            "'ATACADO ANANINDEUA LTDA', 'ATACADO', 'BR 316', '1200', 'CENTRO', 1500800, 'ANANINDEUA', 'PA', '67030000', CURRENT_DATE, "
            "'S', 'N', 'N', 'N', 'N', 'N', 'S')");
        // What the editor offers as natures comes from the database's own table.
        EXPECT_EQ(Valor("select DESCRICAO || '|' || ATIVO from CFOP where CODIGO = 5102"),
                  "Venda de mercadoria adquirida ou recebida de terceiros|S");
    }

    void Item(const QString& barras, const QString& qtd) {
        jornada->Preencher("edProduto", barras);
        jornada->Tecla("Return");
        jornada->Preencher("edQtd", qtd);
        jornada->Tecla("Return");
        jornada->Tecla("Return");   // the price proposed
    }

    void EscreverANFe() {
        jornada->Menu({"MnFiscal", "MnNFe"});
        jornada->Widget("btNovo");
        jornada->Foto("console-nfe");
        jornada->Tecla("F2");
        ASSERT_TRUE(jornada->EsperarJanela("frmCadNFe"));
        jornada->Widget("btGravar");   // the command bar shows at 1366x768
        jornada->Escolher("cbCliente", "ATACADO ANANINDEUA LTDA | 34.028.316/0001-03");
        jornada->Escolher("cbNatureza", "5102 - Venda de mercadoria adquirida ou recebida de terceiros");
        Item("7891000100103", "2");
        Item("7891000100110", "3");
        jornada->Foto("nfe-digitada");
        jornada->Tecla("F2");
        jornada->Esperar("a NF-e gravada", [&] {
            return Valor("select NUMERO || '|' || CFOP || '|' || ID_CLIENTE || '|' || TOTAL from NFE_MASTER") == "1|5102|901|19.70";
        });
        EXPECT_EQ(Valor("select list(ID_PRODUTO || ':' || cast(QTD as integer) || ':' || CFOP, ' ') from "
                        "(select * from NFE_DETALHE order by ITEM)"),
                  "1:2:5102 2:3:5102");
        // The number went from the counter to the note: nothing is left reserved or pending.
        EXPECT_EQ(Valor("select count(*) from NFE_NUMERO_RESERVADO"), "0");
    }
};

TEST_F(JornadaNFeDigitada, NFeEscritaAMaoEGravadaNumBancoNovo) {
    const std::vector<std::function<void()>> etapas = {
        [&] { PrimeiraExecucao(); }, [&] { Entrar(); },        [&] { Configurar(); },    [&] { Reiniciar(); },
        [&] { ImportarIBPT(); },     [&] { Produtos(); },      [&] { ClienteDaNota(); }, [&] { EscreverANFe(); },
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
