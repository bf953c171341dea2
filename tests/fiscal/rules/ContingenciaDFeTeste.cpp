// The contingency rules the NF-e, CT-e and MDF-e share, the state each note
// keeps in its row (written in a transaction of its own), the authoriser's
// status under a failing query, and the comparison of two XMLs of one note.
#include "fiscal/rules/BancoFiscalDeTeste.h"
#include "fiscal/rules/ContingenciaNFe.h"
#include "platform/db/Transacao.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/fiscal/ClienteSefaz.h"
#include "platform/fiscal/Danfe.h"
#include "platform/fiscal/NotasDeTeste.h"
#include "platform/fiscal/XmlNFe.h"

#include <gtest/gtest.h>

using namespace BancoFiscalDeTeste;

namespace {
// Builds a 44-character access key: 35 digits, the 8-digit code and a closing 0. That last digit
// stays 0 whatever tipo is, so it is not a computed check digit, and these keys suit code that
// reads the emission type without verifying the key.
QString Chave(char tipo) {
    QString c = QStringLiteral("35261211222333000181550010000000071") + QStringLiteral("12345678") + QStringLiteral("0");
    // Index 34 is the last character of the first literal, the emission type, so Chave('7')
    // differs from Chave('1') in that one position.
    c[34] = QLatin1Char(tipo);
    return c;
}
}  // namespace

TEST(RegrasContingenciaDFe, TipoDaChaveSVCDaUFENomes) {
    // A prefix before the digits, in either case and with a leading blank, must not shift the
    // position the type is read from.
    EXPECT_EQ(TipoEmissaoDaChave(QStringLiteral(" nfe") + Chave('7')), TFormaEmissao::teSVCRS);
    EXPECT_EQ(TipoEmissaoDaChave(Chave('4')), TFormaEmissao::teEPEC);
    EXPECT_EQ(TipoEmissaoDaChave(Chave('1')), TFormaEmissao::teNormal);
    // The type digit is still present at index 34 here, but a key of 43 digits is incomplete and
    // falls back to teNormal instead of yielding type 6.
    EXPECT_EQ(TipoEmissaoDaChave(Chave('6').left(43)), TFormaEmissao::teNormal);
    EXPECT_EQ(TipoEmissaoDaChave(QStringLiteral("CTE") + Chave('5')), TFormaEmissao::teFSDA);
    // The contingency service depends on the document as well as the state: SP gives SVCAN for the
    // NF-e, SVCRS for the CT-e and none for the MDF-e. An empty or unknown state yields teNormal,
    // and blanks and lower case are tolerated.
    const struct {
        TDocumentoFiscal doc;
        const char* uf;
        TFormaEmissao svc;
    } casos[] = {{TDocumentoFiscal::dfNFe, " pe ", TFormaEmissao::teSVCRS}, {TDocumentoFiscal::dfNFe, "SP", TFormaEmissao::teSVCAN},
                 {TDocumentoFiscal::dfCTe, "SP", TFormaEmissao::teSVCRS},   {TDocumentoFiscal::dfCTe, "PR", TFormaEmissao::teSVCSP},
                 {TDocumentoFiscal::dfMDFe, "SP", TFormaEmissao::teNormal}, {TDocumentoFiscal::dfNFe, "", TFormaEmissao::teNormal},
                 {TDocumentoFiscal::dfNFe, "XX", TFormaEmissao::teNormal}};
    for (const auto& c : casos) EXPECT_EQ(SVCDaUF(c.doc, QString::fromLatin1(c.uf)), c.svc) << c.uf;
    EXPECT_EQ(TipoEmissaoParaCodigo(TFormaEmissao::teEPEC), 4);
    // A value outside the enumeration maps to 0 instead of passing through as 12.
    EXPECT_EQ(TipoEmissaoParaCodigo(static_cast<TFormaEmissao>(12)), 0);
    EXPECT_EQ(NomeTipoEmissao(TDocumentoFiscal::dfNFe, TFormaEmissao::teContingencia), "FS-IA");
    EXPECT_EQ(NomeTipoEmissao(TDocumentoFiscal::dfCTe, TFormaEmissao::teContingencia), "Off-line");
    EXPECT_EQ(DescricaoTipoEmissao(TDocumentoFiscal::dfNFe, TFormaEmissao::teSVCSP), "SVC-SP (não existe mais)");
    EXPECT_EQ(DescricaoTipoEmissao(TDocumentoFiscal::dfCTe, TFormaEmissao::teSVCSP), "contingência SVC-SP");
    EXPECT_TRUE(EmissaoSemAutorizacaoPrevia(TDocumentoFiscal::dfNFe, TFormaEmissao::teEPEC));
    EXPECT_FALSE(EmissaoSemAutorizacaoPrevia(TDocumentoFiscal::dfNFe, TFormaEmissao::teSVCAN));
    EXPECT_FALSE(SVCValidaParaDocumento(TDocumentoFiscal::dfMDFe, TFormaEmissao::teSVCRS));
    EXPECT_EQ(TextoSefazIndisponivel(TDocumentoFiscal::dfCTe, " sp"), "Sefaz SP indisponível para a autorização do CT-e");
    EXPECT_EQ(TextoSefazIndisponivel(TDocumentoFiscal::dfNFe, ""), "Sefaz da UF indisponível para a autorização da NF-e");
    EXPECT_FALSE(UFAceitaEPEC(" pr "));
    EXPECT_FALSE(UFAceitaEPEC(""));
    EXPECT_TRUE(UFAceitaEPEC("SP"));
}

