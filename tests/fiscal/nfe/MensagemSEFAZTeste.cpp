// Translation of the authority's codes and free error texts, and the outcome
// of each kind of answer of the simulated authority.
#include "fiscal/nfe/MensagemSEFAZ.h"
#include "fiscal/nfe/RejeicaoNFe.h"
#include "platform/fiscal/NFe.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/CertificadosDeTeste.h"
#include "platform/fiscal/ClienteSefaz.h"
#include "platform/fiscal/NotasDeTeste.h"
#include "platform/fiscal/XmlNFe.h"
#include "sim/sefaz/SefazSimulada.h"

#include <QTcpServer>
#include <gtest/gtest.h>

using S = TSeveridadeSEFAZ;

TEST(MensagemSEFAZ, TabelaDeCodigos) {
    struct Caso { int cStat; const char* titulo; S sev; bool retry; };
    // The rows cover the combinations that are easy to confuse: 120 is authorized and still an
    // alert, 108 and 656 are alerts that allow another try, 204 is an alert that does not. A code
    // without an entry, such as 9999, gets a title made from its number, and 0 stands for no
    // answer.
    const Caso casos[] = {
        {100, "Autorizado o uso da NFCe", S::svSucesso, false},
        {108, "Servico paralisado momentaneamente", S::svAlerta, true},
        {120, "Autorizado com alerta", S::svAlerta, false},
        {204, "Duplicidade de NFCe", S::svAlerta, false},
        {656, "Consumo indevido", S::svAlerta, true},
        {110, "Uso Denegado", S::svErro, false},
        {9999, "Rejeicao 9999", S::svErro, true},
        {0, "Sem retorno da SEFAZ", S::svErro, true},
    };
    for (const Caso& c : casos) {
        const TMensagemSEFAZ m = TraduzirCStat(c.cStat, "texto dado");
        EXPECT_EQ(m.Titulo, c.titulo) << c.cStat;
        EXPECT_EQ(m.Severidade, c.sev) << c.cStat;
        EXPECT_EQ(m.PermiteRetry, c.retry) << c.cStat;
    }
    // For 0 and for an unknown code the received text becomes the description unchanged.
    EXPECT_EQ(TraduzirCStat(0, "Connection time out").Descricao, "Connection time out");
    EXPECT_EQ(TraduzirCStat(9999, "xyz").Descricao, "xyz");
    EXPECT_TRUE(TraduzirCStat(120, "").AcaoSugerida.contains("NAO reemita"));
    // Here the program has its own description, so the authority's text is appended to it and not
    // used in its place.
    EXPECT_TRUE(TraduzirCStat(225, "abc (x/y)").Descricao.endsWith("Texto da SEFAZ: abc (x/y)"));
    EXPECT_EQ(TraduzirCStat(1007, "Rejeicao: aliquota").AcaoSugerida,
              "Confira as aliquotas de IBS e CBS na Central de Configuracoes (Tributacao e SPED > Reforma). Para 2026 a "
              "lei fixa 0,1% no IBS estadual, 0% no municipal e 0,9% na CBS.");
    // The title drops the "Rejeicao: " prefix. The accented spelling is tested further down with
    // code 1005.
    EXPECT_EQ(TraduzirCStat(778, "Rejeicao: Informado NCM inexistente").Titulo, "Informado NCM inexistente");
    // Codes the table names keep the system's title whatever text the authority sends.
    struct Titulo { int cStat; const char* titulo; };
    const Titulo titulos[] = {{207, "CNPJ do emitente invalido"},
                              {233, "IE do destinatario nao vinculada ao CNPJ"},
                              {252, "Ambiente informado diverge do ambiente de recebimento"},
                              {501, "Prazo de cancelamento superior ao previsto na legislacao"}};
    for (const Titulo& t : titulos) EXPECT_EQ(TraduzirCStat(t.cStat, "Rejeição: outro texto").Titulo, t.titulo) << t.cStat;
    // A code the table does not name takes the authority's text without its prefix.
    EXPECT_EQ(TraduzirCStat(1005, "Rejeição: texto da Sefaz").Titulo, "texto da Sefaz");
    // Authorization goes by the code and not by the severity: 120 counts as authorized although
    // the table marks it as an alert.
    EXPECT_TRUE(CStatAutorizado(120));
    for (int c : {204, 539, 613}) EXPECT_TRUE(CStatDuplicidade(c));
    for (int c : {110, 301, 302, 303}) EXPECT_TRUE(CStatUsoDenegado(c));
    EXPECT_FALSE(CStatAutorizado(204));
}

