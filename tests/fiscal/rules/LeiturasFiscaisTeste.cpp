#include "BancoFiscalDeTeste.h"
#include "fiscal/rules/LeiturasFiscais.h"
#include "fiscal/rules/RegrasFiscais.h"
#include "fiscal/rules/RegrasItemFiscal.h"
#include "support/Ambiente.h"

#include <gtest/gtest.h>

using namespace BancoFiscalDeTeste;

namespace {
QString Texto(const TProdutoFiscalInfo& p) {
    return QStringList{p.Achou ? "S" : "N", p.CodBeneficio, QString::number(p.Origem), QString::number(p.MotivoDesoneracao),
                       p.Combustivel ? "S" : "N", QString::number(p.ANP), p.PBio.ParaTexto(), p.GLP.ParaTexto(),
                       p.GNN.ParaTexto(), p.GNI.ParaTexto(), p.PesoLiq.ParaTexto(), p.Descricao, p.AdRemICMSRet.ParaTexto(),
                       p.CSTICMS, p.Servico ? "S" : "N", p.FatorConvTributavel.ParaTexto(), p.UnidadeTributavel,
                       p.PercDifMono.ParaTexto(), p.Medidas}
        .join('|');
}
QString Texto(const TReformaInfo& r) {
    return QStringList{r.cClassTrib, r.CST, r.RedIBS.ParaTexto(), r.RedCBS.ParaTexto(), r.ExigeTribRegular ? "S" : "N"}
        .join('|');
}
} // namespace

// A note's products read together, ten to a statement, give each product
// what its own read gives: found or not, its tax columns and its class for
// the document's model, whatever the slice it fell in.
class LeiturasFiscais : public TesteComPasta {
protected:
    static void SetUpTestSuite() {
        Abrir();
        Classe("200034", "60", "1", "1");
        Classe("200099", "60", "1", "1", "CURRENT_DATE - 1");  // out of validity
        Classe("220001", "0", "1", "1", "NULL", "IND_GTRIB_REGULAR = 1");
        Classe("550020", "0", "1", "0");  // NF-e only
        Cadastrar();
    }
    static void TearDownTestSuite() { Fechar(); }
    static void Cadastrar() {
        const QStringList classes{"200034", "", "200099", "220001", "550020"};
        for (int p = 1; p <= 13; ++p)
            Produto(p, classes[p % classes.size()],
                    QStringLiteral("COD_BENEFICIO = 'SP%1', ORIGEM = '%2', PBIO = %3, MEDIDAS = '%4 ML', SERVICO = '%5'")
                        .arg(p, 6, 10, QChar('0'))
                        .arg(p % 3)
                        .arg(p * 1.5)
                        .arg(p * 100)
                        .arg(p % 4 ? 'N' : 'S'));
    }
};

TEST_F(LeiturasFiscais, JuntasComoCadaUmaSozinha) {
    // 12 products and one that is not registered, some on several lines:
    // two slices, the second padded.
    const QList<int> produtos{3, 1, 999, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 13};
    std::vector<TItemFiscalEntrada> itens;
    for (int p : produtos) itens.emplace_back().IdProduto = p;
    for (const TModeloItem modelo : {TModeloItem::miNFCe65, TModeloItem::miNFe55}) {
        SCOPED_TRACE(int(modelo));
        QMap<int, QString> esperado;
        for (int p : produtos) {
            TReformaInfo r;
            ResolverReforma(*g_con, p, modelo, r);
            esperado[p] = Texto(LerProdutoFiscal(*g_con, p)) + " / " + Texto(r);
        }
        TContextoEmissao c;
        c.Modelo = modelo;
        c.Conexao = g_con.get();
        c.AtivarReforma = true;
        TLeiturasFiscais leituras;
        leituras.Carregar(c, itens);
        // Whatever the note did not read together would now be read changed.
        Sql("UPDATE PRODUTO SET COD_BENEFICIO = 'MUDOU', CCLASSTRIB = '220001'");
        for (int p : produtos)
            EXPECT_EQ(Texto(leituras.Produto(*g_con, p)) + " / " + Texto(leituras.Reforma(*g_con, p, modelo)), esperado[p])
                << "produto " << p;
        Cadastrar();
    }
}

