#include "platform/os/Dispositivos.h"

#include <QDir>
#include <algorithm>
#include <cups/cups.h>

QStringList ImpressorasInstaladas() {
    cups_dest_t* destinos = nullptr;
    const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &destinos);
    QStringList nomes;
    for (int i = 0; i < n; ++i) {
        const QString nome = QString::fromUtf8(destinos[i].name);
        if (destinos[i].instance) continue;  // an instance is the same queue with other options
        if (destinos[i].is_default) nomes.prepend(nome);
        else nomes.append(nome);
    }
    cupsFreeDests(n, destinos);
    return nomes;
}

QStringList PortasSeriais(const QString& pastaDev) {
    const QDir dir(pastaDev);
    QStringList nomes = dir.entryList({QStringLiteral("ttyS*"), QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*")},
                                      QDir::System | QDir::Files | QDir::Readable | QDir::Writable | QDir::NoDotAndDotDot);
    if (nomes.isEmpty())
        nomes = dir.entryList({QStringLiteral("ttyS*"), QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*")},
                              QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    // ttyS2 before ttyS10: the name's letters, then its number.
    const auto chave = [](const QString& n) {
        int i = n.size();
        while (i > 0 && n[i - 1].isDigit()) --i;
        return std::make_pair(n.left(i), n.mid(i).toLongLong());
    };
    std::sort(nomes.begin(), nomes.end(), [&](const QString& a, const QString& b) { return chave(a) < chave(b); });
    QStringList caminhos;
    for (const QString& n : nomes) caminhos << dir.filePath(n);
    return caminhos;
}
