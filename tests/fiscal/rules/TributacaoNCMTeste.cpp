// The tax rules by NCM over a real database: how the editor writes them, how
// the purchase side matches one for a product, the reduction helper and the
// CFOP register's checks.
#include "BancoFiscalDeTeste.h"
#include "fiscal/rules/CadastroCFOP.h"
#include "fiscal/rules/MontadorItemFiscal.h"
#include "fiscal/rules/RegrasFiscais.h"
#include "fiscal/rules/TributacaoNCM.h"
#include "platform/db/ErroBanco.h"
#include "support/Ambiente.h"

#include <gtest/gtest.h>

using namespace BancoFiscalDeTeste;

namespace {
QString Texto(const QString& sql) {
    TConsulta q(*g_con, sql);
    q.Abrir();
    return q.Vazia() ? QString() : q.Campo(0).ComoTexto().trimmed();
}

TRegraEmEdicao Regra(const QString& ncm, const QString& cfop = QStringLiteral("5102")) {
    TRegraEmEdicao r;
    r.NCM = ncm;
    r.Origem = r.Destino = QStringLiteral("SP");
    r.CFOP = cfop;
    r.CSTICMS = QStringLiteral("00");
    r.CSOSN = QStringLiteral("102");
    r.CSTE = QStringLiteral("50");
    r.CSTS = QStringLiteral("01");
    return r;
}

TEmpresaFiscal Empresa(bool todas, int codigo = 1) {
    TEmpresaFiscal e;
    e.Codigo = codigo;
    e.UF = QStringLiteral("SP");
    e.UsarTribTodas = todas;
    return e;
}
}  // namespace

class TributacaoNCM : public TesteComPasta {
protected:
    static void SetUpTestSuite() {
        Abrir();
        Sql(QStringLiteral("UPDATE OR INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, ATIVO) VALUES (5102, 'VENDA', 'S', 'I', 'S') "
                           "MATCHING (CODIGO)"));
        Sql(QStringLiteral("UPDATE OR INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, ATIVO) VALUES (5405, 'VENDA ST', 'S', 'I', 'S') "
                           "MATCHING (CODIGO)"));
        Sql(QStringLiteral("UPDATE OR INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, ATIVO) VALUES (1102, 'COMPRA', 'E', 'I', 'S') "
                           "MATCHING (CODIGO)"));
    }
    static void TearDownTestSuite() { Fechar(); }
    void SetUp() override {
        TesteComPasta::SetUp();
        Sql(QStringLiteral("DELETE FROM TB_TRIBNCM"));
    }
};

// The company a rule goes under, empty rates as 0, and a second save of the
// same five key values updating the rule while keeping its ISSQN.
TEST_F(TributacaoNCM, EmpresaDaRegraTaxasVaziasEAlteracao) {
    TRegraEmEdicao r = Regra("22021000");
    r.AliqICMS = QStringLiteral("18");
    ASSERT_TRUE(GravarRegraTribNCM(*g_con, Empresa(true, 3), r).Recusa.Vazia());
    EXPECT_EQ(Texto("SELECT EMPRESA || '|' || ALIQ_ICMS || '|' || ALIQ_PIS || '|' || GNI || '|' || ANP || '|' || VENDA_PDV "
                    "FROM TB_TRIBNCM"),
              "0|18.0000|0.0000|0.0000|0|N");
    Sql(QStringLiteral("UPDATE TB_TRIBNCM SET ISSQN = 5"));
    TRegraEmEdicao outra = Regra("22021000");
    outra.AliqICMS = QStringLiteral("12,5");
    const TResultadoGravacaoRegra res = GravarRegraTribNCM(*g_con, Empresa(true, 1), outra);
    EXPECT_TRUE(res.Alterada);
    EXPECT_EQ(Texto("SELECT COUNT(*) || '|' || MAX(ALIQ_ICMS) || '|' || MAX(ISSQN) FROM TB_TRIBNCM"), "1|12.5000|5.0000");
    // Not shared: each company has its own rule of the same key.
    ASSERT_TRUE(GravarRegraTribNCM(*g_con, Empresa(false, 2), outra).Recusa.Vazia());
    EXPECT_EQ(Texto("SELECT LIST(EMPRESA, ',') FROM (SELECT EMPRESA FROM TB_TRIBNCM ORDER BY EMPRESA)"), "0,2");
}

