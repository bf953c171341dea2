// TDmNFSe: what the NFS-e configuration window shows and saves. The window
// runs no SQL: it edits a TEdicaoConfigNFSe and shows the refusal.
#include "services/nfse/DmNFSe.h"

#include "core/data/Dados.h"
#include "core/data/Segredos.h"
#include "core/log/Log.h"
#include "platform/base/Decimal.h"
#include "platform/base/Excecao.h"
#include "platform/db/Transacao.h"
#include "services/os/BancoOS.h"

#include <QDir>
#include <QFileInfo>

using namespace BancoOS;

namespace {
const QString kArea = QStringLiteral("NFSe");
const QString kCIndOpPadrao = QStringLiteral("050101");

// A folder typed by the user: empty is valid (the default); otherwise it is
// created when missing and must be a writable folder.
bool PastaUsavel(const QString& pasta) {
    if (!QDir().mkpath(pasta)) return false;
    const QFileInfo f(pasta);
    return f.isDir() && f.isWritable();
}
}  // namespace

TEdicaoConfigNFSe TDmNFSe::LerConfigNFSe() {
    TEdicaoConfigNFSe e;
    TConsulta q = Ler(d,
                      QStringLiteral("select NFSE_WS_USER, NFSE_WS_SENHA, NFSE_WS_CHAVE, NFSE_WS_FRASE, NFSE_WS_CHAVE_AUT, "
                                     "NFSE_SERIE_RPS, NFSE_AMBIENTE, NFSE_PROVEDOR, NFSE_CIND_OP, ALIQUOTA_SIMPLES, "
                                     "ALIQUOTA_SIMPLES_DATA from EMPRESA where CODIGO = :E"),
                      {{"E", Empresa()}});
    if (!q.Vazia()) {
        e.usuario = TextoDe(q.Campo(0).Valor());
        const auto segredo = [&](int i, const char* coluna) {
            return LerSegredoOuVazio(TextoDe(q.Campo(i).Valor()), QStringLiteral("EMPRESA.") + QLatin1String(coluna), kArea)
                .trimmed();
        };
        e.senha = segredo(1, "NFSE_WS_SENHA");
        e.chave = segredo(2, "NFSE_WS_CHAVE");
        e.frase = segredo(3, "NFSE_WS_FRASE");
        e.chaveAut = segredo(4, "NFSE_WS_CHAVE_AUT");
        e.serie = TextoDe(q.Campo(5).Valor());
        // An empty environment is homologation for the engine: the window shows
        // it so, and saving unchanged keeps it there.
        const QString ambiente = TextoDe(q.Campo(6).Valor());
        e.ambiente = ambiente == QLatin1String("0") ? 0 : 1;
        e.provedor = TextoDe(q.Campo(7).Valor());
        e.cIndOp = TextoDe(q.Campo(8).Valor());
        const Decimal aliquota = DecimalDe(q.Campo(9).Valor());
        if (aliquota > Decimal()) e.aliquotaSimples = aliquota.Arredondado(2).ParaTexto().replace(QLatin1Char('.'), QLatin1Char(','));
        e.aliquotaSimplesData = q.Campo(10).Valor().toDate();
    }
    if (e.serie.isEmpty()) e.serie = QStringLiteral("1");
    if (e.cIndOp.isEmpty()) e.cIndOp = kCIndOpPadrao;
    TConsulta p = Ler(d, QStringLiteral("select PATH_NFSE, PATH_PDF_NFSE, PATH_SCHEMA_NFSE from VENDAS_PARAMETROS where EMPRESA = :E"),
                      {{"E", Empresa()}});
    if (!p.Vazia()) {
        e.pastaNFSe = TextoDe(p.Campo(0).Valor());
        e.pastaPDF = TextoDe(p.Campo(1).Valor());
        e.pastaSchemas = TextoDe(p.Campo(2).Valor());
    }
    try {
        e.proximoRps = QString::number(ProximoRPSPrevisto(e.serie));
    } catch (const std::exception& ex) {
        LogAviso(kArea, QStringLiteral("proximo RPS nao lido na Config. NFS-e"), MensagemDaExcecao(ex));
    }
    e.proximoRpsCarregado = e.proximoRps;
    return e;
}

