#include "registers/ConsultaCnpj.h"

#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/net/PedidoHttp.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>
#include <QUrl>
#include <optional>

namespace {
const QString kArea = QStringLiteral("Cadastro");

// The value at the path, or nothing when a step is missing.
std::optional<QJsonValue> Andar(const QJsonValue& raiz, const QString& caminho) {
    static const QRegularExpression passo(QStringLiteral(R"(([^.\[\]]+)|\[(\d+)\])"));
    QJsonValue atual = raiz;
    for (auto it = passo.globalMatch(caminho); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty()) {
            if (!atual.isObject() || !atual.toObject().contains(m.captured(1))) return std::nullopt;
            atual = atual.toObject().value(m.captured(1));
        } else {
            const int i = m.captured(2).toInt();
            if (!atual.isArray() || i >= atual.toArray().size()) return std::nullopt;
            atual = atual.toArray().at(i);
        }
    }
    return atual;
}

QString ComoTexto(const QJsonValue& v, const QString& caminho) {
    if (v.isString()) return v.toString();
    if (v.isDouble()) {
        const double d = v.toDouble();
        return d == static_cast<double>(static_cast<qint64>(d)) ? QString::number(static_cast<qint64>(d)) : QString::number(d);
    }
    if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    throw Excecao(QStringLiteral("O valor em \"%1\" não pode ser lido como texto.").arg(caminho));
}

QString Socios(const QJsonObject& o) {
    const QJsonValue qsa = o.value(QStringLiteral("qsa"));
    if (!qsa.isArray()) return {};
    QStringList nomes;
    for (const QJsonValue& s : qsa.toArray())
        if (s.isObject()) nomes << LerTextoJSON(s, QStringLiteral("nome_socio"));
    return nomes.join(QStringLiteral(", "));
}
}  // namespace

QString LerTextoJSON(const QJsonValue& valor, const QString& caminho, const QString& padrao) {
    const std::optional<QJsonValue> v = Andar(valor, caminho);
    if (!v || v->isNull() || v->isUndefined()) return padrao;
    return ComoTexto(*v, caminho);
}

QString TextoJSON(const QJsonValue& valor, const QString& caminho) {
    const std::optional<QJsonValue> v = Andar(valor, caminho);
    if (!v) throw Excecao(QStringLiteral("O caminho \"%1\" não existe no JSON.").arg(caminho));
    return v->isNull() ? QString() : ComoTexto(*v, caminho);
}

QString InterpretarRespostaCNPJ(int status, const QByteArray& corpo, TPessoa& p) {
    if (status >= 200 && status <= 299) {
        const QJsonDocument doc = QJsonDocument::fromJson(corpo.trimmed());
        if (corpo.trimmed().isEmpty() || !doc.isObject())
            return QString::fromUtf8("O serviço de consulta de CNPJ devolveu uma resposta que não deu para ler. Tente de novo em "
                                     "instantes ou preencha os dados à mão.");
        const QJsonValue o(doc.object());
        if (LerTextoJSON(o, QStringLiteral("razao_social")).trimmed().isEmpty())
            return QString::fromUtf8("O serviço de consulta não devolveu os dados deste CNPJ. Preencha os dados à mão.");
        p.razao = LerTextoJSON(o, QStringLiteral("razao_social"));
        p.fantasia = LerTextoJSON(o, QStringLiteral("nome_fantasia"));
        p.logradouro = (LerTextoJSON(o, QStringLiteral("descricao_tipo_de_logradouro")) + QLatin1Char(' ') +
                        LerTextoJSON(o, QStringLiteral("logradouro")))
                           .trimmed();
        p.numero = LerTextoJSON(o, QStringLiteral("numero"));
        p.bairro = LerTextoJSON(o, QStringLiteral("bairro"));
        p.municipio = LerTextoJSON(o, QStringLiteral("municipio"));
        p.uf = LerTextoJSON(o, QStringLiteral("uf"));
        p.cep = LerTextoJSON(o, QStringLiteral("cep"));
        p.email = LerTextoJSON(o, QStringLiteral("email"));
        p.complemento = LerTextoJSON(o, QStringLiteral("complemento"));
        p.situacao = LerTextoJSON(o, QStringLiteral("descricao_situacao_cadastral"));
        p.tipo = LerTextoJSON(o, QStringLiteral("descricao_identificador_matriz_filial"));
        p.porte = LerTextoJSON(o, QStringLiteral("porte"));
        p.telefone = LerTextoJSON(o, QStringLiteral("ddd_telefone_1"));
        p.cnae = LerTextoJSON(o, QStringLiteral("cnae_fiscal"));
        p.ibge = LerTextoJSON(o, QStringLiteral("codigo_municipio_ibge"));
        p.socioAdministrador = Socios(doc.object());
        return {};
    }
    switch (status) {
    case 400: return QString::fromUtf8("O serviço de consulta recusou este CNPJ como inválido. Confira o número digitado.");
    case 404:
        return QString::fromUtf8("CNPJ não encontrado na base pública da Receita. Empresa aberta há pouco ainda não aparece nela "
                                 "(a base é atualizada uma vez por mês). Preencha os dados à mão.");
    case 429:
        return QString::fromUtf8("Muitas consultas de CNPJ em pouco tempo: o serviço pediu para aguardar. Tente de novo em um "
                                 "minuto ou preencha os dados à mão.");
    default:
        return QString::fromUtf8("O serviço de consulta de CNPJ está indisponível no momento (código %1). Tente de novo em "
                                 "instantes ou preencha os dados à mão.")
            .arg(status);
    }
}