TEST(RegrasContingenciaDFe, JanelaOfflineEHorasRestantes) {
    // The first day counts: with the flag false the CT-e is refused on 15 November 2026 and
    // accepted on the 16th. With the flag true, 13 October already passes, while the NF-e is
    // refused in 2027 even with it.
    EXPECT_FALSE(ContingenciaOfflineAceita(TDocumentoFiscal::dfCTe, false, QDate(2026, 11, 15)));
    EXPECT_TRUE(ContingenciaOfflineAceita(TDocumentoFiscal::dfCTe, false, QDate(2026, 11, 16)));
    EXPECT_TRUE(ContingenciaOfflineAceita(TDocumentoFiscal::dfCTe, true, QDate(2026, 10, 13)));
    EXPECT_FALSE(ContingenciaOfflineAceita(TDocumentoFiscal::dfNFe, true, QDate(2027, 1, 1)));
    EXPECT_TRUE(ContingenciaOfflineAceita(TDocumentoFiscal::dfMDFe, false, QDate(2020, 1, 1)));
    const QDateTime inicio(QDate(2026, 12, 1), QTime(8, 0));
    // The current time comes first and the start second. The window is 168 hours, so 30 hours in
    // leaves 138, and 200 hours in gives 0, not -32.
    EXPECT_EQ(HorasRestantesContingencia(inicio.addSecs(30 * 3600), inicio), 138);
    EXPECT_EQ(HorasRestantesContingencia(inicio.addSecs(200 * 3600), inicio), 0);
    // Without a valid start there is nothing to count from; -1 keeps that case apart from an
    // expired window, which is 0.
    EXPECT_EQ(HorasRestantesContingencia(inicio, QDateTime()), -1);
}