TRecusaConfigNFSe TDmNFSe::GravarConfigNFSe(const TEdicaoConfigNFSe& e) {
    QString msg;
    const QString provedor = e.provedor.trimmed();
    if (!ProvedorEscolhidoValido(provedor, msg)) {
        LogAviso(kArea, QStringLiteral("provedor recusado na Config. NFS-e"),
                 provedor + QStringLiteral(" | ") + LerCampoEmpresa(QStringLiteral("CIDADE")) + QLatin1Char('/') +
                     LerCampoEmpresa(QStringLiteral("UF")));
        return {msg, QStringLiteral("provedor")};
    }
    const QString schemas = e.pastaSchemas.trimmed();
    if (!schemas.isEmpty() && !QFileInfo(schemas).isDir()) {
        LogAviso(kArea, QStringLiteral("pasta de schemas inexistente na Config. NFS-e"), schemas);
        return {QStringLiteral("A pasta dos schemas não existe:\r\n%1\r\n\r\nInforme a pasta que tem os schemas da NFS-e (a "
                               "pasta Schemas/NFSe dentro da pasta do sistema) ou deixe o campo em branco.")
                    .arg(schemas),
                QStringLiteral("pastaSchemas")};
    }
    for (const auto& [pasta, nome, campo] : {std::tuple{e.pastaNFSe.trimmed(), QStringLiteral("da NFS-e"), QStringLiteral("pastaNFSe")},
                                             std::tuple{e.pastaPDF.trimmed(), QStringLiteral("do PDF"), QStringLiteral("pastaPDF")}}) {
        if (pasta.isEmpty() || PastaUsavel(pasta)) continue;
        LogAviso(kArea, QStringLiteral("pasta recusada na Config. NFS-e"), nome + QStringLiteral(": ") + pasta);
        return {QStringLiteral("Não foi possível usar a pasta %1:\r\n%2\r\n\r\nConfira se o caminho existe e se o sistema "
                               "deixa gravar nele, ou deixe o campo em branco para usar o caminho padrão.")
                    .arg(nome, pasta),
                campo};
    }
    const QString serie = e.serie.trimmed().isEmpty() ? QStringLiteral("1") : e.serie.trimmed();
    if (serie.size() > 5)
        return {QStringLiteral("A série do RPS tem no máximo 5 caracteres."), QStringLiteral("serie")};
    const QString proxTexto = e.proximoRps.trimmed();
    const bool proxMudou = !proxTexto.isEmpty() && proxTexto != e.proximoRpsCarregado.trimmed();
    int proximo = 0;
    if (proxMudou) {
        bool ok = proxTexto.size() <= 9;
        for (const QChar c : proxTexto) ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        proximo = ok ? proxTexto.toInt() : 0;
        if (!ProximoRPSValido(serie, proximo, msg)) {
            LogAviso(kArea, QStringLiteral("proximo RPS recusado na Config. NFS-e"),
                     QStringLiteral("serie %1 | %2 | %3").arg(serie, proxTexto, msg));
            return {msg, QStringLiteral("proximoRps")};
        }
    }
    QVariant aliquota, dataAliquota;
    const QString aliqTexto = e.aliquotaSimples.trimmed();
    if (!aliqTexto.isEmpty()) {
        QString normal = aliqTexto;
        normal.replace(QLatin1Char(','), QLatin1Char('.'));
        const std::optional<Decimal> v = normal.count(QLatin1Char('.')) <= 1 ? Decimal::Ler(normal) : std::nullopt;
        if (!v || *v < Decimal() || *v > Decimal::DeInteiro(100))
            return {QStringLiteral("Informe a alíquota efetiva do Simples Nacional como um percentual de 0 a 100 (ex.: 2,5)."),
                    QStringLiteral("aliquotaSimples")};
        if (*v > Decimal()) {
            aliquota = Dec(v->Arredondado(4));
            dataAliquota = QDate::currentDate();
        }
    }
    const QString cIndOp = e.cIndOp.trimmed().isEmpty() ? kCIndOpPadrao : e.cIndOp.trimmed().left(6);
    const auto protegido = [](const QString& s) { return s.trimmed().isEmpty() ? QVariant() : QVariant(ProtegerSegredo(s.trimmed())); };
    TTransacao tr(d.Conexao);
    try {
        tr.Iniciar();
        Executar(d,
                 QStringLiteral("update EMPRESA set NFSE_WS_USER = :U, NFSE_WS_SENHA = :S, NFSE_WS_CHAVE = :CH, NFSE_WS_FRASE = "
                                ":FR, NFSE_WS_CHAVE_AUT = :CA, NFSE_SERIE_RPS = :SR, NFSE_AMBIENTE = :A, NFSE_PROVEDOR = :PROV, "
                                "NFSE_CIND_OP = :CIOP, ALIQUOTA_SIMPLES = :ASN, ALIQUOTA_SIMPLES_DATA = :ASD where CODIGO = :E"),
                 {{"U", e.usuario.trimmed()},
                  {"S", protegido(e.senha)},
                  {"CH", protegido(e.chave)},
                  {"FR", protegido(e.frase)},
                  {"CA", protegido(e.chaveAut)},
                  {"SR", serie},
                  {"A", e.ambiente == 0 ? 0 : 1},
                  {"PROV", provedor},
                  {"CIOP", cIndOp},
                  {"ASN", aliquota},
                  {"ASD", dataAliquota},
                  {"E", Empresa()}},
                 &tr);
        const QVariantList pastas = {TextoOuNulo(e.pastaNFSe.trimmed()), TextoOuNulo(e.pastaPDF.trimmed()), TextoOuNulo(schemas)};
        if (Executar(d,
                     QStringLiteral("update VENDAS_PARAMETROS set PATH_NFSE = :PN, PATH_PDF_NFSE = :PP, PATH_SCHEMA_NFSE = :PS "
                                    "where EMPRESA = :E"),
                     {{"PN", pastas[0]}, {"PP", pastas[1]}, {"PS", pastas[2]}, {"E", Empresa()}}, &tr) == 0)
            Executar(d,
                     QStringLiteral("insert into VENDAS_PARAMETROS (EMPRESA, PATH_NFSE, PATH_PDF_NFSE, PATH_SCHEMA_NFSE) values "
                                    "(:E, :PN, :PP, :PS)"),
                     {{"PN", pastas[0]}, {"PP", pastas[1]}, {"PS", pastas[2]}, {"E", Empresa()}}, &tr);
        if (proxMudou) {
            msg = EscreverProximoRPS(tr, serie, proximo);
            if (!msg.isEmpty()) {
                DesfazerEmSilencio(tr);
                return {msg, QStringLiteral("proximoRps")};
            }
        }
        tr.Commit();
    } catch (const std::exception& ex) {
        DesfazerEmSilencio(tr);
        LogErro(kArea, QStringLiteral("Config. NFS-e nao gravada"), MensagemDaExcecao(ex));
        return {QStringLiteral("A configuração não foi gravada.\r\n") + MensagemDaExcecao(ex), {}};
    }
    if (proxMudou) RegistrarProximoRPS(serie, proximo);
    LogInfo(kArea, QStringLiteral("Config. NFS-e gravada"),
            QStringLiteral("pasta=%1 | pdf=%2 | schemas=%3 (vazio = padrao)").arg(e.pastaNFSe.trimmed(), e.pastaPDF.trimmed(), schemas));
    return {};
}