TEST_F(TributacaoNCM, RecusasNaOrdemDoEditor) {
    struct Caso {
        std::function<void(TRegraEmEdicao&)> mudar;
        QString mensagem, campo;
    };
    const QList<Caso> casos = {
        {[](TRegraEmEdicao& r) { r.NCM = " "; r.Origem.clear(); }, "Informe o NCM!", "ncm"},
        {[](TRegraEmEdicao& r) { r.Origem.clear(); r.CFOP.clear(); }, "Informe o Estado Origem!", "origem"},
        {[](TRegraEmEdicao& r) { r.CSTICMS.clear(); r.CSTS.clear(); }, "Informe o CST ICMS!", "csticms"},
        {[](TRegraEmEdicao& r) { r.CSTS.clear(); }, "Informe o CST PIS E CONFIS Saída!", "csts"},
        {[](TRegraEmEdicao& r) { r.TextoIPISemCodigo = true; }, "Informe o CST IPI!", "cstipi"},
        {[](TRegraEmEdicao& r) { r.Destino = "SAO"; }, "Informe a sigla do estado com 2 letras, como SP.", "destino"},
        {[](TRegraEmEdicao& r) { r.AliqPIS = "1,6,5"; }, "\"1,6,5\" não é um percentual válido. Use números com vírgula, como 12,50.", "aliqpis"},
        {[](TRegraEmEdicao& r) { r.AliqICMS = "-3"; }, "\"-3\" não é um percentual válido. Use números com vírgula, como 12,50.", "aliqicms"},
        {[](TRegraEmEdicao& r) { r.ReducaoBase = "150"; }, "\"150\" passa de 100 %: informe um percentual de 0 a 100.", "reducao"},
        {[](TRegraEmEdicao& r) { r.AliqICMS = "500"; }, "\"500\" passa de 100 %: informe um percentual de 0 a 100.", "aliqicms"},
        {[](TRegraEmEdicao& r) { r.GNI = "100,01"; }, "\"100,01\" passa de 100 %: informe um percentual de 0 a 100.", "gni"},
    };
    for (const Caso& c : casos) {
        TRegraEmEdicao r = Regra("22021000");
        c.mudar(r);
        const TRecusaRegra recusa = GravarRegraTribNCM(*g_con, Empresa(false), r).Recusa;
        EXPECT_EQ(recusa.Mensagem, c.mensagem);
        EXPECT_EQ(recusa.Campo, c.campo) << c.mensagem.toStdString();
    }
    EXPECT_EQ(Texto("SELECT COUNT(*) FROM TB_TRIBNCM"), "0");
    // A margin and the IPI may pass 100 (cigarettes carry an IPI of 300 %).
    TRegraEmEdicao r = Regra("22021000");
    r.MVA = "140";
    r.AliqIPI = "300";
    EXPECT_TRUE(GravarRegraTribNCM(*g_con, Empresa(false), r).Recusa.Vazia());
    EXPECT_EQ(Texto("SELECT MVA || '|' || ALIQ_IPI FROM TB_TRIBNCM"), "140.00|300.00");
}

// The one PDV rule per NCM and states: only for an output inside the
// company's state, and one over all companies.
TEST_F(TributacaoNCM, UmaSoRegraDeVendaNoPDV) {
    TRegraEmEdicao pdv = Regra("22021000");
    pdv.VendaPDV = true;
    ASSERT_TRUE(GravarRegraTribNCM(*g_con, Empresa(false, 1), pdv).Recusa.Vazia());
    EXPECT_TRUE(PodeSerVendaPDV(*g_con, Empresa(false, 1), "22021000", "SP", "SP", 5102));  // that very rule
    EXPECT_FALSE(PodeSerVendaPDV(*g_con, Empresa(false, 1), "22021000", "SP", "SP", 5405));
    EXPECT_FALSE(PodeSerVendaPDV(*g_con, Empresa(false, 2), "22021000", "SP", "SP", 5102));
    EXPECT_FALSE(PodeSerVendaPDV(*g_con, Empresa(false, 1), "19053100", "SP", "RJ", 5102));
    EXPECT_FALSE(PodeSerVendaPDV(*g_con, Empresa(false, 1), "19053100", "SP", "SP", 1102));
    EXPECT_TRUE(PodeSerVendaPDV(*g_con, Empresa(false, 1), "19053100", "SP", "SP", 5102));
    TRegraEmEdicao segunda = Regra("22021000", "5405");
    segunda.VendaPDV = true;
    EXPECT_FALSE(GravarRegraTribNCM(*g_con, Empresa(false, 1), segunda).Recusa.Vazia());
    // The database itself refuses a second marked rule, whatever wrote it.
    EXPECT_THROW(Sql(QStringLiteral("INSERT INTO TB_TRIBNCM (EMPRESA, NCM, ORIGEM, DESTINO, CFOP, ALIQ_ICMS, ICMS_DIFERIDO, "
                                    "REDUCAO_BASE, ALIQ_REDUZIDA, FCP, MVA, MVA_NORMAL, ALIQ_PIS, ALIQ_COF, ALIQ_IPI, GLP, GNN, GNI, "
                                    "ISSQN, VENDA_PDV) VALUES (2, '22021000', 'SP', 'SP', 5102, 0,0,0,0,0,0,0,0,0,0,0,0,0,0, 'S')")),
                 EBancoDeDados);
    EXPECT_EQ(Texto("SELECT COUNT(*) FROM TB_TRIBNCM WHERE VENDA_PDV = 'S'"), "1");
}

