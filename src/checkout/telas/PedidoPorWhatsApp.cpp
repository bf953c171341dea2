// Apart from the outcome's unit: the WhatsApp kit has its own document
// destinations, which the closing's rules name the same way.
#include "checkout/PedidoNoFechamento.h"
#include "checkout/telas/PedidoDoPrograma.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/base/Relogio.h"
#include "pos/ReimpressaoPDV.h"
#include "ui/reports/WhatsApp.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

namespace {
// One sender for two uses: registered for the sale's documents in general, and created on the spot
// by EnviarPedidoPorWhatsApp. It holds no state, so the two need not share an object.
class TWhatsAppDaVendaDoPrograma : public IWhatsAppDaVenda {
public:
    void Enviar(TDados& d, int venda, const QString& anexo, const QString& palavra) override {
        const TContatoDaVenda c = ContatoDaVenda(d, venda);
        // The attachment's path goes to the message builder as well as to the sender, so the text
        // can take account of an empty path.
        TWhatsApp::PerguntarEEnviar(QStringLiteral("Enviar %1 por WhatsApp").arg(palavra), c.Fone,
                                    MensagemDaVendaParaWhatsApp(d, venda, anexo, palavra), anexo, QStringLiteral("VENDA"), c.Nome,
                                    c.Empresa);
    }
};
}  // namespace

void InstalarWhatsAppDaVenda() { DefinirWhatsAppDaVenda(std::make_shared<TWhatsAppDaVendaDoPrograma>()); }

void EnviarPedidoPorWhatsApp(TDados& d, int venda) {
    // The PDF is made before Enviar starts. When that fails the path is empty, and the message is
    // still offered without stopping the operator.
    TWhatsAppDaVendaDoPrograma().Enviar(d, venda, GerarPDFDoPedido(d, venda), QStringLiteral("pedido"));
}

// Failure is an empty result, never a standard exception: no text for the sale, no file at the
// end, or an error on the way all look the same to the caller.
QString GerarPDFDoPedido(TDados& d, int venda, bool bobina) {
    try {
        // The same count lays out the text and sets the length of the ruled lines below, so the
        // two stay equally wide.
        const int colunas = bobina ? 48 : 80;
        const QStringList linhas = TextoDoPedido(d, venda, colunas, Relogio::Agora());
        if (linhas.isEmpty()) return {};
        QDir().mkpath(PastaDoPrograma::Arquivo(QStringLiteral("PDF")));
        const QString arquivo = PastaDoPrograma::Arquivo(QStringLiteral("PDF/Pedido %1.pdf").arg(venda, 4, 10, QLatin1Char('0')));
        // Drops the copy of an earlier run, since the name depends on the sale alone; the test at
        // the end is then about the file written now.
        QFile::remove(arquivo);
        {
            // The inner block ends the painter and then the writer, which completes the file
            // before its existence is tested.
            QPdfWriter pdf(arquivo);
            pdf.setResolution(300);
            const double largura = bobina ? 78.5 : 210.0;
            pdf.setPageSize(QPageSize(QSizeF(largura, bobina ? 600.0 : 297.0), QPageSize::Millimeter));
            pdf.setPageMargins(bobina ? QMarginsF(5, 10, 5, 10) : QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
            pdf.setTitle(QStringLiteral("Pedido %1").arg(venda, 4, 10, QLatin1Char('0')));
            QPainter p(&pdf);
            QFont fonte(QStringLiteral("Monospace"));
            fonte.setStyleHint(QFont::TypeWriter);
            fonte.setPointSizeF(bobina ? 6.5 : 9);
            p.setFont(fonte);
            const int altura = p.fontMetrics().lineSpacing();
            const int limite = p.viewport().height();
            // drawText takes the baseline, so starting at 0 would put the first line above the
            // printable area.
            int y = altura;
            static const QRegularExpression marcas(QStringLiteral("<[^>]*>"));
            for (const QString& l : linhas) {
                QString texto = l;
                // Looked for in the raw line, because removing the marks would take away a name
                // written inside <...>.
                if (l.contains(QLatin1String("linha_simples"))) texto = QString(colunas, QLatin1Char('-'));
                else if (l.contains(QLatin1String("linha_dupla"))) texto = QString(colunas, QLatin1Char('='));
                else texto.remove(marcas);
                // Cut and spacing marks mean something to a receipt printer only; they are skipped
                // before y moves, so they leave no gap.
                if (l.contains(QLatin1String("corte")) || l.contains(QLatin1String("mp_espaco"))) continue;
                // Checked before drawing, so a page is added only when a line needs it. With a
                // limit of 1000 and lines of 50, y = 950 still prints and y = 1000 opens a new
                // page.
                if (y > limite - altura) {
                    pdf.newPage();
                    y = altura;
                }
                p.drawText(0, y, texto);
                y += altura;
            }
        }
        return QFile::exists(arquivo) ? arquivo : QString();
    } catch (const std::exception&) {
        return {};
    }
}
