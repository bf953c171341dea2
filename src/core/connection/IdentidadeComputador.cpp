#include "core/connection/IdentidadeComputador.h"

#include "core/connection/ArquivoIni.h"
#include "core/connection/GravacaoSegura.h"
#include "core/log/Log.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <algorithm>
#include <mutex>
#include <optional>

namespace {
const QString kArea = QStringLiteral("Conexao");
const QString kEvento = QStringLiteral("identidade do computador");
const QString kSemValor = QStringLiteral("-");

std::mutex g_trava;
std::function<TAncorasMaquina()> g_leitor;
std::optional<QString> g_impressao;
bool g_carregada = false;
QString g_id, g_impressaoAtual, g_origem;

QString LerLinha(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).trimmed();
}

QStringList MacsFisicos() {
    QStringList macs;
    const QDir net(QStringLiteral("/sys/class/net"));
    for (const QString& nome : net.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        const QString base = net.filePath(nome);
        if (!QFileInfo::exists(base + QStringLiteral("/device"))) continue;
        const QString barramento = QFileInfo(QFileInfo(base + QStringLiteral("/device/subsystem")).symLinkTarget()).fileName();
        if (barramento != QLatin1String("pci") && barramento != QLatin1String("usb")) continue;
        const QString mac = LerLinha(base + QStringLiteral("/address"));
        if (!mac.isEmpty()) macs << mac;
    }
    return macs;
}

bool EhDisco(const QString& nome) {
    for (const char* p : {"sd", "nvme", "vd", "hd", "xvd", "mmcblk"})
        if (nome.startsWith(QLatin1String(p))) return true;
    return false;
}

QString SerialDoPrimeiroDisco() {
    QStringList discos = QDir(QStringLiteral("/sys/block")).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    discos.erase(std::remove_if(discos.begin(), discos.end(), [](const QString& d) { return !EhDisco(d); }), discos.end());
    if (discos.isEmpty()) return {};
    discos.sort();
    const QString disco = discos.first();
    const QString serial = LerLinha(QStringLiteral("/sys/block/") + disco + QStringLiteral("/device/serial"));
    if (!serial.isEmpty()) return serial;
    // By-id names end in the serial: "ata-MODEL_SERIAL", "nvme-MODEL_SERIAL".
    const QDir porId(QStringLiteral("/dev/disk/by-id"));
    for (const QString& nome : porId.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        if (nome.contains(QLatin1String("-part")) || nome.startsWith(QLatin1String("wwn-"))) continue;
        if (QFileInfo(porId.filePath(nome)).symLinkTarget() != QStringLiteral("/dev/") + disco) continue;
        const qsizetype sublinhado = nome.lastIndexOf('_');
        if (sublinhado > 0) return nome.mid(sublinhado + 1);
    }
    return {};
}

QString Pedaco(const QString& texto) {
    if (texto.isEmpty()) return kSemValor;
    return QString::fromLatin1(QCryptographicHash::hash(texto.toUtf8(), QCryptographicHash::Sha256).toHex().left(8));
}

QString ParteDe(const QString& impressao, QChar letra) {
    const QString prefixo = QString(letra) + ':';
    for (const QString& el : impressao.split(';')) {
        if (!el.trimmed().startsWith(prefixo, Qt::CaseInsensitive)) continue;
        const QString v = el.trimmed().mid(2).trimmed();
        return v == kSemValor ? QString() : v;
    }
    return {};
}

bool ImpressaoVazia(const QString& i) {
    return i.trimmed().isEmpty() || i.trimmed().compare(QLatin1String("M:-;B:-;D:-"), Qt::CaseInsensitive) == 0;
}

QString ArquivoIdentidade() { return PastaDoPrograma::Arquivo(QStringLiteral("IdComputador.ini")); }

void GravarIdentidade(const QString& id, const QString& impressao, const QString& criado, const QString& origem) {
    QString texto = QStringLiteral("[Computador]\r\nId=") + id + QStringLiteral("\r\nImpressao=") + impressao +
                    QStringLiteral("\r\nCriado=") + criado + QStringLiteral("\r\n");
    if (!origem.isEmpty()) texto += QStringLiteral("Origem=") + origem + QStringLiteral("\r\n");
    GravarArquivoSeguro(ArquivoIdentidade(), texto.toUtf8());
}

QString NovoGuid() { return QUuid::createUuid().toString(QUuid::WithBraces).toUpper(); }
}

TAncorasMaquina LerAncorasDoSistema() {
    TAncorasMaquina a;
    try {
        a.Macs = MacsFisicos();
        a.Placa = LerLinha(QStringLiteral("/sys/class/dmi/id/board_serial"));
        a.Disco = SerialDoPrimeiroDisco();
    } catch (...) {
    }
    return a;
}

void DefinirLeitorDeAncoras(std::function<TAncorasMaquina()> leitor) {
    std::lock_guard<std::mutex> t(g_trava);
    g_leitor = std::move(leitor);
    g_impressao.reset();
}