// These texts arrive without a code, so the translation has to recognize the failure from the
// wording alone.
TEST(MensagemSEFAZ, TextosLivres) {
    const QString schema = "Rejeicao: Falha no Schema XML do lote de NFe (/NFe/infNFe/det/prod/NCM)";
    const TMensagemSEFAZ m = TraduzirErroSEFAZ(schema);
    EXPECT_EQ(m.cStat, 225);
    EXPECT_TRUE(m.Descricao.endsWith("Texto da SEFAZ: " + schema));
    // The same number is a communication failure on its own but not after "Rejeicao:", because
    // that prefix means the authority did answer.
    EXPECT_TRUE(ErroDeComunicacao("Erro interno: 12002"));
    EXPECT_FALSE(ErroDeComunicacao("Rejeicao: Erro interno: 12002"));
    // The field name comes from between the angle brackets, and the wording after the dash selects
    // the description.
    const TMensagemSEFAZ v = TraduzirMensagemSEFAZ("TAG:<vProd> ID:B/vProd(Valor) - Tamanho maior que o permitido");
    EXPECT_EQ(v.Titulo, "Campo vProd invalido");
    EXPECT_EQ(v.Descricao, "vProd com tamanho acima do maximo.");
    // The action for vProd is the one found under VPROD, so the letter case of the field makes no
    // difference here.
    EXPECT_EQ(v.AcaoSugerida, AcaoPorCampo("VPROD"));
    EXPECT_EQ(AcaoPorCampo("CNPJ"), "CNPJ informado invalido. Verifique digitos no cadastro.");
    EXPECT_EQ(AcaoPorCampo("vIBSUF"), "Campo de IBS/CBS (reforma tributaria) invalido. Verifique cadastro tributario do produto.");
    EXPECT_EQ(TraduzirErroSEFAZ("Certificado Série 4A2B não encontrado").Titulo, "O certificado digital não foi encontrado");
    // The engine's own schema message names the element after "}".
    const TMensagemSEFAZ n = TraduzirMensagemSEFAZ(
        "/NFe/infNFe/det[1]/prod/NCM: Element '{http://www.portalfiscal.inf.br/nfe}NCM': [facet 'pattern'] The value "
        "'123' is not accepted by the pattern '[0-9]{2}|[0-9]{8}'.");
    EXPECT_EQ(n.Titulo, "Campo NCM invalido");
    EXPECT_EQ(n.Descricao, "NCM com formato (mascara) invalido.");
}

namespace {
// Sends signed notes to a simulator owned by the fixture and translates what comes back. The
// simulator is a member, so it is already built when SetUp reads its address, and TearDown clears
// that address before the members are destroyed.
class RespostasTraduzidas : public ::testing::Test {
protected:
    void SetUp() override { EnderecosSefaz::DefinirBaseDeTeste(sim.Base()); }
    void TearDown() override { EnderecosSefaz::DefinirBaseDeTeste({}); }
    // The second "x" opens the PFX that was created with the first, so the two must stay equal.
    std::shared_ptr<TCertificadoA1> cert = TCertificadoA1::DeBytes(
        CertificadosDeTeste::Pfx(NotasDeTeste::CnpjEmitente, "LOJA DE TESTE LTDA", "x"), "x");
    TClienteSefaz Cliente() {
        TConfigClienteSefaz c;
        c.uf = "SP";
        // One second keeps the timeout case short; it must stay below the silence of 3 seconds
        // scripted in the test.
        c.limiteSegundos = 1;
        c.arquivoCAs = sim.ArquivoCA();
        return TClienteSefaz(c, cert);
    }
    // Signed with the same certificate that the client presents on the connection.
    QByteArray Nota(int n) { return NotasDeTeste::Assinada(NotasDeTeste::NFCeSimples(n), *cert); }
    // What the emission shows for an attempt: the protocol's code, or the
    // failure's text.
    TMensagemSEFAZ Enviar(int n) {
        try {
            const TRespostaSefaz r = Cliente().Autorizar(Nota(n), n);
            // A protocol carries the result of the note itself and takes precedence. Without one,
            // the code of the outer answer is translated.
            return r.temProtocolo ? TraduzirCStat(r.protocolo.cStat, r.protocolo.xMotivo)
                                  : TraduzirCStat(r.cStat, r.xMotivo);
        } catch (const std::exception& e) {
            return TraduzirErroSEFAZ(QString::fromUtf8(e.what()));
        }
    }
    TSefazSimulada sim{NotasDeTeste::PastaEsquemas()};
};
}  // namespace

