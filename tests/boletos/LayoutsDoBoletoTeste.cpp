// The printed layouts as the charging configuration picks them: the slip
// issued for a title carries what marks its layout, where that layout puts
// it, on the page it asks for, and the digitable line in every one of them.
#include "boletos/emissao/EmissaoBoleto.h"
#include "boletos/BoletosDeTeste.h"
#include "platform/fiscal/boleto/CodigoBoleto.h"
#include "platform/fiscal/boleto/FichaBoleto.h"
#include "sim/banco/RetornoDoBanco.h"

#include <QFile>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
// The first page of a PDF as text, and where a piece of that text lies.
class TPdfLido {
public:
    explicit TPdfLido(const QString& arquivo) {
        if (m_doc.load(arquivo) == QPdfDocument::Error::None && m_doc.pageCount() > 0) m_texto = m_doc.getAllText(0).text();
    }
    int Paginas() const { return m_doc.pageCount(); }
    const QString& Texto() const { return m_texto; }
    QSizeF PaginaMm() const { return m_doc.pagePointSize(0) * 25.4 / 72; }
    // Top left corner in mm of the first occurrence; (-1, -1) when absent.
    QPointF Onde(const QString& trecho) {
        const int i = m_texto.indexOf(trecho);
        if (i < 0) return {-1, -1};
        return m_doc.getSelectionAtIndex(0, i, trecho.size()).boundingRectangle().topLeft() * 25.4 / 72;
    }
    bool TemSemEspacos(const QString& trecho) const { return SemEspacos(m_texto).contains(SemEspacos(trecho)); }
    static QString SemEspacos(QString t) { return t.remove(QRegularExpression(QStringLiteral("\\s"))); }

private:
    QPdfDocument m_doc;
    QString m_texto;
};

class LayoutsDoBoleto : public LojaDoBoleto {
protected:
    QString Emitir(int layout) {
        Sql(QStringLiteral("update CBR_CONFIG set LAYOUT_IMPRESSAO = %1").arg(layout));
        const QList<TBoletoEmitido> b = EmitirBoletos(*dados, {10}, NaPasta(QStringLiteral("layout%1").arg(layout)));
        if (b.size() != 1) return {};
        m_linha = b[0].Linha;
        return b[0].Pdf;
    }
    QString m_linha;
};

// Where the mark lies against the compensation slip's "Local de Pagamento".
enum class TLugar { Acima, Abaixo, AoLado, Qualquer };

TEST_F(LayoutsDoBoleto, CadaLayoutDesenhaOQueOMarcaNoSeuLugar) {
    Sql(SqlTituloBoleto(10, 1, "150.50"));
    struct Caso {
        int layout;
        const char* marca;
        TLugar lugar;
        bool soNele;  // absent from the standard layout
        double largura, altura;
        bool fichaNoPe;  // the slip at the foot of the sheet
    };
    const Caso casos[] = {
        {0, "Recibo do Pagador", TLugar::Acima, false, 210, 297, false},
        {1, "Recibo do Pagador", TLugar::AoLado, false, 210, 297, false},
        {2, "FATURA", TLugar::Acima, true, 210, 297, true},
        {3, "Comprovante de Entrega", TLugar::Acima, true, 210, 297, false},
        {4, "Corte na linha pontilhada", TLugar::Acima, true, 210, 297, false},
        {5, "Comprovante de Entrega", TLugar::Abaixo, true, 210, 297, false},
        {6, "Referente ao documento", TLugar::Acima, true, 210, 297, true},
        {7, "Linha Digitável", TLugar::Qualquer, false, 80, 297, false},
        {8, "Pague com PIX", TLugar::Abaixo, true, 210, 297, false},
        {9, "Prestação de Serviços", TLugar::Acima, true, 210, 297, false},
        {10, "Recibo do Pagador", TLugar::AoLado, false, 210, 148, false},
    };
    const QString padrao = TPdfLido(Emitir(0)).Texto();
    ASSERT_FALSE(padrao.isEmpty()) << "the PDF's text could not be read";
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.layout);
        const QString arquivo = Emitir(c.layout);
        ASSERT_FALSE(arquivo.isEmpty());
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        banco_simulado::GuardarArtefato(QStringLiteral("boleto_layout_%1.pdf").arg(c.layout), f.readAll());
        TPdfLido pdf(arquivo);
        const QString marca = QString::fromUtf8(c.marca);
        EXPECT_TRUE(pdf.Texto().contains(marca)) << pdf.Texto().toStdString();
        if (c.soNele) EXPECT_FALSE(padrao.contains(marca));
        EXPECT_TRUE(pdf.TemSemEspacos(boleto::LinhaFormatada(m_linha)));
        EXPECT_NEAR(pdf.PaginaMm().width(), c.largura, 1);
        EXPECT_NEAR(pdf.PaginaMm().height(), c.altura, 1);
        const QPointF m = pdf.Onde(marca), local = pdf.Onde(QStringLiteral("Local de Pagamento"));
        switch (c.lugar) {
        case TLugar::Acima:
            EXPECT_LT(m.y(), local.y());
            break;
        case TLugar::Abaixo:
            EXPECT_GT(m.y(), local.y() + 80);  // past the whole slip
            break;
        case TLugar::AoLado:
            EXPECT_LT(m.x() + 20, local.x());
            EXPECT_NEAR(m.y(), local.y(), 12);
            break;
        case TLugar::Qualquer:
            break;
        }
        if (c.fichaNoPe) EXPECT_GT(local.y(), 180);
        if (c.layout != 7) EXPECT_GE(local.y(), 0);
    }
    banco_simulado::GuardarArtefato(QStringLiteral("boleto_layouts.txt"), (m_linha + QLatin1Char('\n')).toLatin1());
}

