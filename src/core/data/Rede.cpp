/*
 * Answers questions about the machine from Linux sources: the host name, the interface list of
 * getifaddrs and the kernel's routing table. GetMacAddress and GetLocalIP walk the same kind of
 * list, obtained afresh from Interfaces on each call, but differ when nothing is found: the first
 * raises, the second returns an empty text. No function sends anything over the network.
 */
#include "core/data/Rede.h"

#include "platform/base/Excecao.h"

#include <QFile>
#include <QStringList>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <unistd.h>

#include <climits>
#include <memory>

namespace {
// Frees the whole list at once; entries and their addresses must not be used after the owning
// pointer is gone.
struct LiberaInterfaces {
    void operator()(ifaddrs* p) const { freeifaddrs(p); }
};

std::unique_ptr<ifaddrs, LiberaInterfaces> Interfaces() {
    ifaddrs* lista = nullptr;
    // A failed query gives an empty pointer, so the callers' loops simply run zero times.
    if (getifaddrs(&lista) != 0) return nullptr;
    return std::unique_ptr<ifaddrs, LiberaInterfaces>(lista);
}

bool Ligada(const ifaddrs* i) { return (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING); }
}

QString Getcomputer() {
    char nome[HOST_NAME_MAX + 1] = {};
    // The last byte is held back and stays zero, so the text is terminated even if the name is
    // cut.
    if (gethostname(nome, sizeof nome - 1) != 0) return {};
    return QString::fromLocal8Bit(nome);
}

QString GetMacAddress() {
    const auto lista = Interfaces();
    for (const ifaddrs* i = lista.get(); i; i = i->ifa_next) {
        // ifa_addr may be null for an interface without an address, so it is tested before its
        // family is read.
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_PACKET || !Ligada(i) || (i->ifa_flags & IFF_LOOPBACK))
            continue;
        const auto* ll = reinterpret_cast<const sockaddr_ll*>(i->ifa_addr);
        bool temEndereco = false;
        QStringList bytes;
        for (int b = 0; b < ll->sll_halen; ++b) {
            temEndereco = temEndereco || ll->sll_addr[b] != 0;
            bytes << QStringLiteral("%1").arg(ll->sll_addr[b], 2, 16, QLatin1Char('0')).toUpper();
        }
        // An address whose bytes are all zero is passed over and the search goes on.
        if (temEndereco) return bytes.join('-');
    }
    throw Excecao(QStringLiteral("Nenhuma conexão ativa encontrada!"));
}

QString GetLocalIP() {
    const auto lista = Interfaces();
    QString loopback;
    for (const ifaddrs* i = lista.get(); i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_UP)) continue;
        char texto[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
        if (!inet_ntop(AF_INET, &in->sin_addr, texto, sizeof texto)) continue;
        if (!(i->ifa_flags & IFF_LOOPBACK)) return QString::fromLatin1(texto).trimmed();
        // Only remembered, because a later interface may still offer an address that is not
        // loopback.
        if (loopback.isEmpty()) loopback = QString::fromLatin1(texto).trimmed();
    }
    return loopback;
}

bool IsConnectedToInternet() {
    QFile rotas(QStringLiteral("/proc/net/route"));
    if (!rotas.open(QIODevice::ReadOnly)) return false;
    rotas.readLine();  // header
    while (!rotas.atEnd()) {
        const QStringList campos = QString::fromLatin1(rotas.readLine()).split('\t', Qt::SkipEmptyParts);
        if (campos.size() > 1 && campos[1] == QLatin1String("00000000")) return true;
    }
    return false;
}
