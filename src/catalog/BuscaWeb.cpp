#include "catalog/BuscaWeb.h"

#include <QUrl>

namespace {
struct TSite {
    const char* nome;
    const char* endereco;  // the site's own address
    const char* antes;     // path and query key before the terms
    const char* depois;
    char branco;
};
const TSite kSites[] = {
    {"Google Shopping", "https://www.google.com.br", "/search?q=", "&tbm=shop", '+'},
    {"Amazon Brasil", "https://www.amazon.com.br", "/s?k=", "", '+'},
    {"Mercado Livre", "https://lista.mercadolivre.com.br", "/", "", '-'},
    {"Buscapé", "https://www.buscape.com.br", "/search?q=", "", '+'},
    {"Zoom", "https://www.zoom.com.br", "/search?q=", "", '+'},
    {"Magazine Luiza", "https://www.magazineluiza.com.br", "/busca/", "", '-'},
    {"Americanas", "https://www.americanas.com.br", "/busca/", "", '-'},
    {"Casas Bahia", "https://www.casasbahia.com.br", "/", "", '-'},
    {"Ponto Frio", "https://www.pontofrio.com.br", "/", "/b", '-'},
    {"Extra", "https://www.extra.com.br", "/busca/", "/b", '-'},
    {"Kabum", "https://www.kabum.com.br", "/busca/", "", '-'},
    {"Shopee", "https://shopee.com.br", "/search?keyword=", "", '+'},
    {"Ali-Express", "https://pt.aliexpress.com", "/wholesale?catId=0&SearchText=", "", '+'},
    {"OLX", "https://www.olx.com.br", "/brasil?q=", "", '+'},
    {"Enjoei", "https://www.enjoei.com.br", "/busca/", "", '+'},
};
constexpr int kQuantos = int(sizeof kSites / sizeof kSites[0]);
}  // namespace

const QStringList& SitesDaBuscaWeb() {
    static const QStringList nomes = [] {
        QStringList n;
        for (const TSite& s : kSites) n << QString::fromUtf8(s.nome);
        return n;
    }();
    return nomes;
}

QString EnderecoDaBuscaWeb(int site, const QString& texto) {
    if (site < 0 || site >= kQuantos) return {};
    const TSite& s = kSites[site];
    // Letters, digits and the blank's stand-in go as typed; anything that
    // would start another part of the address (/ ? # & % ...) is encoded.
    QStringList partes;
    for (const QString& palavra : texto.split(QLatin1Char(' ')))
        partes << QString::fromLatin1(QUrl::toPercentEncoding(palavra));
    return QString::fromLatin1(s.endereco) + QString::fromLatin1(s.antes) + partes.join(QLatin1Char(s.branco)) +
           QString::fromLatin1(s.depois);
}