QString BaseDaConsultaCnpj() {
    QSettings ini(PastaDoPrograma::Arquivo(QStringLiteral("Servicos.ini")), QSettings::IniFormat);
    const QString base = ini.value(QStringLiteral("Consultas/BaseCNPJ")).toString().trimmed();
    return base.isEmpty() ? QStringLiteral("https://brasilapi.com.br") : base;
}

void BuscaCNPJ(const QString& cnpj, TPessoa& p) {
    // Only the CNPJ's letters and digits go into the address: nothing typed can
    // reach another path or the query of the service.
    QString limpo = cnpj.toUpper();
    limpo.remove(QRegularExpression(QStringLiteral("[^0-9A-Z]")));
    limpo = limpo.left(14);
    LogPasso(kArea, QStringLiteral("Busca de CNPJ"), QStringLiteral("cnpj=") + limpo);
    QString base = BaseDaConsultaCnpj();
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    const QUrl url(base + QStringLiteral("/api/cnpj/v1/") + limpo);
    const bool local = url.host() == QLatin1String("127.0.0.1");
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && !(local && url.scheme() == QLatin1String("http"))))
        throw Excecao(QString::fromUtf8("O endereço do serviço de consulta de CNPJ não é um endereço https válido: %1").arg(base));
    TPedidoHttp pedido;
    pedido.Url = url;
    pedido.Cabecalhos = {{"Accept", "application/json, text/plain; q=0.9, text/html;q=0.8,"},
                         {"Accept-Charset", "utf-8, *;q=0.8"}};
    pedido.EsperaConexaoMs = 10000;
    pedido.EsperaLeituraMs = 30000;
    const TRespostaHttp r = ExecutarPedidoHttpAparte(pedido);
    if (!r.ErroDeRede.isEmpty() || r.Status == 0)
        throw Excecao(QString::fromUtf8("Não foi possível falar com o serviço de consulta de CNPJ: %1")
                          .arg(r.ErroDeRede.isEmpty() ? QStringLiteral("sem resposta") : r.ErroDeRede));
    const QString mensagem = InterpretarRespostaCNPJ(r.Status, r.Corpo, p);
    if (!mensagem.isEmpty()) {
        LogAviso(kArea, QStringLiteral("Busca de CNPJ sem dados"),
                 QStringLiteral("http=%1 | ").arg(r.Status) + QString::fromUtf8(r.Corpo.left(200)));
        throw Excecao(mensagem);
    }
    LogInfo(kArea, QStringLiteral("Busca de CNPJ ok"), QStringLiteral("uf=") + p.uf + QStringLiteral(" municipio=") + p.municipio);
}