// Runs four outcomes in sequence, with a new note number for each so that no send repeats an
// earlier note. With nothing scripted the simulator authorizes, which covers the first case.
TEST_F(RespostasTraduzidas, AutorizadaRejeitadaSemRespostaEPortaFechada) {
    EXPECT_EQ(Enviar(21).Titulo, "Autorizado o uso da NFCe");

    TSefazSimulada::TPasso rej;
    rej.cStat = 778;
    rej.xMotivo = "Rejeicao: Informado NCM inexistente";
    // The step has to be queued before the send that will receive it.
    sim.Roteirizar(rej);
    const TMensagemSEFAZ r = Enviar(22);
    EXPECT_EQ(r.cStat, 778);
    EXPECT_EQ(r.Severidade, S::svErro);
    EXPECT_FALSE(r.PermiteRetry);

    TSefazSimulada::TPasso calado;
    // Three seconds of silence against the client's limit of one, so the client gives up first.
    calado.segundosSemResposta = 3;
    sim.Roteirizar(calado);
    const TMensagemSEFAZ t = Enviar(23);
    EXPECT_EQ(t.Titulo, "A Sefaz não respondeu");
    EXPECT_TRUE(t.PermiteRetry);

    // Listening lets the system choose a free port, and closing leaves it without a listener, so
    // the next connection fails at once. The port number must be read before the close.
    QTcpServer reservada;
    reservada.listen(QHostAddress::LocalHost);
    const quint16 porta = reservada.serverPort();
    reservada.close();
    EnderecosSefaz::DefinirBaseDeTeste(QStringLiteral("https://127.0.0.1:%1").arg(porta));
    const TMensagemSEFAZ f = Enviar(24);
    // A closed port and a silent server share one title, since in both cases no answer arrived.
    EXPECT_EQ(f.Titulo, "A Sefaz não respondeu");
    EXPECT_EQ(f.Severidade, S::svAlerta);
}

// The editor's rejection dialog: a long text cut at 700 and pointing to the
// day's log, the authority's text added only when the translation lacks it,
// and the note's facts with each CFOP once in line order.
TEST(RejeicaoNFe, TextoCortadoTextoDaSefazEFatosDaNota) {
    // One character above the limit of 700, the shortest text that has to be cut.
    const QString longo = QString(701, QLatin1Char('x'));
    const TRejeicaoNFe cortado = MontarRejeicaoNFe(0, {}, longo, nullptr, QStringLiteral("/log/NFe.log"));
    EXPECT_TRUE(cortado.texto.startsWith(QString(700, QLatin1Char('x')) + QStringLiteral("...\nMensagem completa em /log/NFe.log")))
        << cortado.texto.left(720).toStdString();
    EXPECT_FALSE(cortado.texto.contains(QString(701, QLatin1Char('x'))));

    const TRejeicaoNFe desconhecida = MontarRejeicaoNFe(9999, QStringLiteral("Rejeicao: algo que o programa nao conhece"), {}, nullptr, {});
    // The translation of an unknown code already carries the authority's text, so adding it again
    // would make the count 2.
    EXPECT_EQ(desconhecida.texto.count(QStringLiteral("algo que o programa nao conhece")), 1) << desconhecida.texto.toStdString();

    TNFe n;
    n.infNFe.emitente.enderEmit.UF = QStringLiteral("SP");
    TDest dest;
    dest.indIEDest = QStringLiteral("9");
    // The address is optional and must be given a value before its UF can be set.
    dest.enderDest = TEndereco{};
    dest.enderDest->UF = QStringLiteral("MG");
    n.infNFe.dest = dest;
    n.infNFe.ide.idDest = QStringLiteral("2");
    n.infNFe.ide.indFinal = QStringLiteral("1");
    // 5102 comes twice, and the expected list "5102, 5405" shows it once, in the position of its
    // first line.
    for (const char* cfop : {"5102", "5102", "5405"}) {
        TDet d;
        d.prod.CFOP = QString::fromLatin1(cfop);
        n.infNFe.det.push_back(d);
    }
    const TRejeicaoNFe fatos = MontarRejeicaoNFe(733, QStringLiteral("Rejeicao: CFOP de operacao interna e idDest diferente de 1"), {}, &n, {});
    // Traces the facts from the fields: SP and MG from the two addresses, interstate from idDest
    // 2, non-contributor from indIEDest 9 and final consumer from indFinal 1.
    EXPECT_TRUE(fatos.texto.endsWith(QStringLiteral("\nSP para MG (interestadual) - CFOP 5102, 5405 - cliente nao contribuinte - "
                                                    "consumidor final: sim")))
        << fatos.texto.toStdString();
}
