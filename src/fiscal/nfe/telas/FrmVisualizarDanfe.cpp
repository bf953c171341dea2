/*
 * Shows a finished PDF in a modal window and sends that same file to the printer when the user
 * asks for it. Drawing the pages depends on an optional PDF module, while printing goes through
 * ImpressaoNFe and works without it. InstalarVisualizadorDanfe hands ImpressaoNFe a callback that
 * opens this window, so it has to run before a preview is wanted.
 */
#include "fiscal/nfe/telas/FrmVisualizarDanfe.h"

#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/nfe/ImpressaoNFe.h"
#include "platform/base/Excecao.h"
#include "ui/kit/PaginasPdf.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QApplication>
#include <QLabel>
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
    QString semModulo;
    // Without the module PaginasPdf returns null and leaves the reason in semModulo, which is
    // shown in place of the pages; m_paginas then stays at -1.
    if (const TPaginasPdf* modulo = PaginasPdf(&semModulo)) {
        m_paginas = modulo->Paginas(pdf);
        layout->addWidget(modulo->Vista(pdf, this), 1);
    } else {
        // The receipt can still be printed; only its picture is missing.
        auto* aviso = new QLabel(semModulo, this);
        aviso->setWordWrap(true);
        aviso->setAlignment(Qt::AlignCenter);
        layout->addWidget(aviso, 1);
    }

    auto* rodape = new TPainelBS(this);
    rodape->SetCorFundo(clBranco);
    rodape->SetLinhaTopo(true);
    rodape->setFixedHeight(64);
    btnImprimir = CriarBotaoDaFuncao(rodape, QStringLiteral("F5 · Imprimir"),
                                     QStringLiteral("Manda o cupom para a impressora"), [this] {
                                         // The button, not Imprimir, closes the window, so a
                                         // direct call to Imprimir leaves it open even after a
                                         // successful print.
                                         if (Imprimir()) accept();
                                     }, fnProcessar);
    btnFechar = CriarBotaoDaFuncao(rodape, QStringLiteral("ESC · Fechar"), QStringLiteral("Fecha sem imprimir"),
                                   [this] { reject(); }, fnSair);
    layout->addWidget(rodape);
}

// An exception from the printing ends here as a log entry, an error box and false, so it never
// travels up through Qt's event handling.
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
        // activeWindow() may be null, and the preview then opens without a parent. exec() holds
        // the callback until the window closes, and its result is dropped because any printing has
        // already happened inside.
        TFrmVisualizarDanfe janela(pdf, impressora, QApplication::activeWindow());
        janela.exec();
    });
}
