#include "boletos/telas/FrmVisualizarBoletos.h"

#include "boletos/emissao/ImpressaoBoleto.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "ui/kit/Botao.h"
#include "ui/kit/PaginasPdf.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStackedWidget>
#include <QVBoxLayout>

TfrmVisualizarBoletos::TfrmVisualizarBoletos(const QStringList& pdfs, QWidget* dono) : QDialog(dono), m_pdfs(pdfs) {
    setObjectName(QStringLiteral("frmVisualizarBoletos"));
    setWindowTitle(QStringLiteral("Visualizar Boleto"));
    setFont(FonteDoTexto(12));
    resize(900, 700);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("Visualizar Boleto"),
                                    QString::fromUtf8("%1 boleto(s): confira antes de imprimir.").arg(pdfs.size())));
    auto* corpo = new QWidget(this);
    auto* h = new QHBoxLayout(corpo);
    h->setContentsMargins(8, 8, 8, 8);
    lista = new QListWidget(corpo);
    lista->setObjectName(QStringLiteral("lista"));
    lista->setMaximumWidth(240);
    folhas = new QStackedWidget(corpo);
    folhas->setObjectName(QStringLiteral("folhas"));
    QString semModulo;
    const TPaginasPdf* modulo = PaginasPdf(&semModulo);
    for (const QString& pdf : pdfs) {
        lista->addItem(QFileInfo(pdf).fileName());
        if (modulo) {
            folhas->addWidget(modulo->Vista(pdf, folhas));
        } else {
            // The slip can still be printed or opened; only its picture is missing.
            auto* aviso = new QLabel(semModulo, folhas);
            aviso->setWordWrap(true);
            aviso->setAlignment(Qt::AlignCenter);
            folhas->addWidget(aviso);
        }
    }
    lista->setVisible(pdfs.size() > 1);
    connect(lista, &QListWidget::currentRowChanged, folhas, &QStackedWidget::setCurrentIndex);
    lista->setCurrentRow(0);
    h->addWidget(lista);
    h->addWidget(folhas, 1);
    caixa->addWidget(corpo, 1);
    TPainelBS* rodape = CriarRodape(this);
    rodape->setFixedHeight(64);  // in a layout the bar has no height of its own
    btnImprimir = CriarBotaoDaFuncao(rodape, QStringLiteral("F5 · Imprimir"), QStringLiteral("Manda os boletos para a impressora"),
                                     [this] {
                                         if (Imprimir()) accept();
                                     },
                                     fnImprimir);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnAbrir = CriarBotaoDaFuncao(rodape, QStringLiteral("F6 · Abrir no leitor de PDF"),
                                  QStringLiteral("Abre o boleto selecionado no programa de PDF do computador"), [this] { AbrirNoLeitor(); },
                                  fnNeutro);
    btnAbrir->setObjectName(QStringLiteral("btnAbrir"));
    CriarBotaoDaFuncao(rodape, QStringLiteral("ESC · Fechar"), QStringLiteral("Fecha sem imprimir"), [this] { reject(); }, fnSair);
    caixa->addWidget(rodape);
}

bool TfrmVisualizarBoletos::Imprimir() {
    QString semModulo;
    const TPaginasPdf* modulo = PaginasPdf(&semModulo);
    if (!modulo) {
        Avisar(QString::fromUtf8("Impressão"), semModulo, {QString::fromUtf8("Use F6 para abrir o boleto no programa de PDF e imprimir de lá.")});
        return false;
    }
    QPrinter impressora(QPrinter::HighResolution);
    QPrintDialog escolha(&impressora, this);
    escolha.setWindowTitle(QStringLiteral("Imprimir boletos"));
    if (escolha.exec() != QDialog::Accepted) return false;
    return ImprimirEm(impressora);
}

bool TfrmVisualizarBoletos::ImprimirEm(QPrinter& impressora) {
    QString semModulo;
    const TPaginasPdf* modulo = PaginasPdf(&semModulo);
    if (!modulo) return false;
    QPainter p;
    if (!p.begin(&impressora)) {
        MostrarErro(QString::fromUtf8("Impressão"), QString::fromUtf8("A impressora escolhida não aceitou os boletos."));
        return false;
    }
    const QRect area = impressora.pageLayout().paintRectPixels(impressora.resolution());
    bool primeira = true;
    for (const QString& pdf : m_pdfs) {
        for (int i = 0; i < std::max(0, modulo->Paginas(pdf)); ++i) {
            if (!primeira) impressora.newPage();
            primeira = false;
            p.drawImage(QPoint(0, 0), modulo->Pagina(pdf, i, area.size()));
        }
    }
    p.end();
    LogInfo(QStringLiteral("Boleto"), QStringLiteral("boletos impressos"), QStringLiteral("%1 boleto(s)").arg(m_pdfs.size()));
    return true;
}

void TfrmVisualizarBoletos::AbrirNoLeitor() {
    const int i = std::max(0, lista->currentRow());
    if (i >= m_pdfs.size()) return;
    try {
        AbrirPdfNoDesktop(m_pdfs[i]);
    } catch (const std::exception& e) {
        Avisar(QStringLiteral("Boleto"), MensagemDaExcecao(e));
    }
}

void TfrmVisualizarBoletos::keyPressEvent(QKeyEvent* e) {
    if (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return QDialog::keyPressEvent(e);
    if (e->key() == Qt::Key_F5) {
        if (Imprimir()) accept();
        return;
    }
    if (e->key() == Qt::Key_F6) return AbrirNoLeitor();
    QDialog::keyPressEvent(e);
}

void InstalarVisualizadorDeBoletos() {
    DefinirVisualizadorDeBoletos([](const QStringList& pdfs) {
        TfrmVisualizarBoletos janela(pdfs, QApplication::activeWindow());
        janela.exec();
    });
}
