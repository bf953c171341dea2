#pragma once
// The NFS-e providers the program speaks to and the provider of each city,
// read from the catalogue shipped with the program (catalogo/ProvedoresNFSe.txt).
// A provider is named without prefix ("PadraoNacional", "IPM"); the national
// standard is the provider a city uses once it joined the national issuer.
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace ProvedoresNFSe {
inline const QString PadraoNacional = QStringLiteral("PadraoNacional");
inline const QString IPM = QStringLiteral("IPM");
inline const QString ISSNet = QStringLiteral("ISSNet");
}

// The addresses of one environment of a provider.
struct TEnderecosNFSe {
    QString recepcao, geracao, sincrono, link;
    // A set can send when it has a batch, single-note or synchronous address.
    bool TemEnvio() const { return !recepcao.isEmpty() || !geracao.isEmpty() || !sincrono.isEmpty(); }
};

// What the engine knows of a provider and version.
struct TProvedorNFSe {
    QString nome;
    QString versao;
    bool layoutNacional = false;
    bool exigeLogin = false, exigeChave = false, exigeFrase = false, exigeChaveAut = false;
    TEnderecosNFSe producao, homologacao;
};

class TCatalogoProvedoresNFSe {
public:
    // The catalogue shipped with the program.
    static const TCatalogoProvedoresNFSe& Padrao();
    // A catalogue from its text (the shipped one, or a test's). Raises on a malformed line.
    static TCatalogoProvedoresNFSe DoTexto(const QString& aTexto);

    // The provider of the name (case-insensitive), any version; nullptr when unknown.
    const TProvedorNFSe* Provedor(const QString& aNome) const;
    const TProvedorNFSe* Provedor(const QString& aNome, const QString& aVersao) const;
    // The provider the catalogue links to the city; nullptr when none.
    const TProvedorNFSe* ProvedorDoMunicipio(int aIbge) const;
    // The provider names, sorted ignoring case.
    QStringList Nomes() const;

private:
    std::vector<TProvedorNFSe> m_provedores;
    QMap<int, std::pair<QString, QString>> m_municipios;   // IBGE -> provider, version
};