// The settings' rates are read once per document, and again whenever the
// texts asked for are not the ones read.
TEST(LeiturasFiscaisDoDocumento, AliquotasDosTextosPedidos) {
    const struct {
        const char *ibs, *cbs;
    } casos[] = {{"0,2", "0,75"}, {"0,2", "0,75"}, {"", "0,75"}, {"", ""}, {"0,3", ""}, {"0,3", "0,88885"}};
    TLeiturasFiscais leituras;
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.ibs) + " / " + caso.cbs);
        Decimal ibs, cbs, ibsEsperado, cbsEsperado;
        LerAliquotasIBSCBS(caso.ibs, caso.cbs, ibsEsperado, cbsEsperado);
        leituras.Aliquotas(caso.ibs, caso.cbs, ibs, cbs);
        EXPECT_EQ(ibs.ParaTexto(), ibsEsperado.ParaTexto());
        EXPECT_EQ(cbs.ParaTexto(), cbsEsperado.ParaTexto());
    }
}

// A product the table does not hold still takes the operation's class, as
// its own resolution gives it, though the note's read finds no row for it.
TEST_F(LeiturasFiscais, ProdutoForaDoCadastroTomaAClasseDaOperacao) {
    Sql("UPDATE OR INSERT INTO TOP (CODIGO, CCLASSTRIB) VALUES (1, '220001') MATCHING (CODIGO)");
    std::vector<TItemFiscalEntrada> itens(2);
    itens[0].IdProduto = 1;
    itens[1].IdProduto = 999;
    TContextoEmissao c;
    c.Conexao = g_con.get();
    c.AtivarReforma = true;
    TLeiturasFiscais leituras;
    leituras.Carregar(c, itens);
    for (const int p : {1, 999}) {
        TReformaInfo r;
        ResolverReforma(*g_con, p, c.Modelo, r);
        EXPECT_EQ(r.cClassTrib, "220001");
        EXPECT_EQ(Texto(leituras.Reforma(*g_con, p, c.Modelo)), Texto(r)) << "produto " << p;
    }
    Sql("DELETE FROM TOP WHERE CODIGO = 1");
}

// A product the document already read keeps that row when the note's read
// later fetches it again for its class.
TEST_F(LeiturasFiscais, OQueODocumentoLeuFicaComoFoiLido) {
    TContextoEmissao c;
    c.Conexao = g_con.get();
    c.AtivarReforma = true;
    TLeiturasFiscais leituras;
    const QString lido = Texto(leituras.Produto(*g_con, 2));
    Sql("UPDATE PRODUTO SET COD_BENEFICIO = 'MUDOU' WHERE CODIGO = 2");
    std::vector<TItemFiscalEntrada> itens(1);
    itens[0].IdProduto = 2;
    leituras.Carregar(c, itens);
    EXPECT_EQ(Texto(leituras.Produto(*g_con, 2)), lido);
    Cadastrar();
}

// The ICMS rate of a pair of states is read once per document: each pair its
// own, and the next document reads the table afresh.
TEST_F(LeiturasFiscais, AliquotaDoICMSUmaVezPorParDeEstados) {
    Sql("UPDATE OR INSERT INTO TABELA_ICMS (ORIGEM, SP, RJ) VALUES ('SP', 18, 12) MATCHING (ORIGEM)");
    Sql("UPDATE OR INSERT INTO TABELA_ICMS (ORIGEM, SP, RJ) VALUES ('RJ', 12, 20) MATCHING (ORIGEM)");
    const struct {
        const char *origem, *destino, *aliquota;
    } casos[] = {{"SP", "SP", "18.00"}, {"SP", "SP", "18.00"}, {"RJ", "RJ", "20.00"}, {"SP", "RJ", "12.00"},
                 {"RJ", "SP", "12.00"}};
    TLeiturasFiscais leituras;
    for (const auto& caso : casos)
        EXPECT_EQ(leituras.AliquotaICMS(*g_con, caso.origem, caso.destino).ParaTexto(), caso.aliquota)
            << caso.origem << " > " << caso.destino;
    Sql("UPDATE TABELA_ICMS SET SP = 7 WHERE ORIGEM = 'SP'");
    EXPECT_EQ(leituras.AliquotaICMS(*g_con, "SP", "SP").ParaTexto(), "18.00");
    EXPECT_EQ(TLeiturasFiscais().AliquotaICMS(*g_con, "SP", "SP").ParaTexto(), "7.00");
}