TEST(RegrasContingenciaDFe, JustificativaNormalizadaEContada) {
    // Fifteen blanks would satisfy a raw length check, so the minimum has to be measured on the
    // normalized text, which is empty here.
    EXPECT_EQ(NormalizarJustificativa(QString(15, QLatin1Char(' '))), "");
    EXPECT_FALSE(JustificativaValida(QString(15, QLatin1Char(' '))));
    const QString quebrada = QStringLiteral("sefaz fora\r\n  do ar agora");
    EXPECT_EQ(NormalizarJustificativa(quebrada), "sefaz fora do ar agora");
    EXPECT_TRUE(JustificativaValida(quebrada));
    EXPECT_EQ(NormalizarJustificativa(QString(130, QLatin1Char('x'))).size(), 100);
    // Both sides of the 15-character minimum: 14 letters lack one and take the singular wording, 3
    // lack 12 and take the plural. Empty text gets its own message instead of a count.
    const struct {
        const char* texto;
        const char* mensagem;
        bool libera;
    } casos[] = {{"", "Informe o motivo, com no mínimo 15 caracteres.", false},
                 {"abcdefghijklmn", "Falta 1 caractere para a Sefaz aceitar.", false},
                 {"abc", "Faltam 12 caracteres para a Sefaz aceitar.", false},
                 {"abcdefghijklmnop", "Motivo com 16 caracteres - tamanho aceito pela Sefaz.", true}};
    for (const auto& c : casos) {
        TEstadoCampo e;
        ValidarMotivo(QString::fromUtf8(c.texto), e);
        EXPECT_EQ(e.Texto, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(e.Libera, c.libera);
    }
}

namespace {
// Stands in for the real component so that the switching of the emission form can be watched.
// vistaNaConsulta is filled by the test's own callback, not by the fake.
struct TComponenteFalso : IComponenteDFe {
    TFormaEmissao forma = TFormaEmissao::teNormal;
    TFormaEmissao vistaNaConsulta = TFormaEmissao::teNormal;
    TFormaEmissao FormaEmissao() const override { return forma; }
    void DefinirFormaEmissao(TFormaEmissao f) override { forma = f; }
    QString UFWebService() const override { return QStringLiteral("SP"); }
};
}  // namespace

TEST(RegrasContingenciaDFe, StatusSemRespostaDevolveAFormaDoComponente) {
    TComponenteFalso comp;
    TStatusAutorizador st;
    // The callback notes the form in force while the query runs, then throws. Seeing teSVCAN
    // inside and teNormal afterwards shows that the form is switched before the query and put back
    // even when an exception leaves it.
    ConsultarAutorizador(comp, TDocumentoFiscal::dfNFe, TFormaEmissao::teSVCAN, st, [&](int&, QString&) {
        comp.vistaNaConsulta = comp.forma;
        throw ErroComunicacaoSefaz(QStringLiteral("CONNECTION TIME OUT"), true);
    });
    EXPECT_EQ(comp.vistaNaConsulta, TFormaEmissao::teSVCAN);
    EXPECT_EQ(comp.forma, TFormaEmissao::teNormal);
    EXPECT_FALSE(st.Respondeu);
    EXPECT_EQ(st.Texto(), "sem resposta: CONNECTION TIME OUT");
    EXPECT_TRUE(st.Indisponivel());
    // A refusal of another kind is no outage; an answer 108 is.
    ConsultarAutorizador(comp, TDocumentoFiscal::dfNFe, TFormaEmissao::teNormal, st,
                         [](int&, QString&) { throw Excecao(QStringLiteral("certificado vencido")); });
    // st still held an outage from the previous call, so a false here also shows that each query
    // replaces the earlier result.
    EXPECT_FALSE(st.Indisponivel());
    ConsultarAutorizador(comp, TDocumentoFiscal::dfNFe, TFormaEmissao::teNormal, st, [](int& c, QString& m) {
        c = 108;
        m = QStringLiteral(" Servico Paralisado ");
    });
    EXPECT_TRUE(st.Respondeu);
    EXPECT_TRUE(st.Indisponivel());
    EXPECT_EQ(st.Texto(), "108 - Servico Paralisado");
}

// The database is opened once for the suite, so rows written by one test are still there for the
// next. SetUp therefore recreates note 501 and removes 502 before each test.
class EstadoContingencia : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Abrir(); }
    static void TearDownTestSuite() { Fechar(); }
    void SetUp() override {
        Sql("DELETE FROM NFE_MASTER WHERE CODIGO IN (501, 502)");
        Sql("INSERT INTO NFE_MASTER (CODIGO, NUMERO, SERIE, MODELO, FKEMPRESA, SITUACAO) VALUES (501, 7, '1', '55', 1, '1')");
    }
    // The argument is pasted into the SELECT, so it may be an expression such as CHAR_LENGTH(...)
    // as well as a column. NULL comes back as "<null>" to stay distinguishable from an empty text.
    static QString Campo(const char* col) {
        TConsulta q(*g_con, QStringLiteral("SELECT %1 FROM NFE_MASTER WHERE CODIGO = 501").arg(QLatin1String(col)));
        q.Abrir();
        return q.Campo(0).EhNulo() ? QStringLiteral("<null>") : q.Campo(0).ComoTexto();
    }
};

