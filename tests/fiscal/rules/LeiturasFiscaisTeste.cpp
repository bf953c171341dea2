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
// What the note's reads keep of a product: every field for a fuel one; for
// the others the fuel group's fields are not read.
TProdutoFiscalInfo DaNota(TProdutoFiscalInfo p) {
    if (!p.Combustivel) {
        const TProdutoFiscalInfo vazio;
        p.ANP = vazio.ANP;
        p.PBio = p.GLP = p.GNN = p.GNI = p.PesoLiq = p.AdRemICMSRet = p.FatorConvTributavel = p.PercDifMono = Decimal();
        p.Descricao = p.UnidadeTributavel = QString();
    }
    return p;
}
QString Texto(const TReformaInfo& r) {
    return QStringList{r.cClassTrib, r.CST, r.RedIBS.ParaTexto(), r.RedCBS.ParaTexto(), r.ExigeTribRegular ? "S" : "N"}
        .join('|');
}
// What a note of the model with those items reads together, with the reform on.
TLeiturasFiscais LidasDaNota(TModeloItem modelo, const std::vector<TItemFiscalEntrada>& itens) {
    TContextoEmissao c;
    c.Modelo = modelo;
    c.Conexao = g_con.get();
    c.AtivarReforma = true;
    TLeiturasFiscais leituras;
    leituras.Carregar(c, itens);
    return leituras;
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
    // Every product has the fuel group's columns set; one in three is fuel
    // (in both slices of the note below, the last one too).
    static void Cadastrar() {
        const QStringList classes{"200034", "", "200099", "220001", "550020"};
        for (int p = 1; p <= 13; ++p) {
            Produto(p, classes[p % classes.size()],
                    QStringLiteral("COD_BENEFICIO = 'SP%1', ORIGEM = '%2', PBIO = %3, MEDIDAS = '%4 ML', SERVICO = '%5'")
                        .arg(p, 6, 10, QChar('0'))
                        .arg(p % 3)
                        .arg(p * 1.5)
                        .arg(p * 100)
                        .arg(p % 4 ? 'N' : 'S'));
            Sql(QStringLiteral("UPDATE PRODUTO SET COMBUSTIVEL = '%2', ANP = '2102030%1', GLP = %1.25, GNN = %1.5, "
                               "GNI = %1.75, PESO_LIQ = %1.125, ADREMICMSRET = 1.%1, FATOR_CONV_TRIBUTAVEL = %1.5, "
                               "UNIDADE_TRIBUTAVEL = 'KG%1', PERC_DIF_MONO = %1, DESCRICAO = 'COMBUSTIVEL %1' "
                               "WHERE CODIGO = %1")
                    .arg(p)
                    .arg(p % 3 == 1 ? 'S' : 'N'));
        }
    }
};

