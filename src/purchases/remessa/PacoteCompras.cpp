#include "purchases/remessa/PacoteCompras.h"

#include "core/data/Dados.h"
#include "core/data/Validacao.h"
#include "fiscal/nfe/FechamentoMesNFe.h"
#include "platform/base/Excecao.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/Consulta.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace PacoteCompras {

QString PastaDasRemessas() { return PastaDoPrograma::Arquivo(QStringLiteral("Xml_Compra/Remessa")); }

QString Recusa(const QDate& inicio, const QDate& fim) {
    // Both the year and the month: 10/02/2026 and 05/01/2027 are two months.
    if (!inicio.isValid() || !fim.isValid() || inicio.year() != fim.year() || inicio.month() != fim.month() || fim < inicio)
        return QString::fromUtf8("Período Inválido");
    return {};
}

QString Mes(const QDate& inicio) { return inicio.toString(QStringLiteral("MM/yyyy")); }

TPacoteCompras Caminhos(const QDate& inicio, const QString& base) {
    TPacoteCompras p;
    const QString nome = QStringLiteral("%1_%2").arg(inicio.month()).arg(inicio.year(), 4, 10, QChar('0'));
    p.pasta = QDir(base).filePath(nome);
    p.arquivo = QDir(base).filePath(nome + QStringLiteral(".zip"));
    return p;
}

namespace {
// A run left behind by a program killed mid-package: old enough that no
// window still writes in it.
void VarrerSobras(const QString& base, const QString& nome) {
    const QDateTime limite = QDateTime::currentDateTime().addSecs(-3600);
    for (const QFileInfo& i : QDir(base).entryInfoList({nome + QStringLiteral("-*")}, QDir::Dirs | QDir::NoDotAndDotDot))
        if (i.lastModified() < limite) QDir(i.absoluteFilePath()).removeRecursively();
}

QStringList GravarXmls(TDados& d, const QDate& inicio, const QDate& fim, const QString& pasta) {
    TConsulta q(d.Conexao, QStringLiteral("select CHAVE, XML from COMPRA where STATUS = 'F' and DTENTRADA between :I and :F "
                                          "and EMPRESA = :E and XML is not null and CHAVE is not null order by DTENTRADA, NR_NOTA"));
    q.Param("I").ComoData(inicio);
    q.Param("F").ComoData(fim);
    q.Param("E").ComoInteiro(d.idEmpresa);
    q.Abrir();
    QStringList arquivos;
    for (q.Primeiro(); !q.Eof(); q.Proximo()) {
        const QString chave = SoCaracteresDaChave(q.Campo(0).ComoTexto());
        const QByteArray xml = q.Campo(1).ComoTexto().toUtf8();
        if (chave.size() != 44 || xml.trimmed().isEmpty()) continue;
        const QString arquivo = QDir(pasta).filePath(chave + QStringLiteral("-nfe.xml"));
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(xml) != xml.size())
            throw Excecao(QString::fromUtf8("Não foi possível gravar %1.").arg(arquivo));
        arquivos << arquivo;
    }
    return arquivos;
}

void CompactarNoLugar(const QString& pacote, const QStringList& arquivos) {
    if (!arquivos.isEmpty()) {
        FechamentoMesNFe::Compactar(pacote, arquivos);
        return;
    }
    // An archive with no entry (the reader's end record alone): libzip
    // writes nothing for an empty archive, and the empty package is still sent when the user says so.
    QFile f(pacote);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0')) != 22)
        throw Excecao(QString::fromUtf8("Não foi possível gravar o zip %1.").arg(pacote));
}
}  // namespace

TPacoteCompras Gerar(TDados& d, const QDate& inicio, const QDate& fim, const QString& base,
                     const std::function<void(int)>& antesDeCompactar) {
    if (const QString r = Recusa(inicio, fim); !r.isEmpty()) throw Excecao(r);
    TPacoteCompras p = Caminhos(inicio, base);
    const QString nome = QFileInfo(p.pasta).fileName();
    if (!QDir().mkpath(base)) throw Excecao(QString::fromUtf8("Não foi possível criar a pasta %1.").arg(base));
    VarrerSobras(base, nome);
    // A folder of this run's own: another window packing the same month
    // never clears or mixes into it, and files of an earlier run (another
    // period, a purchase cancelled since) never travel with this one.
    QTemporaryDir execucao(QDir(base).filePath(nome + QStringLiteral("-XXXXXX")));
    if (!execucao.isValid()) throw Excecao(QString::fromUtf8("Não foi possível criar a pasta %1.").arg(p.pasta));
    p.pasta = execucao.path();
    const QStringList arquivos = GravarXmls(d, inicio, fim, p.pasta);
    p.xmls = static_cast<int>(arquivos.size());
    if (antesDeCompactar) antesDeCompactar(p.xmls);
    // Packed beside its files, then put in place at once: whoever picks the
    // package up (an e-mail, the WhatsApp queue) finds the earlier one or
    // this one whole, never one half written, even if this program dies here.
    const QString novo = QDir(p.pasta).filePath(nome + QStringLiteral(".zip"));
    CompactarNoLugar(novo, arquivos);
    if (std::rename(QFile::encodeName(novo).constData(), QFile::encodeName(p.arquivo).constData()) != 0)
        throw Excecao(QString::fromUtf8("Não foi possível gravar o zip %1.").arg(p.arquivo));
    return p;
}
}  // namespace PacoteCompras