// The writers commit only their own statement: what the caller holds open
// stays the caller's to commit or roll back.
TEST_F(EstadoContingencia, GravarNaoConfirmaATransacaoDoChamador) {
    // A second connection holds the caller's transaction, so g_con can later check from outside
    // what was really committed.
    auto outra = g_banco->Conectar();
    TTransacao tr(*outra);
    tr.Iniciar();
    TConsulta(*outra, "INSERT INTO NFE_MASTER (CODIGO, SITUACAO) VALUES (502, '1')", &tr).Executar();
    const QDateTime inicio(QDate(2026, 12, 18), QTime(9, 30));
    // Written on the very connection where tr is still open. Had this call committed tr, the
    // rollback below could no longer remove row 502 and the count would be 1.
    EXPECT_TRUE(GravarInicioNFe(*outra, 501, QString(130, QLatin1Char('m')), inicio));
    tr.Rollback();
    TConsulta q(*g_con, "SELECT COUNT(*) FROM NFE_MASTER WHERE CODIGO = 502");
    q.Abrir();
    EXPECT_EQ(q.Campo(0).ComoInteiro(), 0);
    // The reason survives the rollback, which proves it was committed separately, and its 130
    // characters were cut to 100.
    EXPECT_EQ(Campo("CHAR_LENGTH(MOTIVO_CONTIGENCIA)"), "100");

    TEstadoContingenciaNFe e;
    TContingenciaNFe::LerEstadoNFe(*g_con, 501, e);
    EXPECT_TRUE(e.Lido);
    EXPECT_EQ(e.DhContingencia, inicio);
    EXPECT_FALSE(e.EnvioSemResposta.isValid());

    // The two marks follow each other: a refusal stores its code and clears the unanswered send,
    // since a refusal is an answer. Clearing the pending marks then empties the code too.
    EXPECT_TRUE(MarcarEnvioSemRespostaNFe(*g_con, 501));
    EXPECT_NE(Campo("ENVIO_SEM_RESPOSTA"), "<null>");
    EXPECT_TRUE(MarcarRecusaNFe(*g_con, 501, 468));
    EXPECT_EQ(Campo("CONT_RECUSA"), "468");
    EXPECT_EQ(Campo("ENVIO_SEM_RESPOSTA"), "<null>");
    EXPECT_TRUE(LimparPendenciasNFe(*g_con, 501));
    EXPECT_EQ(Campo("CONT_RECUSA"), "<null>");

    TResultadoEPEC epec;
    // This protocol has 21 digits; the expected value read back keeps the first 20 and loses the
    // final 7.
    epec.Protocolo = QStringLiteral("891260000000001234567");
    epec.Registro = inicio.addSecs(60);
    epec.XMLEvento = QStringLiteral("<retEvento/>");
    EXPECT_TRUE(TContingenciaNFe::GravarEPEC(*g_con, 501, epec));
    TContingenciaNFe::LerEstadoNFe(*g_con, 501, e);
    EXPECT_EQ(e.EpecProtocolo, "89126000000000123456");
    EXPECT_EQ(e.EpecRegistro, inicio.addSecs(60));
}