TEST_F(LeiturasFiscais, JuntasComoCadaUmaSozinha) {
    // Notes of every size a statement takes (a short slice goes in a
    // statement of its own size, the values past it null): 12 products and
    // one that is not registered, some on several lines (two slices, the
    // second of 3 in a statement of 4); one fuel product alone; two fuel ones,
    // one of them on two lines; five, one not registered, in a statement of ten.
    const QList<QList<int>> notas{{3, 1, 999, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 13}, {1}, {4, 1, 4},
                                  {2, 999, 5, 6, 8}};
    for (const QList<int>& produtos : notas)
    for (const TModeloItem modelo : {TModeloItem::miNFCe65, TModeloItem::miNFe55}) {
        SCOPED_TRACE(QStringLiteral("%1 produtos, modelo %2").arg(produtos.size()).arg(int(modelo)).toStdString());
        std::vector<TItemFiscalEntrada> itens;
        for (int p : produtos) itens.emplace_back().IdProduto = p;
        QMap<int, QString> esperado;
        for (int p : produtos) {
            TReformaInfo r;
            ResolverReforma(*g_con, p, modelo, r);
            esperado[p] = Texto(DaNota(LerProdutoFiscal(*g_con, p))) + " / " + Texto(r);
        }
        TLeiturasFiscais leituras = LidasDaNota(modelo, itens);
        // Whatever the note did not read together would now be read changed.
        Sql("UPDATE PRODUTO SET COD_BENEFICIO = 'MUDOU', CCLASSTRIB = '220001', ANP = '1', GLP = 99");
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

// A note's classes read together give each product the class, CST,
// reductions and regular-taxation mark the routine resolving one product
// gives, through every source it tries in turn (the operation type, the
// operation type for the product, the product, the generic NCM/NBS rules in
// their order), past classes out of validity, of the other model, with null
// marks, missing from the official table, blank or padded.
class ClassesDaNota : public TesteComPasta {
protected:
    static void SetUpTestSuite() {
        Abrir();
        Classe("200034", "60", "1", "1");
        Classe("200099", "60", "1", "1", "CURRENT_DATE - 1");              // ended yesterday
        Classe("200050", "40", "1", "1", "NULL", "DINIVIG = CURRENT_DATE + 1");  // begins tomorrow
        Classe("550020", "0", "1", "0");                                    // NF-e only
        Classe("220001", "0", "1", "1", "NULL", "IND_GTRIB_REGULAR = 1");
        Classe("410999", "0", "NULL", "NULL");                              // no document marked
        Classe("999001", "10", "1", "1");                                   // a CST the component lacks
        Classe("200040", "30", "1", "1", "NULL", "PREDIBS = NULL");
        Classe("220002 ", "20", "1", "1");                                  // stored with a blank at its end
        Classe("", "5", "1", "1", "NULL", "IND_GTRIB_REGULAR = 1");         // an empty code
    }
    static void TearDownTestSuite() { Fechar(); }
    // The products (NCM, rule of the product and class) and the classes of
    // the operation types and rules; `operacao` is the note's operation type's class.
    static void Cadastrar(const QString& operacao, bool operacaoPorProduto) {
        Sql("DELETE FROM TOP_PRODUTO");
        Sql("DELETE FROM NCM_NBS_CCLASSTRIB");
        Sql("DELETE FROM TOP");
        if (!operacao.isNull()) Sql(QStringLiteral("INSERT INTO TOP (CODIGO, CCLASSTRIB) VALUES (1, '%1')").arg(operacao));
        Sql("INSERT INTO TOP (CODIGO, CCLASSTRIB) VALUES (2, '550020')");
        for (const auto& p : kProdutos)
            Produto(p.codigo, QString(),
                    QStringLiteral("CCLASSTRIB = %1, NCM_NBS = '%2', REGRA_RTC = %3")
                        .arg(p.classe ? QStringLiteral("'%1'").arg(p.classe) : QStringLiteral("NULL"), p.ncm,
                             p.regra ? QStringLiteral("'%1'").arg(p.regra) : QStringLiteral("NULL")));
        const char* operacaoProduto[][3] = {{"1", "2", "200034"}, {"1", "3", "200099"}, {"2", "1", "220001"},
                                            {"1", "7", "   "}};
        for (const auto& t : operacaoProduto)
            if (operacaoPorProduto || t[0] != QLatin1String("1"))
                Sql(QStringLiteral("INSERT INTO TOP_PRODUTO (CODIGO, ID_TOP, ID_PRODUTO, CCLASSTRIB) VALUES (%1%2, %1, %2, '%3')")
                        .arg(t[0], t[1], t[2]));
        // code, NCM/NBS, rule of the product, participant, class (NULL: none)
        const char* regras[][5] = {
            {"1", "22030000", nullptr, "0", "220001"},  {"11", "11111111", nullptr, "0", "200034"},
            {"10", "11111111", nullptr, "0", "550020"}, {"9", "11111111", nullptr, "0", "200050"},
            {"20", "44444444", nullptr, "0", ""},       {"19", "44444444", nullptr, "5", "200034"},
            {"21", "55555555", nullptr, "0", "200034"}, {"22", "55555555", "R1", "0", "220001"},
            {"23", "66666666", nullptr, "0", "200034"}, {"24", "77777777", nullptr, nullptr, "220001"},
            {"30", "88888888", nullptr, "0", nullptr},  {"31", "88888888", nullptr, "0", "200034"},
            {"32", "99999999", nullptr, "0", "200099"}, {"40", "12121212", nullptr, "0", "200034"},
            {"41", "12121212 ", "", "0", "220001"},     {"42", "12121212", "R2 ", "0", "550020"}};
        auto texto = [](const char* v) { return v ? QStringLiteral("'%1'").arg(v) : QStringLiteral("NULL"); };
        for (const auto& r : regras)
            Sql(QStringLiteral("INSERT INTO NCM_NBS_CCLASSTRIB (CODIGO, NCM_NBS, REGRA_RTC, ID_PARTICIPANTE, TIPO, "
                               "CCLASSTRIB) VALUES (%1, '%2', %3, %4, 'NCM', %5)")
                    .arg(r[0], r[1], texto(r[2]), r[3] ? r[3] : "NULL", texto(r[4])));
    }
    struct TCaso {
        int codigo;
        const char *classe, *ncm, *regra;
        const char *nfce, *nfe;  // the class resolved without an operation type's class
    };
    static constexpr TCaso kProdutos[] = {
        {1, "200034", "22030000", nullptr, "200034", "200034"},      // the product's own
        {2, nullptr, "33333333", nullptr, "200034", "200034"},       // the operation type's for the product
        {3, "200034", "33333333", nullptr, "200034", "200034"},      // that one ended: the product's
        {4, "200099", "11111111", nullptr, "200034", "550020"},      // rules in their order, by model
        {5, "550020", "22030000", nullptr, "220001", "550020"},      // the other model's: the NCM rule
        {6, " 200034 ", "33333333", nullptr, "200034", "200034"},    // blanks around the code
        {7, "410999", "33333333", nullptr, "000001", "000001"},      // no document marked: none
        {8, "999001", "33333333", nullptr, "999001", "999001"},      // CST outside the component's
        {9, "200040", "33333333", nullptr, "200040", "200040"},      // null reduction
        {10, "220002", "33333333", nullptr, "220002", "220002"},     // official code with a blank at its end
        {11, "   ", "44444444", nullptr, "000001", "000001"},        // blank class; the rule's empty code
        {12, nullptr, "55555555", "R1", "220001", "220001"},         // the product's rule must match
        {13, nullptr, "55555555", nullptr, "200034", "200034"},      // no rule of the product
        {14, nullptr, " 66666666", nullptr, "200034", "200034"},     // NCM with a blank in front
        {15, "XYZ1234567", "77777777", nullptr, "220001", "220001"}, // not official; null participant
        {16, nullptr, "88888888", nullptr, "200034", "200034"},      // a rule without a class
        {17, nullptr, "99999999", nullptr, "000001", "000001"},      // the only rule's class ended
        {18, "200050", "33333333", nullptr, "000001", "000001"},     // begins tomorrow
        {19, nullptr, "12121212", "", "220001", "220001"},           // an empty rule is not a missing one
        {20, nullptr, "12121212", " R2 ", "000001", "550020"},       // the rule compared without its blanks
    };
};

TEST_F(ClassesDaNota, AsMesmasDaRotinaPorProduto) {
    std::vector<TItemFiscalEntrada> itens;
    for (const auto& p : kProdutos) itens.emplace_back().IdProduto = p.codigo;
    // No class, one accepted, one ended, a blank one; with and without
    // classes of the note's operation type for its products.
    for (const QString& operacao : {QString(), QStringLiteral("220001"), QStringLiteral("200099"), QStringLiteral("  ")}) {
        for (const auto& [modelo, porProduto] : {std::pair(TModeloItem::miNFCe65, true), std::pair(TModeloItem::miNFe55, true),
                                                 std::pair(TModeloItem::miNFCe65, false)}) {
            SCOPED_TRACE(QStringLiteral("operacao '%1' modelo %2 por produto %3")
                             .arg(operacao)
                             .arg(int(modelo))
                             .arg(porProduto)
                             .toStdString());
            Cadastrar(operacao, porProduto);
            QMap<int, QString> esperado;
            for (const auto& p : kProdutos) {
                TReformaInfo r;
                ResolverReforma(*g_con, p.codigo, modelo, r);
                esperado[p.codigo] = Texto(r);
                if (operacao.isNull() && porProduto)
                    EXPECT_EQ(r.cClassTrib, modelo == TModeloItem::miNFe55 ? p.nfe : p.nfce) << "produto " << p.codigo;
                else if (operacao == "220001")
                    EXPECT_EQ(r.cClassTrib, "220001") << "produto " << p.codigo;
            }
            TLeiturasFiscais leituras = LidasDaNota(modelo, itens);
            // Were any product's class left to its own resolution, it would now be another.
            Sql("DELETE FROM TOP_PRODUTO");
            Sql("DELETE FROM NCM_NBS_CCLASSTRIB");
            Sql("UPDATE OR INSERT INTO TOP (CODIGO, CCLASSTRIB) VALUES (1, '200040') MATCHING (CODIGO)");
            for (const auto& p : kProdutos)
                EXPECT_EQ(Texto(leituras.Reforma(*g_con, p.codigo, modelo)), esperado[p.codigo]) << "produto " << p.codigo;
        }
    }
}
