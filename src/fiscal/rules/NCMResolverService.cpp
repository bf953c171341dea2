/*
 * Obtains a suggested NCM for a product description through two web requests: a POST that returns
 * an event id and a GET that reads that event's stream. ResolverDetalhado is the way in: it
 * refuses unusable text, tries the cache, calls the service, has the code checked and keeps the
 * answer only if it succeeded. The check runs through ValidadorVigencia, for which
 * NomenclaturaDoArquivo makes a ready function; while none is set, Decisao goes by confidence
 * alone. Nothing here locks the cache, so one instance must be used by one thread at a time.
 */
#include "fiscal/rules/NCMResolverService.h"

#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/net/PedidoHttp.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSettings>
#include <cmath>
#include <memory>

namespace {
const QString kProdutos = QStringLiteral("Produtos");

// Trailing slashes are cut because the callers append paths that begin with one. An empty result
// means the service is switched off.
QString EnderecoDoServico() {
    QSettings ini(PastaDoPrograma::Arquivo(QStringLiteral("Servicos.ini")), QSettings::IniFormat);
    QString base = ini.value(QStringLiteral("Consultas/NCM")).toString().trimmed();
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    return base;
}

// Common base of the POST and the GET. The limits apply to each request separately, so a slow
// service can take both waits twice. Callers append their headers to the list, which keeps the
// User-Agent set here.
TPedidoHttp Pedido(const QString& endereco) {
    TPedidoHttp p;
    p.Url = QUrl(endereco);
    p.EsperaConexaoMs = 10000;
    p.EsperaLeituraMs = 30000;
    p.LimiteBytes = 1024 * 1024;
    p.Cabecalhos = {{"User-Agent", "NCM-API-Request"}};
    return p;
}

// The failure of a request in one line: the line's error, or the HTTP status.
QString FalhaDoPedido(const TRespostaHttp& r) {
    // A network error wins over the status, which means little without a complete answer. Empty
    // text stands for a 2xx answer.
    if (!r.ErroDeRede.isEmpty()) return r.ErroDeRede;
    if (r.Status < 200 || r.Status > 299) return QStringLiteral("HTTP %1").arg(r.Status);
    return {};
}
}  // namespace

// The order of the tests matters. A code checked and found out of force is only suggested,
// whatever its confidence, so 0.95 does not get it accepted. Otherwise 0.7 and above is accepted,
// 0.4 up to 0.7 is suggested, and 0.39 is discarded.
TNCMDecisao TNCMResultado::Decisao() const {
    if (!Sucesso || NCM.trimmed().isEmpty()) return TNCMDecisao::ndDescartar;
    if (VigenciaConferida && !Vigente) return TNCMDecisao::ndSugerir;
    if (Confianca >= 0.7) return TNCMDecisao::ndAceitar;
    if (Confianca >= 0.4) return TNCMDecisao::ndSugerir;
    return TNCMDecisao::ndDescartar;
}

// For display only: 0.125 gives 12 and 0.375 gives 38. Decisao compares the unrounded value, so
// 0.696 shows as 70% and is still just a suggestion.
int TNCMResultado::ConfiancaPerc() const { return int(std::nearbyint(Confianca * 100.0)); }

QString TNCMResultado::Resumo() const {
    if (!Sucesso) return QStringLiteral("sem resultado");
    return QStringLiteral("%1 (%2%)").arg(NCM).arg(ConfiancaPerc()) +
           (VigenciaConferida && !Vigente ? QStringLiteral(" [fora da nomenclatura vigente]") : QString());
}