// The matching order: the company's own rule before a shared one, then an
// exact origin, then an exact destination, before empty ones.
TEST_F(TributacaoNCM, RegraParaProdutoPelaOrdem) {
    auto inserir = [](int empresa, const char* origem, const char* destino, int cfop) {
        Sql(QStringLiteral("INSERT INTO TB_TRIBNCM (EMPRESA, NCM, ORIGEM, DESTINO, CFOP, CSTICMS, ALIQ_ICMS, ICMS_DIFERIDO, "
                           "REDUCAO_BASE, ALIQ_REDUZIDA, FCP, MVA, MVA_NORMAL, ALIQ_PIS, ALIQ_COF, ALIQ_IPI, GLP, GNN, GNI, ISSQN) "
                           "VALUES (%1, '22021000', '%2', '%3', %4, '020', 17, 0, 29.41, 12, 2, 0, 0, 0, 1.65, 0, 0, 0, 0, 0)")
                .arg(empresa)
                .arg(QLatin1String(origem), QLatin1String(destino))
                .arg(cfop));
    };
    const TEmpresaFiscal sp = Empresa(false, 1);
    struct Passo {
        int empresa;
        const char *origem, *destino;
        int cfop;
        int esperado;
    };
    // Each rule added beats the ones before it.
    const Passo passos[] = {
        {0, "  ", "  ", 1001, 1001}, {0, "  ", "SP", 1002, 1002}, {0, "SP", "  ", 1003, 1003}, {0, "SP", "SP", 1004, 1004},
        {1, "  ", "  ", 1005, 1005}, {1, "  ", "SP", 1006, 1006}, {1, "SP", "  ", 1007, 1007}, {1, "SP", "SP", 1008, 1008},
        {2, "SP", "SP", 1009, 1008}, {1, "RJ", "SP", 1010, 1008},
    };
    EXPECT_FALSE(RegraParaProduto(*g_con, sp, "22021000", 0));
    for (const Passo& p : passos) {
        inserir(p.empresa, p.origem, p.destino, p.cfop);
        const auto t = RegraParaProduto(*g_con, sp, "22021000", 2);
        ASSERT_TRUE(t) << p.cfop;
        EXPECT_EQ(t->CFOP, p.esperado);
    }
    const auto t = RegraParaProduto(*g_con, sp, "22021000", 2);
    EXPECT_EQ(t->CSTICMS, "220");
    EXPECT_EQ(t->ReducaoBase.ParaTexto(), "29.41");
    EXPECT_EQ(t->AliqPIS, Decimal());  // not above 0: the product keeps its own
    EXPECT_FALSE(RegraParaProduto(*g_con, sp, "2202100", 0));
    EXPECT_FALSE(RegraParaProduto(*g_con, sp, "00000000", 0));
}

