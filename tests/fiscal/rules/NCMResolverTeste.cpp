// The NCM suggestion service asked over loopback, as Servicos.ini names it,
// and its decisions.
#include "fiscal/rules/NCMResolverService.h"
#include "platform/base/PastaDoPrograma.h"
#include "sim/produtos/ServicoWebSimulado.h"
#include "support/Ambiente.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <gtest/gtest.h>

namespace {
TNCMResultado Resultado(double confianca) {
    TNCMResultado r;
    r.Sucesso = true;
    r.NCM = QStringLiteral("22021000");
    r.Confianca = confianca;
    return r;
}

// Wraps the data in an event stream as the service sends it: a "generating" event with null data
// comes first, so the reader must pass over it and take the data of "complete". The blank line
// closes each event.
QByteArray Fluxo(const QString& dados) { return ("event: generating\ndata: null\n\nevent: complete\ndata: " + dados + "\n\n").toUtf8(); }

// The data is an array with the prediction first and the description of the code second. The third
// confidence has an empty label and must not become a suggestion, which is why the test below
// expects two.
const QByteArray kPrevisao = Fluxo(R"([{"label":"22021000","confidences":[{"label":"22021000","confidence":0.92},)"
                                   R"({"label":"22029900","confidence":0.05},{"label":"","confidence":0.01}]},"Águas, incluídas as minerais"])");

class NCMResolver : public TesteComPasta {
protected:
    // The QSettings object goes out of scope at the end of this method, and its destructor writes
    // the pending value to the file, so the address is on disk before the service is asked.
    void Ligar(const QString& base) {
        QSettings ini(PastaDoPrograma::Arquivo(QStringLiteral("Servicos.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Consultas/NCM"), base);
    }
    // The two steps are tied by the event id: the POST answers with it, and the GET for the stream
    // carries it as the last part of the path.
    void Prever(TServicoWebSimulado& sim, const QString& evento, const QByteArray& fluxo) {
        sim.Responder("POST", "/gradio_api/call/PredictNCM", {200, "{\"event_id\":\"" + evento.toUtf8() + "\"}"});
        sim.Responder("GET", "/gradio_api/call/PredictNCM/" + evento, {200, fluxo, "text/event-stream"});
    }
    TNCMResolverService servico;
};

// The confidence picks the decision: 0.7 is already accepted, 0.65 is only suggested and 0.39 is
// discarded. Vigente counts only when VigenciaConferida is true, so 0.7 unchecked is accepted
// while 0.95 checked and not in force drops to a suggestion. In the summary 0.125 is exactly 12.5%
// and is shown as 12%, not 13%.
TEST(NCMDecisao, PelaConfiancaEPelaVigencia) {
    struct TCaso {
        double confianca;
        bool conferida, vigente;
        TNCMDecisao decisao;
        QString resumo;
    };
    const TCaso casos[] = {
        {0.7, false, false, TNCMDecisao::ndAceitar, "22021000 (70%)"},
        {0.65, false, false, TNCMDecisao::ndSugerir, "22021000 (65%)"},
        {0.39, false, false, TNCMDecisao::ndDescartar, "22021000 (39%)"},
        {0.95, true, false, TNCMDecisao::ndSugerir, "22021000 (95%) [fora da nomenclatura vigente]"},
        {0.95, true, true, TNCMDecisao::ndAceitar, "22021000 (95%)"},
        {0.125, false, false, TNCMDecisao::ndDescartar, "22021000 (12%)"},
    };
    for (const TCaso& c : casos) {
        TNCMResultado r = Resultado(c.confianca);
        r.VigenciaConferida = c.conferida;
        r.Vigente = c.vigente;
        EXPECT_EQ(r.Decisao(), c.decisao) << c.confianca;
        EXPECT_EQ(r.Resumo(), c.resumo);
    }
    // Without Sucesso neither the 0.99 nor the code counts: the result is discarded and the
    // summary shows no code.
    TNCMResultado falha = Resultado(0.99);
    falha.Sucesso = false;
    EXPECT_EQ(falha.Decisao(), TNCMDecisao::ndDescartar);
    EXPECT_EQ(falha.Resumo(), "sem resultado");
}

// The two-step call, its answer read, kept for the run: the same description
// in other letter case or with blanks at the ends is not asked again.
TEST_F(NCMResolver, PrevisaoLidaEGuardadaParaAMesmaDescricao) {
    TServicoWebSimulado sim;
    Prever(sim, "ev1", kPrevisao);
    // The base ends in a slash here and has none in the other tests; both forms must lead to the
    // same paths.
    Ligar(sim.Base() + "/");
    const TNCMResultado r = servico.ResolverDetalhado("  Agua mineral sem gas 500ml ");
    ASSERT_TRUE(r.Sucesso) << r.Erro.toStdString();
    EXPECT_EQ(r.NCM, "22021000");
    EXPECT_DOUBLE_EQ(r.Confianca, 0.92);
    EXPECT_EQ(r.DescricaoNCM, QString::fromUtf8("Águas, incluídas as minerais"));
    // ASSERT ends the test here on a wrong size, before the index below could read past the list.
    ASSERT_EQ(r.Sugestoes.size(), 2);
    EXPECT_EQ(r.Sugestoes[1].NCM, "22029900");
    EXPECT_EQ(r.Decisao(), TNCMDecisao::ndAceitar);
    const auto pedidos = sim.Pedidos();
    ASSERT_EQ(pedidos.size(), 2);
    // The description is sent without the blanks at its ends but in the letter case it was given;
    // case is ignored only when looking for a kept answer.
    EXPECT_EQ(QJsonDocument::fromJson(pedidos[0].corpo).object(), (QJsonObject{{"data", QJsonArray{"Agua mineral sem gas 500ml"}}}));
    EXPECT_EQ(pedidos[0].cabecalhos.value("user-agent"), "NCM-API-Request");
    EXPECT_EQ(pedidos[1].cabecalhos.value("accept"), "text/event-stream");

    EXPECT_EQ(servico.ResolverDetalhado("AGUA MINERAL SEM GAS 500ML").NCM, "22021000");
    // Still the POST and the GET of the first call, so the second answer came from the cache.
    EXPECT_EQ(sim.Pedidos().size(), 2);
    EXPECT_EQ(servico.TamanhoCache(), 1);
}

// Failures come back as answers with their text, never cached: the next call
// asks again. Nothing is asked while the service is off, nor for a barcode.
TEST_F(NCMResolver, FalhasSemCacheENadaPedidoQuandoDesligadoOuGTIN) {
    TServicoWebSimulado sim;
    // No address has been written yet. The same service object works after Ligar below, so the
    // setting is not fixed when the service is constructed.
    EXPECT_TRUE(servico.ResolverDetalhado("CAFE TORRADO").Erro.startsWith(
        QString::fromUtf8("A sugestão de NCM pela descrição não está ligada neste computador")));
    Ligar(sim.Base());
    EXPECT_EQ(servico.ResolverDetalhado("7891000100103").Erro,
              "Codigo de barras nao serve para classificar NCM: a consulta e pela DESCRICAO do produto.");
    EXPECT_EQ(servico.ResolverDetalhado("   ").Erro, "Texto vazio: nada a consultar.");
    EXPECT_TRUE(sim.Pedidos().isEmpty());

    struct TCaso {
        QByteArray evento, fluxo;
        QString erro;
    };
    // One row for each way the answer can fall short: no "complete" event, "complete" without
    // data, an object where an array is expected, an empty label, and an empty event id, which
    // leaves no stream to ask for.
    const TCaso casos[] = {
        {"ev2", "event: error\ndata: null\n\n", "API NCM nao retornou evento de completude (timeout ou erro)."},
        {"ev3", "event: complete\n", "API NCM retornou completude sem campo data."},
        {"ev4", Fluxo("{\"label\":\"1\"}"), "API NCM retornou data em formato inesperado."},
        {"ev5", Fluxo("[{\"label\":\"\"}]"), "API NCM retornou resposta sem codigo NCM utilizavel."},
        {"", "", "API NCM nao retornou event_id (resposta: {\"event_id\":\"\"})"},
    };
    for (const TCaso& c : casos) {
        Prever(sim, QString::fromLatin1(c.evento), c.fluxo);
        const int antes = sim.Pedidos().size();
        // Ten digits are not taken for a barcode, unlike the thirteen above, so this text does
        // reach the service. All rows share it: a failure kept from one row would come back as the
        // wrong message in the next.
        EXPECT_EQ(servico.ResolverDetalhado("1234567890").Erro, c.erro);
        EXPECT_EQ(servico.ResolverDetalhado("1234567890").Erro, c.erro);
        EXPECT_GT(sim.Pedidos().size(), antes + 1) << "a falha nao pode ficar guardada";
    }
    // Takes the place of the POST answer set by the last row, so the call fails at its first step.
    sim.Responder("POST", "/gradio_api/call/PredictNCM", {503, "fora"});
    EXPECT_EQ(servico.ResolverDetalhado("PAO FRANCES").Erro, "Falha no POST API NCM: HTTP 503");
    EXPECT_EQ(servico.TamanhoCache(), 0);
}

// An event id from outside names one path segment and nothing more.
TEST_F(NCMResolver, EventoDeForaNaoMudaOCaminho) {
    TServicoWebSimulado sim;
    // The id holds characters that would climb out of the path and open a query if it were joined
    // to the address as it is.
    sim.Responder("POST", "/gradio_api/call/PredictNCM", {200, "{\"event_id\":\"../../admin?x=1\"}"});
    Ligar(sim.Base());
    EXPECT_TRUE(servico.ResolverDetalhado("CAFE").Erro.startsWith("Falha no GET event API NCM: HTTP 404"));
    ASSERT_EQ(sim.Pedidos().size(), 2);
    // The slashes, the question mark and the equals sign arrive percent-encoded, so the id stays
    // one segment. No answer is registered for that path, hence the 404 above.
    EXPECT_EQ(sim.Pedidos()[1].caminho, "/gradio_api/call/PredictNCM/..%2F..%2Fadmin%3Fx%3D1");
    EXPECT_TRUE(sim.Pedidos()[1].consulta.isEmpty());
}

// The nomenclature file decides whether a code is in force; a file that
// cannot be read leaves the answer unchecked, with a warning in the log.
TEST_F(NCMResolver, VigenciaPeloArquivoDaNomenclatura) {
    TServicoWebSimulado sim;
    Prever(sim, "ev1", kPrevisao);
    Ligar(sim.Base());
    // The file lists the heading 22.02 and the code 2202.99.00, but not the predicted 22021000. A
    // listed heading is not enough to put a code below it in force.
    GravarTexto(NaPasta("ncm.json"),
                R"({"Data_Ultima_Atualizacao_NCM":"01/01/2026","Nomenclaturas":[{"Codigo":"22.02","Descricao":"- Outras"},)"
                R"({"Codigo":"2202.99.00","Descricao":"-- Outras"}]})");
    servico.ValidadorVigencia = NomenclaturaDoArquivo(NaPasta("ncm.json"));
    const TNCMResultado fora = servico.ResolverDetalhado("AGUA");
    EXPECT_TRUE(fora.VigenciaConferida);
    EXPECT_FALSE(fora.Vigente);
    // The confidence of 0.92 alone would be accepted; the check lowers it to a suggestion.
    EXPECT_EQ(fora.Decisao(), TNCMDecisao::ndSugerir);
    EXPECT_EQ(fora.Resumo(), "22021000 (92%) [fora da nomenclatura vigente]");
    // The function returned for the file can be called directly, and it also takes a code written
    // with dots.
    EXPECT_TRUE(NomenclaturaDoArquivo(NaPasta("ncm.json"))("2202.99.00"));

    // "AGUA" was answered just above; without clearing, the kept answer could be returned and the
    // second validator would not be put to the test.
    servico.LimparCache();
    servico.ValidadorVigencia = NomenclaturaDoArquivo(NaPasta("nao-existe.json"));
    const TNCMResultado semConferir = servico.ResolverDetalhado("AGUA");
    // The missing file does not make the call fail: the prediction stands and is judged by its
    // confidence alone.
    EXPECT_FALSE(semConferir.VigenciaConferida);
    EXPECT_EQ(semConferir.Decisao(), TNCMDecisao::ndAceitar);
    bool avisou = false;
    // One matching line anywhere in the log is enough, whatever else was written there.
    for (const QString& l : LinhasDoLog("Produtos")) avisou |= l.contains("Conferencia de vigencia do NCM falhou");
    EXPECT_TRUE(avisou);
}
}  // namespace