QString NormalizarAncora(const QString& valor) {
    QString v = valor.trimmed().toUpper();
    v.remove(' ');
    static const QStringList marcadores = {QStringLiteral("TOBEFILLEDBYO.E.M."), QStringLiteral("DEFAULTSTRING"),
                                           QStringLiteral("NONE"), QStringLiteral("NOTAPPLICABLE"),
                                           QStringLiteral("INVALID"), QStringLiteral("0")};
    if (v.size() < 3 || marcadores.contains(v)) return {};
    return v;
}

QString ImpressaoDe(const TAncorasMaquina& a) {
    QStringList macs;
    for (const QString& m : a.Macs) {
        const QString n = NormalizarAncora(m);
        if (!n.isEmpty() && !macs.contains(n)) macs << n;
    }
    macs.sort();
    return QStringLiteral("M:") + Pedaco(macs.join(';')) + QStringLiteral(";B:") + Pedaco(NormalizarAncora(a.Placa)) +
           QStringLiteral(";D:") + Pedaco(NormalizarAncora(a.Disco));
}

QString ImpressaoDaMaquina() {
    std::lock_guard<std::mutex> t(g_trava);
    if (!g_impressao) g_impressao = ImpressaoDe(g_leitor ? g_leitor() : LerAncorasDoSistema());
    return *g_impressao;
}

bool MesmaMaquina(const QString& a, const QString& b) {
    if (ImpressaoVazia(a) || ImpressaoVazia(b)) return false;
    int iguais = 0;
    for (QChar letra : {QChar('M'), QChar('B'), QChar('D')}) {
        const QString pa = ParteDe(a, letra);
        if (!pa.isEmpty() && pa.compare(ParteDe(b, letra), Qt::CaseInsensitive) == 0) ++iguais;
    }
    return iguais >= 2;
}

bool MesmaImpressao(const QString& a, const QString& b) {
    return ImpressaoVazia(a) || ImpressaoVazia(b) || a.compare(b, Qt::CaseInsensitive) == 0 || MesmaMaquina(a, b);
}

void CarregarIdentidadeComputador() {
    {
        std::lock_guard<std::mutex> t(g_trava);
        if (g_carregada) return;
        g_carregada = true;
    }
    const QDateTime inicio = LogInicio(kArea, kEvento);
    const QString atual = ImpressaoDaMaquina();
    QString id, origem;
    try {
        const TSecaoIni secao = TSecaoIni::Ler(ArquivoIdentidade(), QStringLiteral("Computador"));
        id = secao.Valor(QStringLiteral("Id")).trimmed();
        const QString gravada = secao.Valor(QStringLiteral("Impressao")).trimmed();
        const QString criado = secao.Valor(QStringLiteral("Criado")).trimmed();
        if (!id.isEmpty() && !MesmaImpressao(gravada, atual)) origem = id;
        if (id.isEmpty() || !origem.isEmpty()) {
            const QString anterior = id;
            id = NovoGuid();
            GravarIdentidade(id, atual, Relogio::Agora().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), origem);
            if (!origem.isEmpty())
                LogAviso(kArea, kEvento,
                         QStringLiteral("a instalacao veio de outra maquina (") + anterior + QStringLiteral(", ") + gravada +
                             QStringLiteral("): identidade nova ") + id + QStringLiteral(", ") + atual);
            else
                LogInfo(kArea, kEvento, QStringLiteral("identidade nova ") + id + QStringLiteral(", ") + atual);
        } else {
            origem = secao.Valor(QStringLiteral("Origem")).trimmed();
            if (!ImpressaoVazia(atual) && atual.compare(gravada, Qt::CaseInsensitive) != 0)
                GravarIdentidade(id, atual, criado, origem);
        }
    } catch (const std::exception& e) {
        if (id.isEmpty()) id = NovoGuid();
        LogErro(kArea, kEvento, ArquivoIdentidade() + QStringLiteral(": ") + MensagemDaExcecao(e));
    }
    {
        std::lock_guard<std::mutex> t(g_trava);
        g_id = id;
        g_impressaoAtual = atual;
        g_origem = origem;
    }
    LogFim(kArea, kEvento, id, inicio);
}

QString IdDoNoDesteComputador() {
    std::lock_guard<std::mutex> t(g_trava);
    return g_id;
}

QString ImpressaoDesteComputador() {
    std::lock_guard<std::mutex> t(g_trava);
    return g_impressaoAtual;
}

QString OrigemDaIdentidade() {
    std::lock_guard<std::mutex> t(g_trava);
    return g_origem;
}

void EsquecerIdentidadeComputador() {
    std::lock_guard<std::mutex> t(g_trava);
    g_carregada = false;
    g_id.clear();
    g_impressaoAtual.clear();
    g_origem.clear();
}