// Looks at length and digits only, not at the check digit. An eight-digit NCM typed as the text,
// such as 22021000, therefore also counts as a barcode.
bool TNCMResolverService::EhGTIN(const QString& s) {
    const QString t = s.trimmed();
    if (t.size() != 8 && t.size() != 12 && t.size() != 13 && t.size() != 14) return false;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

TNCMResultado TNCMResolverService::ResolverDetalhado(const QString& aTexto) {
    TNCMResultado r;
    const QString texto = aTexto.trimmed();
    if (texto.isEmpty()) {
        r.Erro = QStringLiteral("Texto vazio: nada a consultar.");
        return r;
    }
    if (EhGTIN(texto)) {
        r.Erro = QStringLiteral("Codigo de barras nao serve para classificar NCM: a consulta e pela DESCRICAO do produto.");
        LogAviso(kProdutos, QStringLiteral("Consulta de NCM recusada (veio GTIN)"), texto);
        return r;
    }
    // The key is the whole text, while the service receives its first 120 characters. Two
    // descriptions that differ only after that point are asked and kept separately.
    const QString chave = texto.toUpper();
    const auto achado = m_cache.constFind(chave);
    // A kept answer returns with the validity found when it was stored; a validator installed
    // later does not touch it until LimparCache is called.
    if (achado != m_cache.cend()) return *achado;
    const QDateTime inicio = LogInicio(kProdutos, QStringLiteral("Consulta de NCM pela descricao"));
    r = ChamarServico(texto.left(120));
    ConferirVigencia(r);
    LogFim(kProdutos, QStringLiteral("Consulta de NCM pela descricao"), texto.left(60) + QStringLiteral(" -> ") + r.Resumo(), inicio);
    // Failures are not kept, so the next call for the same text asks again. An answer whose
    // validity check failed is kept, marked as not checked.
    if (r.Sucesso) m_cache.insert(chave, r);
    return r;
}

// The short form leaves out confidence and validity: true means only that a code came back,
// however doubtful. Callers that must choose between accepting and suggesting need
// ResolverDetalhado and Decisao.
bool TNCMResolverService::Resolver(const QString& aTexto, QString& aNCM, QString& aErro) {
    const TNCMResultado r = ResolverDetalhado(aTexto);
    aNCM = r.NCM;
    aErro = r.Erro;
    return r.Sucesso;
}

void TNCMResolverService::ConferirVigencia(TNCMResultado& r) {
    r.Vigente = false;
    r.VigenciaConferida = false;
    if (!r.Sucesso || r.NCM.trimmed().isEmpty() || !ValidadorVigencia) return;
    try {
        r.Vigente = ValidadorVigencia(r.NCM.trimmed());
        // Set only after the validator has returned. If it raises, the code counts as unchecked
        // rather than out of force, and Decisao falls back on the confidence.
        r.VigenciaConferida = true;
    } catch (const std::exception& e) {
        r.Vigente = false;
        LogAviso(kProdutos, QStringLiteral("Conferencia de vigencia do NCM falhou"),
                 r.NCM + QStringLiteral(" -- ") + MensagemDaExcecao(e));
    }
}

TNCMResultado TNCMResolverService::ChamarServico(const QString& texto) {
    TNCMResultado r;
    const QString base = EnderecoDoServico();
    if (base.isEmpty()) {
        r.Erro = QStringLiteral("A sugestão de NCM pela descrição não está ligada neste computador: falta o endereço do "
                                "serviço no arquivo Servicos.ini da pasta do sistema (seção [Consultas], chave NCM).");
        return r;
    }
    TPedidoHttp post = Pedido(base + QStringLiteral("/gradio_api/call/PredictNCM"));
    post.Metodo = "POST";
    post.Cabecalhos << qMakePair(QByteArray("Content-Type"), QByteArray("application/json"))
                    << qMakePair(QByteArray("Accept"), QByteArray("application/json"));
    post.Corpo = QJsonDocument(QJsonObject{{QStringLiteral("data"), QJsonArray{texto}}}).toJson(QJsonDocument::Compact);
    const TRespostaHttp enviado = ExecutarPedidoHttpAparte(post);
    if (const QString falha = FalhaDoPedido(enviado); !falha.isEmpty()) {
        r.Erro = QStringLiteral("Falha no POST API NCM: ") + falha;
        LogErro(kProdutos, QStringLiteral("POST da API de NCM falhou"), falha);
        return r;
    }
    // A body that is not JSON, a missing field and a field that is not text all give an empty id
    // here, so one test covers them.
    const QString eventId = QJsonDocument::fromJson(enviado.Corpo).object().value(QStringLiteral("event_id")).toString().trimmed();
    if (eventId.isEmpty()) {
        const QString inicio = QString::fromUtf8(enviado.Corpo.left(200));
        r.Erro = QStringLiteral("API NCM nao retornou event_id (resposta: %1)").arg(inicio);
        LogErro(kProdutos, QStringLiteral("API de NCM sem event_id"), inicio);
        return r;
    }
    // The event id comes from outside: it only ever names one path segment.
    TPedidoHttp get = Pedido(base + QStringLiteral("/gradio_api/call/PredictNCM/") +
                             QString::fromLatin1(QUrl::toPercentEncoding(eventId)));
    get.Cabecalhos << qMakePair(QByteArray("Accept"), QByteArray("text/event-stream"));
    const TRespostaHttp evento = ExecutarPedidoHttpAparte(get);
    if (const QString falha = FalhaDoPedido(evento); !falha.isEmpty()) {
        r.Erro = QStringLiteral("Falha no GET event API NCM: ") + falha;
        LogErro(kProdutos, QStringLiteral("GET do evento da API de NCM falhou"), falha);
        return r;
    }
    const QString fluxo = QString::fromUtf8(evento.Corpo);
    const int completo = fluxo.indexOf(QStringLiteral("event: complete"));
    if (completo < 0) {
        r.Erro = QStringLiteral("API NCM nao retornou evento de completude (timeout ou erro).");
        LogErro(kProdutos, QStringLiteral("API de NCM sem evento de completude"), fluxo.left(200));
        return r;
    }
    // The search starts at the completion event, so data belonging to earlier events in the stream
    // is not taken for the result.
    const int dados = fluxo.indexOf(QStringLiteral("data: "), completo);
    if (dados < 0) {
        r.Erro = QStringLiteral("API NCM retornou completude sem campo data.");
        return r;
    }
    // Skips the six characters of "data: " and parses everything up to the end of the body.
    // Further text after the JSON would make the parse fail and lead to the unexpected-format
    // answer.
    const QJsonDocument doc = QJsonDocument::fromJson(fluxo.mid(dados + 6).trimmed().toUtf8());
    if (!doc.isArray()) {
        r.Erro = QStringLiteral("API NCM retornou data em formato inesperado.");
        return r;
    }
    const QJsonArray lista = doc.array();
    // The expected array holds an object with the best "label" and its "confidences", followed by
    // the description as text: [{"label": "22021000", "confidences": [...]}, "..."]. A missing
    // piece just leaves its field empty; only a missing code is an error.
    if (lista.size() > 0 && lista.at(0).isObject()) {
        const QJsonObject primeiro = lista.at(0).toObject();
        r.NCM = primeiro.value(QStringLiteral("label")).toString().trimmed();
        for (const QJsonValue& v : primeiro.value(QStringLiteral("confidences")).toArray()) {
            const QJsonObject s = v.toObject();
            const QString ncm = s.value(QStringLiteral("label")).toString().trimmed();
            if (!ncm.isEmpty()) r.Sugestoes.append({ncm, s.value(QStringLiteral("confidence")).toDouble()});
        }
    }
    if (lista.size() > 1 && lista.at(1).isString()) r.DescricaoNCM = lista.at(1).toString();
    if (r.NCM.isEmpty()) {
        r.Erro = QStringLiteral("API NCM retornou resposta sem codigo NCM utilizavel.");
        return r;
    }
    // The confidence is taken over only when the first candidate is the chosen code. Otherwise it
    // stays 0, and Decisao discards the code unless a check found it out of force.
    if (!r.Sugestoes.isEmpty() && r.Sugestoes.first().NCM == r.NCM) r.Confianca = r.Sugestoes.first().Confianca;
    r.Sucesso = true;
    return r;
}

TNCMResolverService& NCMResolver() {
    static TNCMResolverService servico;
    return servico;
}

TNCMResolverService::TValidadorVigencia NomenclaturaDoArquivo(const QString& arquivo) {
    // Shared by every copy of the returned function, so the file is read once for all of them. The
    // optional is empty until a load succeeds; after a failed one the next check tries the file
    // again.
    auto codigos = std::make_shared<std::optional<QSet<QString>>>();
    return [arquivo, codigos](const QString& ncm) {
        if (!*codigos) {
            QFile f(arquivo);
            if (!f.open(QIODevice::ReadOnly)) throw Excecao(QStringLiteral("arquivo da nomenclatura não pôde ser lido: ") + arquivo);
            const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
            const QJsonArray lista = doc.object().value(QStringLiteral("Nomenclaturas")).toArray();
            if (!doc.isObject() || lista.isEmpty())
                throw Excecao(QStringLiteral("arquivo da nomenclatura sem a lista de códigos: ") + arquivo);
            QSet<QString> todos;
            for (const QJsonValue& v : lista) {
                QString codigo = v.toObject().value(QStringLiteral("Codigo")).toString();
                codigo.remove(QLatin1Char('.'));
                // With the dots removed, "2202.10.00" becomes 22021000 and is kept, while shorter
                // entries such as "22.02" are left out. The code asked about is stripped in the
                // same way below, so both forms match.
                if (codigo.size() == 8) todos.insert(codigo);
            }
            *codigos = std::move(todos);
        }
        QString codigo = ncm.trimmed();
        codigo.remove(QLatin1Char('.'));
        return (*codigos)->contains(codigo);
    };
}

QString ArquivoDaNomenclaturaNCM() { return PastaDoPrograma::Arquivo(QStringLiteral("ACBrNCM.json")); }
