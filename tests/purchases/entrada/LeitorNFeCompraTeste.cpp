// The supplier's note read from outside: a signed note of the shop passes;
// each kind of bad file is refused with its own title before anything is
// staged, and a note already staged stays as it was.
#include "purchases/entrada/ConferenciaXml.h"
#include "purchases/entrada/LeitorNFeCompra.h"
#include "purchases/entrada/NotaDeFornecedor.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
class LeitorNFeCompra_ : public CompraDeTeste {
protected:
    QString Recusa(const QByteArray& xml, const QString& nome) {
        CertificadosDeTesteGravar(nome, xml);
        try {
            LeitorNFeCompra::Ler(xml, ConferenciaXml::RegrasDaEmpresa(*dados));
        } catch (const ErroNotaDoFornecedor& e) {
            return e.Titulo();
        }
        return {};
    }
    static void CertificadosDeTesteGravar(const QString& nome, const QByteArray& xml) {
        QFile f(ArtefatoCompra(nome));
        if (f.open(QIODevice::WriteOnly)) f.write(xml);
    }
};

TEST_F(LeitorNFeCompra_, NotaAssinadaDaLojaPassaComChaveEDuplicatas) {
    TNotaDeTeste t;
    t.dups = {{"001", "2027-01-20", "50.00"}, {"002", "2027-02-20", "50.00"}};
    const QByteArray xml = NotaAssinada(t, QStringLiteral("nota-boa.xml"));
    const TNotaDoFornecedor n = LeitorNFeCompra::Ler(xml, ConferenciaXml::RegrasDaEmpresa(*dados));
    EXPECT_EQ(n.Chave.size(), 44);
    EXPECT_EQ(QStringLiteral("NFe") + n.Chave, n.Nota.infNFe.Id);
    ASSERT_TRUE(n.Nota.infNFe.cobr.has_value());
    EXPECT_EQ(n.Nota.infNFe.cobr->dup.size(), 2u);
}

TEST_F(LeitorNFeCompra_, ArquivosRuinsSaoRecusadosENadaEntraNaConferencia) {
    const QByteArray boa = NotaAssinada(TNotaDeTeste(), QStringLiteral("nota-base.xml"));
    Importar(NotaAssinada([] { TNotaDeTeste t; t.numero = 55; return t; }(), QStringLiteral("nota-ja-em-conferencia.xml")));
    const QString ilegivel = QString::fromUtf8("Não foi possível ler o XML");

    QByteArray entidade = boa;
    entidade.replace("<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>");
    entidade.replace("<xNome>ATACADO FORNECEDOR LTDA</xNome>", "<xNome>&e;</xNome>");
    QByteArray alterada = boa;
    alterada.replace("<vProd>100.00</vProd>", "<vProd>900.00</vProd>");
    QByteArray outroProtocolo = boa;
    const int ch = outroProtocolo.indexOf("<chNFe>") + 7 + 40;
    outroProtocolo[ch] = outroProtocolo[ch] == '1' ? '2' : '1';
    TNotaDeTeste outra;
    outra.destinatario = QStringLiteral("11444777000161");
    QByteArray enorme = boa;
    enorme.replace("</infAdic>", "</infAdic>");
    enorme.append(QByteArray(50 * 1024 * 1024, ' '));
    QByteArray semEsquema = boa;
    semEsquema.replace("<uCom>UN</uCom>", "<uCom></uCom>");

    struct {
        const char* nome;
        QByteArray xml;
        QString titulo;
    } casos[] = {
        {"entidade-externa.xml", entidade, ilegivel},
        {"cortado.xml", boa.left(boa.size() / 2), ilegivel},
        {"byte-alterado.xml", alterada, QString::fromUtf8("Assinatura da nota não confere")},
        // Signed and protocolled whole, but by a certificate no trusted authority issued.
        {"autoassinada.xml", NotaAssinada([] { TNotaDeTeste t; t.autoassinada = true; return t; }()),
         QString::fromUtf8("Assinatura da nota não confere")},
        {"outro-destinatario.xml", NotaAssinada(outra), QString::fromUtf8("Esta nota não é para esta empresa")},
        // The authority's protocol of another note fails the proof of the note read.
        {"protocolo-de-outra.xml", outroProtocolo, QString::fromUtf8("Assinatura da nota não confere")},
        {"fora-do-esquema.xml", semEsquema, ilegivel},
        {"nota-de-credito.xml", NotaAssinada([] { TNotaDeTeste t; t.finNFe = "5"; return t; }()), QString::fromUtf8("Esta nota não é uma compra")},
        {"entrada-do-fornecedor.xml", NotaAssinada([] { TNotaDeTeste t; t.tpNF = "0"; return t; }()), QString::fromUtf8("Esta nota não é uma compra")},
    };
    for (const auto& c : casos) EXPECT_EQ(Recusa(c.xml, QLatin1String(c.nome)), c.titulo) << c.nome;
    EXPECT_EQ(Recusa(enorme, QString()), ilegivel) << "50 MiB";
    // The note staged before the bad files is untouched.
    EXPECT_EQ(Texto("select NOTA_FISCAL from XML_MASTER where CODIGO = 1"), QStringLiteral("55"));
    EXPECT_EQ(Valor("select count(*) from XML_DETAIL where FK_XML_MASTER = 1").toInt(), 1);
}

TEST_F(LeitorNFeCompra_, ArquivoGrandeDemaisNemELido) {
    const QString caminho = ArtefatoCompra(QStringLiteral("../nfe-compra-grande.xml"));
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.resize(50LL * 1024 * 1024);
    }
    try {
        LeitorNFeCompra::LerArquivo(caminho, ConferenciaXml::RegrasDaEmpresa(*dados));
        FAIL() << "aceitou 50 MiB";
    } catch (const ErroNotaDoFornecedor& e) {
        EXPECT_TRUE(e.Detalhe().contains(QStringLiteral("limite"))) << e.Detalhe().toStdString();
    }
    QFile::remove(caminho);
}
}  // namespace