TEST_F(EstadoContingencia, DanfeDeEpecImprimeOProtocoloSoNaSituacao7) {
    TEstadoContingenciaNFe e;
    e.EpecProtocolo = QStringLiteral("891260000000001");
    e.EpecRegistro = QDateTime(QDate(2026, 12, 18), QTime(10, 0));
    TDadosImpressao danfe;
    danfe.nProt = QStringLiteral("antigo");
    // The blank in " 7" is ignored, and the old protocol is overwritten rather than kept.
    EXPECT_EQ(TContingenciaNFe::AjustarDANFEContingencia(danfe, Chave('4'), " 7", 0, 0, e), 1);
    EXPECT_EQ(danfe.nProt, "891260000000001");
    EXPECT_EQ(danfe.dhRecbto, e.EpecRegistro);
    // The same danfe now carries the EPEC protocol from the call above. In situation 2 it must be
    // emptied, although e still holds one.
    EXPECT_EQ(TContingenciaNFe::AjustarDANFEContingencia(danfe, Chave('4'), "2", 1, 2, e), 2);
    EXPECT_TRUE(danfe.nProt.isEmpty());
}

namespace {
// The code is fixed after mudar runs, and the key is filled again from an emptied Id, so two notes
// built here differ by what mudar changed and not by a leftover code or key.
QString Xml(const std::function<void(TNFe&)>& mudar) {
    TNFe n = NotasDeTeste::NFeCompleta(7);
    mudar(n);
    n.infNFe.ide.cNF = QStringLiteral("12345678");
    n.infNFe.Id.clear();
    ChaveAcesso::Preencher(n);
    return QString::fromUtf8(XmlNFe(n));
}
}  // namespace

TEST(CompararXMLs, SoDiferencasQueImportamAoImpresso) {
    const QString antes = Xml([](TNFe&) {});
    // Starts with rubbish because equal XMLs must empty the output, not merely leave it untouched.
    QString texto = QStringLiteral("lixo");
    TContingenciaNFe::CompararXMLs(antes, antes, texto);
    EXPECT_EQ(texto, "");
    // A change of 0.004 disappears once the total is rounded to two decimals, so it is not
    // reported; 0.01 below is.
    TContingenciaNFe::CompararXMLs(antes, Xml([](TNFe& n) { n.infNFe.total.ICMSTot.vNF += Decimal(4, 3); }), texto);
    EXPECT_EQ(texto, "");
    const Decimal vNF = NotasDeTeste::NFeCompleta(7).infNFe.total.ICMSTot.vNF;
    TContingenciaNFe::CompararXMLs(antes, Xml([](TNFe& n) { n.infNFe.total.ICMSTot.vNF += Decimal(1, 2); }), texto);
    // The expected text is computed from the sample note, so changing the sample's total does not
    // break the test. Amounts are shown with a decimal comma.
    EXPECT_EQ(texto, QStringLiteral("valor da nota: era %1, ficou %2")
                         .arg(vNF.Arredondado(2).ParaTexto().replace('.', ','),
                              (vNF + Decimal(1, 2)).Arredondado(2).ParaTexto().replace('.', ',')));
    // The copied item also costs 5 more, yet the text names the item count alone. The note's total
    // is left as it was, so no value line appears.
    TContingenciaNFe::CompararXMLs(antes, Xml([](TNFe& n) {
                                       n.infNFe.det.push_back(n.infNFe.det.front());
                                       n.infNFe.det.back().prod.vProd += Decimal(5, 0);
                                   }),
                                   texto);
    EXPECT_EQ(texto, QStringLiteral("quantidade de itens: era %1, ficou %2")
                         .arg(NotasDeTeste::NFeCompleta(7).infNFe.det.size())
                         .arg(NotasDeTeste::NFeCompleta(7).infNFe.det.size() + 1));
    // An empty XML must produce a message; an empty text would read as "no differences".
    TContingenciaNFe::CompararXMLs(antes, {}, texto);
    EXPECT_EQ(texto, "nao foi possivel ler os dois XML para comparar");
}
