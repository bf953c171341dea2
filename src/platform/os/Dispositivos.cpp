/*
 * Lists this computer's printers and serial ports, and turns a configured port name into a path
 * that can be opened for writing. Printers come from CUPS, serial ports from a scan of the device
 * folder. Resolving and opening are separate steps: AbrirPortaParaEscrever knows a device only by
 * the /dev/ prefix, so its file must already carry the path that CaminhoDaPorta returned.
 */
#include "platform/os/Dispositivos.h"

#include "platform/os/BibliotecaCups.h"

#include <QRegularExpression>

#include <QDir>
#include <algorithm>

QStringList ImpressorasInstaladas() {
    const TBibliotecaCups* cups = BibliotecaCups(nullptr);
    if (!cups) return {};
    cups_dest_t* destinos = nullptr;
    const int n = cups->GetDests2(CUPS_HTTP_DEFAULT, &destinos);
    QStringList nomes;
    for (int i = 0; i < n; ++i) {
        const QString nome = QString::fromUtf8(destinos[i].name);
        if (destinos[i].instance) continue;  // an instance is the same queue with other options
        // Queues a, b (default), c come out as b, a, c.
        if (destinos[i].is_default) nomes.prepend(nome);
        else nomes.append(nome);
    }
    cups->FreeDests(n, destinos);
    return nomes;
}

QStringList PortasSeriais(const QString& pastaDev) {
    const QDir dir(pastaDev);
    QStringList nomes = dir.entryList({QStringLiteral("ttyS*"), QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*")},
                                      QDir::System | QDir::Files | QDir::Readable | QDir::Writable | QDir::NoDotAndDotDot);
    // When no port can be both read and written, those present are listed anyway, so a lack of
    // permission does not look like a lack of ports.
    if (nomes.isEmpty())
        nomes = dir.entryList({QStringLiteral("ttyS*"), QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*")},
                              QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    // ttyS2 before ttyS10: the name's letters, then its number.
    const auto chave = [](const QString& n) {
        int i = n.size();
        while (i > 0 && n[i - 1].isDigit()) --i;
        // ttyS10 gives ("ttyS", 10) and ttyS2 gives ("ttyS", 2); the pair compares letters first.
        // A name without digits counts as number 0.
        return std::make_pair(n.left(i), n.mid(i).toLongLong());
    };
    std::sort(nomes.begin(), nomes.end(), [&](const QString& a, const QString& b) { return chave(a) < chave(b); });
    QStringList caminhos;
    for (const QString& n : nomes) caminhos << dir.filePath(n);
    return caminhos;
}

QString CaminhoDaPorta(const QString& porta) {
    const QString p = porta.trimmed();
    static const QRegularExpression windows(QStringLiteral("^(COM|LPT)([1-9][0-9]?):?$"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (const auto m = windows.match(p); m.hasMatch()) {
        // Windows counts from 1 and /dev from 0: COM1 is /dev/ttyS0, LPT2 is /dev/lp1.
        const int n = m.captured(2).toInt() - 1;
        return m.captured(1).compare(QLatin1String("COM"), Qt::CaseInsensitive) == 0
                   ? QStringLiteral("/dev/ttyS%1").arg(n)
                   : QStringLiteral("/dev/lp%1").arg(n);
    }
    static const QRegularExpression dispositivo(QStringLiteral("^(tty[A-Za-z]+[0-9]+|lp[0-9]+|usb/lp[0-9]+)$"));
    if (dispositivo.match(p).hasMatch()) return QStringLiteral("/dev/") + p;
    return p;
}

bool AbrirPortaParaEscrever(QFile& arquivo, QIODevice::OpenMode extra) {
    QIODevice::OpenMode modo = QIODevice::WriteOnly | QIODevice::Append | extra;
    // Append mode would otherwise create a plain file under /dev and the job would be written
    // there.
    if (arquivo.fileName().startsWith(QLatin1String("/dev/"))) modo |= QIODevice::ExistingOnly;
    return arquivo.open(modo);
}
