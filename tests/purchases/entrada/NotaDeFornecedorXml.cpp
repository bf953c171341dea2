#include "purchases/entrada/NotaDeFornecedorXml.h"

#include "platform/fiscal/CertificadosDeTeste.h"
#include "platform/fiscal/NotasDeTeste.h"
#include "platform/fiscal/Assinatura.h"

#include <QDir>
#include <QFile>
#include <map>
#include <memory>

namespace {
Decimal D(const QString& t) { return *Decimal::Ler(t); }

const TCertificadoA1& CertificadoDoFornecedor(const QString& cnpj, bool autoassinado) {
    static std::map<QString, std::shared_ptr<TCertificadoA1>> certificados;
    auto& c = certificados[cnpj + (autoassinado ? QStringLiteral("/auto") : QString())];
    const QString titular = QStringLiteral("ATACADO FORNECEDOR LTDA");
    if (!c)
        c = TCertificadoA1::DeBytes(autoassinado ? CertificadosDeTeste::PfxAutoassinado(cnpj, titular, QStringLiteral("s"))
                                                 : CertificadosDeTeste::Pfx(cnpj, titular, QStringLiteral("s")),
                                    QStringLiteral("s"));
    return *c;
}
}  // namespace

QString ArtefatoCompra(const QString& nome) {
    const QString pasta = QStringLiteral(ARERAV_ARTEFATOS_DIR "/nfe-compra");
    QDir().mkpath(pasta);
    return pasta + QLatin1Char('/') + nome;
}

TNFe MontarNota(const TNotaDeTeste& t) {
    TNFe n = NotasDeTeste::NFCeSimples(t.numero);
    TInfNFe& inf = n.infNFe;
    n.infNFeSupl.reset();
    inf.ide.mod = QStringLiteral("55");
    inf.ide.serie = t.serie;
    inf.ide.tpImp = QStringLiteral("1");
    inf.ide.indFinal = QStringLiteral("0");
    inf.ide.indPres = QStringLiteral("9");
    inf.ide.finNFe = t.finNFe;
    inf.ide.tpNF = t.tpNF;
    inf.emitente.CRT = t.crt;
    inf.emitente.CNPJ = t.cnpjEmitente;
    inf.emitente.xNome = QStringLiteral("ATACADO FORNECEDOR LTDA");
    inf.emitente.enderEmit.UF = t.ufEmitente;
    if (t.ufEmitente != QLatin1String("SP")) inf.ide.idDest = QStringLiteral("2");
    TDest dest;
    dest.CNPJ = t.destinatario;
    dest.xNome = QStringLiteral("LOJA COMPRADORA LTDA");
    dest.enderDest = TEndereco{"AV PAULISTA", "1000", "", "BELA VISTA", "3550308", "SAO PAULO", "SP", "01310100", "1058", "BRASIL", ""};
    dest.indIEDest = QStringLiteral("9");
    inf.dest = dest;
    const TDet modelo = inf.det.front();
    inf.det.clear();
    int nItem = 0;
    for (const TItemDeTeste& i : t.itens) {
        TDet d = modelo;
        d.nItem = QString::number(++nItem);
        TProd& p = d.prod;
        p.cProd = i.cProd;
        p.xProd = i.xProd;
        p.cEAN = i.cEAN;
        p.cEANTrib = i.cEAN;
        p.CFOP = i.CFOP;
        p.NCM = i.NCM;
        p.uCom = i.uCom;
        p.uTrib = i.uTrib;
        p.qCom = D(i.qCom);
        p.qTrib = D(i.qTrib);
        p.vProd = D(i.vProd);
        p.vUnCom = D(i.vProd).Dividido(D(i.qCom), 4);
        p.vUnTrib = D(i.vProd).Dividido(D(i.qTrib), 4);
        if (!i.vFrete.isEmpty()) p.vFrete = D(i.vFrete);
        TICMS& icms = d.imposto.ICMS;
        if (i.icms == TItemDeTeste::Icms::St60) {
            icms = TICMS{};
            icms.grupo = TGrupoICMS::ICMS60;
            icms.orig = QStringLiteral("0");
            icms.CST = QStringLiteral("60");
            icms.vBCSTRet = D(QStringLiteral("55.56"));
            icms.pST = D(QStringLiteral("18.00"));
            icms.vICMSSubstituto = D(QStringLiteral("2.00"));
            icms.vICMSSTRet = D(i.vICMSSTRet);
        } else if (i.icms == TItemDeTeste::Icms::Simples) {
            icms = TICMS{};
            icms.grupo = TGrupoICMS::ICMSSN102;
            icms.orig = QStringLiteral("0");
            icms.CSOSN = QStringLiteral("102");
        } else {
            icms.vBC = D(i.vProd);
            icms.vICMS = (D(i.vProd) * D(QStringLiteral("0.18"))).Arredondado(2);
        }
        d.imposto.PIS->vBC = D(i.vProd);
        d.imposto.PIS->valor = (D(i.vProd) * D(QStringLiteral("0.0165"))).Arredondado(2);
        d.imposto.COFINS->vBC = D(i.vProd);
        d.imposto.COFINS->valor = (D(i.vProd) * D(QStringLiteral("0.076"))).Arredondado(2);
        inf.det.push_back(d);
    }
    TICMSTot& tot = inf.total.ICMSTot;
    tot = TICMSTot{};
    for (const TDet& d : inf.det) {
        tot.vProd += d.prod.vProd;
        tot.vBC += d.imposto.ICMS.vBC.value_or(Decimal());
        tot.vICMS += d.imposto.ICMS.vICMS.value_or(Decimal());
        tot.vPIS += *d.imposto.PIS->valor;
        tot.vCOFINS += *d.imposto.COFINS->valor;
        tot.vFrete += d.prod.vFrete.value_or(Decimal());
    }
    if (!t.vFreteNota.isEmpty()) tot.vFrete += D(t.vFreteNota);
    tot.vNF = tot.vProd + tot.vFrete;
    inf.transp.modFrete = QStringLiteral("0");
    if (!t.dups.empty()) {
        TCobr c;
        for (const TDupDeTeste& x : t.dups) c.dup.push_back(TDup{x.nDup, QDate::fromString(x.dVenc, Qt::ISODate), D(x.vDup)});
        inf.cobr = c;
    }
    inf.pag.detPag.front().vPag = tot.vNF;
    return n;
}

QByteArray NotaAssinada(const TNotaDeTeste& t, const QString& nome) {
    const QByteArray xml = NotasDeTeste::Autorizada(MontarNota(t), CertificadoDoFornecedor(t.cnpjEmitente, t.autoassinada));
    if (!nome.isEmpty()) CertificadosDeTeste::Gravar(ArtefatoCompra(nome), xml);
    return xml;
}