// The reduction that makes the full rate charge the reduced one, and an NF-e
// line of 100 built with it charging exactly the reduced rate.
TEST_F(TributacaoNCM, ReducaoDaBasePelaAliquotaReduzida) {
    const char* pares[][3] = {{"17", "12", "29,41"}, {"17", "7", "58,82"}, {"25", "12", "52,00"},
                              {"25", "7", "72,00"},  {"12", "7", "41,67"}, {"12", "12", ""},
                              {"17,00", "12", ""},   {"18", "12", ""}};
    for (const auto& p : pares) {
        EXPECT_EQ(ReducaoPelaAliquotaReduzida(p[0], p[1]), QString::fromLatin1(p[2])) << p[0] << "/" << p[1];
        if (*p[2]) EXPECT_EQ(AliquotaReduzidaPelaReducao(p[0], p[2]), QString::fromLatin1(p[1]));
    }
    EXPECT_EQ(AliquotaReduzidaPelaReducao("17", "70,58"), "");
    EXPECT_EQ(CompletarReducao("48"), "48,00");
    EXPECT_EQ(CompletarReducao("48,5"), "48,5");

    TItemFiscalEntrada e;
    LimparItemFiscalEntrada(e);
    e.Item = 1;
    e.Descricao = QStringLiteral("AGUA");
    e.NCM = QStringLiteral("22021000");
    e.CFOP = QStringLiteral("5102");
    e.Unidade = QStringLiteral("UN");
    e.Qtd = Dec("1");
    e.Preco = e.ValorItem = e.TotalItem = Dec("100");
    e.CST = QStringLiteral("020");
    e.CST_PIS = e.CST_COFINS = QStringLiteral("99");
    e.ReducaoBase = Decimal::Ler(ReducaoPelaAliquotaReduzida("17", "12")).value();
    e.AliqICMS = Dec("17");
    e.BaseICMS = BaseComReducao(e.ValorItem, e.ReducaoBase);
    e.ValorICMS = ValorPorAliquota(e.AliqICMS, e.BaseICMS);
    TContextoEmissao c;
    c.Modelo = TModeloItem::miNFe55;
    c.Conexao = g_con.get();
    c.CRT = 3;
    c.UFEmitente = c.UFDestino = c.UFClienteST = QStringLiteral("SP");
    c.AnoEmissao = 2026;
    TDet det;
    TItemFiscalSaida s;
    TTotaisItemFiscal t;
    LimparTotaisItemFiscal(t);
    MontarItemFiscal(det, e, c, s, t);
    ASSERT_TRUE(det.imposto.ICMS.vICMS);
    EXPECT_EQ(det.imposto.ICMS.vICMS->ParaTexto(), "12.00");
    EXPECT_EQ(det.imposto.ICMS.pRedBC->Arredondado(2).ParaTexto(), "29.41");
}

TEST_F(TributacaoNCM, CadastroDoCFOP) {
    // The register's checks on the shop's own codes only (not the national table).
    Sql(QStringLiteral("DELETE FROM CFOP WHERE CODIGO NOT IN (5102, 5405, 1102)"));
    struct Caso {
        QString codigo, nome, titulo, mensagem;
    };
    const QList<Caso> casos = {
        {"", "X", "Falta preencher", "Digite o código do CFOP."},
        {"510", "X", "Código inválido", "O CFOP tem 4 dígitos, como 5102 ou 1101."},
        {"51020", "X", "Código inválido", "O CFOP tem 4 dígitos, como 5102 ou 1101."},
        {"5102", "X", "Já existe", "O CFOP 5102 já está cadastrado. Use o F3 para alterá-lo."},
        {"5949", " ", "Falta preencher", "Digite o Descrição!"},
    };
    for (const Caso& c : casos) {
        TRegistroCFOP r;
        r.Codigo = c.codigo;
        r.Descricao = c.nome;
        const TRecusaCFOP recusa = GravarCFOP(*g_con, r);
        EXPECT_EQ(recusa.Titulo + " / " + recusa.Mensagem, c.titulo + " / " + c.mensagem);
    }
    TRegistroCFOP novo;
    novo.Codigo = "5949";
    novo.Descricao = "OUTRA SAIDA";
    ASSERT_TRUE(GravarCFOP(*g_con, novo).Vazia());
    EXPECT_EQ(Texto("SELECT TIPO || OPERACAO || MOV_ES || ATIVO || NAO_ONEROSA || IND_EXC_IBSCBS FROM CFOP WHERE CODIGO = 5949"),
              "SISSNN");
    // By description: the beginning only, or any part when the company searches by part.
    EXPECT_EQ(ListarCFOP(*g_con, false, false, "VENDA", TAbaCFOP::Todos, false)->Linhas(), 2);
    EXPECT_EQ(ListarCFOP(*g_con, false, false, "SAIDA", TAbaCFOP::Todos, false)->Linhas(), 0);
    EXPECT_EQ(ListarCFOP(*g_con, false, false, "SAIDA", TAbaCFOP::Todos, true)->Linhas(), 1);
    Sql(QStringLiteral("UPDATE CFOP SET ATIVO = 'N' WHERE CODIGO = 5949"));
    EXPECT_EQ(ListarCFOP(*g_con, true, false, "5949", TAbaCFOP::Ativos, false)->Linhas(), 0);
    EXPECT_EQ(ListarCFOP(*g_con, true, false, "5949", TAbaCFOP::Inativos, false)->Linhas(), 1);
    Sql(QStringLiteral("DELETE FROM CFOP WHERE CODIGO = 5949"));
}
