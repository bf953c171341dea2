// A note read from outside is taken only when its issuer's own certificate,
// valid at the issue time and vouched for by an authority this installation
// trusts, signed the very element that is read.
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/CertificadosDeTeste.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/fiscal/NotasDeTeste.h"
#include "platform/fiscal/ProvaDoEmitente.h"
#include "platform/fiscal/Xml.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const QString kCnpj = QString::fromLatin1(NotasDeTeste::CnpjEmitente);

QByteArray Nota(const QByteArray& pfx) {
    auto cert = TCertificadoA1::DeBytes(pfx, "pfx");
    return NotasDeTeste::Autorizada(NotasDeTeste::NFCeSimples(7), *cert);
}

QString Prova(const QByteArray& xml, const TRaizesConfiaveis& raizes, const QString& emitente = kCnpj) {
    TDocXml doc = LerXmlSeguro(xml);
    return ProvaDoEmitente::Provar(doc.get(), emitente, QDateTime(QDate(2026, 12, 17), QTime(10, 30), Qt::UTC), raizes);
}
}  // namespace

// Where the trusted roots come from: the company's own file, the folder the
// installation keeps, or nowhere (then nothing is proved).
TEST(ProvaDoEmitente, RaizesDaEmpresaOuDaPasta) {
    QTemporaryDir raizes, vazia;
    CertificadosDeTeste::Gravar(QDir(raizes.path()).filePath("ac.pem"), CertificadosDeTeste::CaPem());
    const QByteArray daCadeia = CertificadosDeTeste::PfxComCadeia(kCnpj, "LOJA DE TESTE LTDA", "pfx");
    const QByteArray semCadeia = CertificadosDeTeste::Pfx(kCnpj, "LOJA DE TESTE LTDA", "pfx");
    const QByteArray xml = Nota(semCadeia);
    EXPECT_EQ(Prova(xml, {{}, {}, raizes.path()}), QString());
    EXPECT_EQ(Prova(xml, {daCadeia, "pfx", vazia.path()}), QString());
    // The company's file with the wrong password gives no chain.
    EXPECT_TRUE(Prova(xml, {daCadeia, "outra", vazia.path()}).contains(QString::fromUtf8("não vem de uma autoridade")));
    EXPECT_TRUE(Prova(xml, {semCadeia, "pfx", vazia.path()}).contains(QString::fromUtf8("não vem de uma autoridade")));
    EXPECT_TRUE(Prova(xml, {}).contains(QString::fromUtf8("não vem de uma autoridade")));
}

// The signer must be the issuer, valid on the issue day; the protocol must be
// for this note's content.
TEST(ProvaDoEmitente, CertificadoDoEmitenteValidoNaEmissao) {
    QTemporaryDir raizes;
    CertificadosDeTeste::Gravar(QDir(raizes.path()).filePath("ac.pem"), CertificadosDeTeste::CaPem());
    const TRaizesConfiaveis r{{}, {}, raizes.path()};
    const QByteArray proprio = Nota(CertificadosDeTeste::Pfx(kCnpj, "LOJA DE TESTE LTDA", "pfx"));
    QByteArray outroDigVal = proprio;
    const QByteArray digVal = proprio.mid(proprio.indexOf("<digVal>") + 8, 28);
    outroDigVal.replace("<digVal>" + digVal, "<digVal>AAAAAAAAAAAAAAAAAAAAAAAAAAA=");
    struct {
        const char* caso;
        QByteArray xml;
        QString emitente;
        const char* motivo;
    } casos[] = {
        {"outro CNPJ", Nota(CertificadosDeTeste::Pfx("99888777000166", "OUTRA", "pfx")), kCnpj, "não é do emitente da nota"},
        {"emitente pedido é outro", proprio, "99888777000166", "não é do emitente da nota"},
        {"vencido na emissão",
         Nota(CertificadosDeTeste::Pfx(kCnpj, "LOJA", "pfx", QDateTime(QDate(2026, 12, 1), QTime(0, 0), Qt::UTC))), kCnpj,
         "não era válido na data de emissão"},
        {"autoassinado", Nota(CertificadosDeTeste::PfxAutoassinado(kCnpj, "LOJA", "pfx")), kCnpj, "não vem de uma autoridade"},
        {"protocolo de outro conteúdo", outroDigVal, kCnpj, "de outro conteúdo da nota"},
    };
    EXPECT_EQ(Prova(proprio, r), QString());
    for (const auto& c : casos) EXPECT_TRUE(Prova(c.xml, r, c.emitente).contains(QString::fromUtf8(c.motivo))) << c.caso << ": "
                                                                                                          << Prova(c.xml, r, c.emitente).toStdString();
}

TEST(ProvaDoEmitente, ChaveSoDeDigitosComDigitoCerto) {
    const QString boa = QStringLiteral("35261211222333000181650010000000071123456780");
    const QString certa = boa.left(43) + QString::number(ChaveAcesso::Digito(boa.left(43)));
    EXPECT_TRUE(ChaveAcesso::Conferida(certa));
    for (const QString& ruim : {certa.left(43) + QString::number((ChaveAcesso::Digito(certa.left(43)) + 1) % 10),
                                QStringLiteral("../../../../../../../../../../../../../../..x"), certa.left(43),
                                QStringLiteral("3526121122233300018A650010000000071123456780"),
                                certa.left(20) + QString::fromUtf8("٣") + certa.mid(21), certa + "0"})
        EXPECT_FALSE(ChaveAcesso::Conferida(ruim)) << ruim.toStdString();
}
