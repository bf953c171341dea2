#include "services/nfse/ProvedorNFSe.h"

#include "platform/base/Excecao.h"

#include <QFile>
#include <algorithm>

static void IniciarCatalogoNFSe() { Q_INIT_RESOURCE(catalogo_nfse); }

namespace {
TEnderecosNFSe& Ambiente(TProvedorNFSe& p, const QString& ambiente) {
    if (ambiente == QLatin1String("producao")) return p.producao;
    if (ambiente == QLatin1String("homologacao")) return p.homologacao;
    throw Excecao(QStringLiteral("Catalogo de provedores de NFS-e: ambiente desconhecido \"%1\".").arg(ambiente));
}

QString& Endereco(TEnderecosNFSe& e, const QString& tipo) {
    if (tipo == QLatin1String("recepcao")) return e.recepcao;
    if (tipo == QLatin1String("geracao")) return e.geracao;
    if (tipo == QLatin1String("sincrono")) return e.sincrono;
    if (tipo == QLatin1String("link")) return e.link;
    throw Excecao(QStringLiteral("Catalogo de provedores de NFS-e: endereco desconhecido \"%1\".").arg(tipo));
}
}  // namespace

const TCatalogoProvedoresNFSe& TCatalogoProvedoresNFSe::Padrao() {
    static const TCatalogoProvedoresNFSe catalogo = [] {
        IniciarCatalogoNFSe();
        QFile f(QStringLiteral(":/nfse/ProvedoresNFSe.txt"));
        if (!f.open(QIODevice::ReadOnly))
            throw Excecao(QStringLiteral("Catalogo de provedores de NFS-e ausente do programa."));
        return DoTexto(QString::fromUtf8(f.readAll()));
    }();
    return catalogo;
}

TCatalogoProvedoresNFSe TCatalogoProvedoresNFSe::DoTexto(const QString& aTexto) {
    TCatalogoProvedoresNFSe c;
    int numero = 0;
    for (const QString& bruta : aTexto.split(QLatin1Char('\n'))) {
        ++numero;
        const QString linha = bruta.trimmed();
        if (linha.isEmpty() || linha.startsWith(QLatin1Char('#'))) continue;
        const QStringList f = linha.split(QLatin1Char('|'));
        const auto malformada = [&] {
            return Excecao(QStringLiteral("Catalogo de provedores de NFS-e: linha %1 malformada.").arg(numero));
        };
        if (f[0] == QLatin1String("P") && f.size() == 5) {
            TProvedorNFSe p;
            p.nome = f[1];
            p.versao = f[2];
            p.layoutNacional = f[3] == QLatin1String("nacional");
            const QStringList exige = f[4].split(QLatin1Char(','), Qt::SkipEmptyParts);
            p.exigeLogin = exige.contains(QLatin1String("login"));
            p.exigeChave = exige.contains(QLatin1String("chave"));
            p.exigeFrase = exige.contains(QLatin1String("frase"));
            p.exigeChaveAut = exige.contains(QLatin1String("chaveaut"));
            c.m_provedores.push_back(p);
        } else if (f[0] == QLatin1String("U") && f.size() == 6) {
            auto* p = const_cast<TProvedorNFSe*>(c.Provedor(f[1], f[2]));
            if (!p) throw malformada();
            Endereco(Ambiente(*p, f[3]), f[4]) = f[5];
        } else if (f[0] == QLatin1String("M") && f.size() == 4) {
            bool ok = false;
            const int ibge = f[1].toInt(&ok);
            if (!ok || ibge <= 0 || !c.Provedor(f[2], f[3])) throw malformada();
            c.m_municipios.insert(ibge, {f[2], f[3]});
        } else {
            throw malformada();
        }
    }
    return c;
}

const TProvedorNFSe* TCatalogoProvedoresNFSe::Provedor(const QString& aNome) const {
    const QString nome = aNome.trimmed();
    for (const auto& p : m_provedores)
        if (p.nome.compare(nome, Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

const TProvedorNFSe* TCatalogoProvedoresNFSe::Provedor(const QString& aNome, const QString& aVersao) const {
    for (const auto& p : m_provedores)
        if (p.nome.compare(aNome.trimmed(), Qt::CaseInsensitive) == 0 && p.versao == aVersao) return &p;
    return nullptr;
}

const TProvedorNFSe* TCatalogoProvedoresNFSe::ProvedorDoMunicipio(int aIbge) const {
    const auto it = m_municipios.find(aIbge);
    return it == m_municipios.end() ? nullptr : Provedor(it->first, it->second);
}

QStringList TCatalogoProvedoresNFSe::Nomes() const {
    QStringList nomes;
    for (const auto& p : m_provedores)
        if (!nomes.contains(p.nome, Qt::CaseInsensitive)) nomes << p.nome;
    std::sort(nomes.begin(), nomes.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return nomes;
}
