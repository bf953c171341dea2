#include "fiscal/nfe/telas/FrmVisualizarDanfe.h"

#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/nfe/ImpressaoNFe.h"
#include "platform/base/Excecao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QApplication>
#include <QPdfDocument>
#include <QPdfView>
#include <QVBoxLayout>

TFrmVisualizarDanfe::TFrmVisualizarDanfe(const QString& pdf, const QString& impressora, QWidget* dono)
    : QDialog(dono), m_pdf(pdf), m_impressora(impressora) {
    setObjectName(QStringLiteral("FrmVisualizarDanfe"));
    setWindowTitle(QStringLiteral("Visualizar DANFE"));
    setFont(FonteDoTexto(12));
    resize(620, 760);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(CriarCabecalho(this, QStringLiteral("Visualizar DANFE"),
                                     QStringLiteral("Confira o cupom antes de mandar para a impressora.")));
    m_documento = new QPdfDocument(this);
    m_documento->load(pdf);
    m_vista = new QPdfView(this);
    m_vista->setDocument(m_documento);
    m_vista->setPageMode(QPdfView::PageMode::MultiPage);
    m_vista->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    layout->addWidget(m_vista, 1);

    auto* rodape = new TPainelBS(this);
    rodape->SetCorFundo(clBranco);
    rodape->SetLinhaTopo(true);
    rodape->setFixedHeight(64);
    btnImprimir = CriarBotaoDaFuncao(rodape, QStringLiteral("F5 · Imprimir"),
                                     QStringLiteral("Manda o cupom para a impressora"), [this] {
                                         if (Imprimir()) accept();
                                     }, fnProcessar);
    btnFechar = CriarBotaoDaFuncao(rodape, QStringLiteral("ESC · Fechar"), QStringLiteral("Fecha sem imprimir"),
                                   [this] { reject(); }, fnSair);
    layout->addWidget(rodape);
}

bool TFrmVisualizarDanfe::Imprimir() {
    try {
        ImpressaoNFe::ImprimirPdf(m_pdf, m_impressora);
        return true;
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("Fiscal"), QStringLiteral("impressao da visualizacao"), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Impressão"), MensagemDaExcecao(e));
        return false;
    }
}

void InstalarVisualizadorDanfe() {
    ImpressaoNFe::DefinirVisualizador([](const QString& pdf, const QString& impressora) {
        TFrmVisualizarDanfe janela(pdf, impressora, QApplication::activeWindow());
        janela.exec();
    });
}