// The currency kind of the configuration is printed on the compensation slip,
// in the row of the document's kind.
TEST_F(LayoutsDoBoleto, EspecieDaMoedaNaFichaDeCompensacao) {
    Sql(SqlTituloBoleto(10, 1, "150.50"));
    Sql(QStringLiteral("update CBR_CONFIG set COBMOEDA = ' REAL '"));
    TPdfLido pdf(Emitir(0));
    ASSERT_FALSE(pdf.Texto().isEmpty()) << "the PDF's text could not be read";
    const QPointF moeda = pdf.Onde(QStringLiteral("REAL")), especie = pdf.Onde(QString::fromUtf8("Espécie Doc."));
    ASSERT_GE(moeda.y(), 0) << pdf.Texto().toStdString();
    EXPECT_NEAR(moeda.y(), especie.y(), 6);
    EXPECT_GT(moeda.x(), especie.x());
}

// The layout with PIX prints the bank's copy-and-paste code beside its QR
// code; the standard one draws only the QR code.
TEST_F(LayoutsDoBoleto, LayoutComPixImprimeOCodigoCopiaECola) {
    boleto::TFichaBoleto f;
    f.Banco = 77;
    f.NomeBanco = QStringLiteral("BANCO INTER");
    f.Cedente = QStringLiteral("LOJA BOLETO LTDA");
    f.Sacado = QStringLiteral("MARIA CLIENTE");
    f.Vencimento = QDate(2026, 5, 10);
    f.Valor = *Decimal::Ler(QStringLiteral("150.50"));
    f.CodigoBarras = boleto::MontarCodigoBarras(77, f.Vencimento, 15050, QString(25, QLatin1Char('1')));
    f.Linha = boleto::LinhaDigitavel(f.CodigoBarras);
    f.PixCopiaECola = QStringLiteral("00020101021226900014br.gov.bcb.pix2568pix.banco.example/qr/v2/cobv/9d36b84fc70b478fb95c12729b90ca255204"
                                     "000053039865802BR5913LOJA BOLETO6304ABCD");
    const QString pix = NaPasta(QStringLiteral("pix.pdf")), normal = NaPasta(QStringLiteral("normal.pdf"));
    f.Layout = boleto::TLayoutBoleto::PadraoPix;
    boleto::DesenharBoletoPdf(f, pix);
    f.Layout = boleto::TLayoutBoleto::Padrao;
    boleto::DesenharBoletoPdf(f, normal);
    const TPdfLido comPix(pix), padrao(normal);
    EXPECT_TRUE(comPix.Texto().contains(QStringLiteral("PIX Copia e Cola")));
    EXPECT_TRUE(comPix.TemSemEspacos(f.PixCopiaECola));
    EXPECT_TRUE(padrao.Texto().contains(QStringLiteral("Pague com PIX")));
    EXPECT_FALSE(padrao.TemSemEspacos(f.PixCopiaECola.left(40)));
    // Outside the layouts' range nothing is written.
    f.Layout = static_cast<boleto::TLayoutBoleto>(11);
    EXPECT_THROW(boleto::DesenharBoletoPdf(f, NaPasta(QStringLiteral("fora.pdf"))), std::exception);
    EXPECT_FALSE(QFile::exists(NaPasta(QStringLiteral("fora.pdf"))));
}
}  // namespace
