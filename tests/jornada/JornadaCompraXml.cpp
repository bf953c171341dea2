// Goods in from the supplier's NF-e through the real program, by keys and
// clicks: the note's file read from the purchase list, one item linked by its
// barcode and one registered in the product register, finalised, parcelled
// with the note's duplicata, the purchase closed; then that payable settled
// in the payables list; then a second note of that supplier typed by hand.
#include "jornada/JornadaCompraXml.h"

TEST_F(JornadaCompraXml, XmlDoFornecedorVinculaCadastraFinalizaEPaga) {
    const std::vector<std::function<void()>> etapas = {
        [&] { PrimeiraExecucao(); }, [&] { Entrar(); },           [&] { Configurar(); },  [&] { Reiniciar(); },
        [&] { ImportarIBPT(); },     [&] { Produtos(); },         [&] { LerONotaDoFornecedor(); },
        [&] { CadastrarOSegundo(); }, [&] { Finalizar(); },        [&] { PagarOTitulo(); },
        [&] { DigitarUmaCompra(); },
    };
    try {
        for (const auto& etapa : etapas) {
            etapa();
            if (HasFailure()) return;
        }
    } catch (const TJornada::TParada&) {
        return;
    }
    EXPECT_EQ(Valor("select SITUACAO || ':' || VL_RESTANTE from CPAGAR where FK_COMPRA is not null"), "T:0.00");
    EXPECT_EQ(jornada->Erros(), QStringList());
}

TEST_F(JornadaCompraXml, XmlDeItensNovosCadastradosDeUmaVez) {
    const std::vector<std::function<void()>> etapas = {
        [&] { PrimeiraExecucao(); }, [&] { Entrar(); },   [&] { Configurar(); },       [&] { Reiniciar(); },
        [&] { ImportarIBPT(); },     [&] { Produtos(); }, [&] { LerUmaNotaDeItensNovos(); }, [&] { CadastrarTodos(); },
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
