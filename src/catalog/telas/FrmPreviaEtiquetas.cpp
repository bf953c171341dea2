#include "catalog/telas/FrmPreviaEtiquetas.h"

#include "catalog/telas/BarraDaTela.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/os/Impressao.h"
#include "ui/kit/PaginasPdf.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// More pages than a screen is worth drawing: the rest are counted, not drawn.
constexpr int kPaginasNaPrevia = 40;
}

QImage ImagemDaPaginaPdf(const QString& pdf, int pagina, const QSize& caixa) {
    const TPaginasPdf* paginas = PaginasPdf(nullptr);
    return paginas ? paginas->Pagina(pdf, pagina, caixa) : QImage();
}

bool EnviarPdfDeEtiquetas(const QString& impressora, const QString& pdf) {
    if (impressora.trimmed().isEmpty()) {
        Avisar(QStringLiteral("Impressora"),
               QString::fromUtf8("Nenhuma impressora escolhida: instale uma impressora neste computador e escolha-a em "
                                 "\"Impressora\". O arquivo das etiquetas ficou em ") + pdf + QLatin1Char('.'));
        return false;
    }
    QString erro;
    const TResultadoImpressao r = ImprimirNaFila(impressora, pdf, QStringLiteral("Etiquetas"), {}, erro);
    if (r == TResultadoImpressao::riEnviado) {
        LogInfo(QStringLiteral("Produtos"), QStringLiteral("etiquetas impressas"), impressora + QStringLiteral(" | ") + pdf);
        return true;
    }
    LogErro(QStringLiteral("Produtos"), QStringLiteral("etiquetas nao impressas"), impressora + QStringLiteral(" | ") + erro);
    Avisar(QStringLiteral("Impressora"),
           (r == TResultadoImpressao::riIndisponivel ? QString::fromUtf8("A impressora \"%1\" não está disponível: %2.")
                                                     : QString::fromUtf8("A impressora \"%1\" recusou as etiquetas: %2."))
               .arg(impressora, erro),
           {QString::fromUtf8("O arquivo das etiquetas ficou em ") + pdf + QLatin1Char('.')});
    return false;
}

bool VisualizarEtiquetas(const QString& pdf, const QString& impressora, QWidget* dono) {
    QDialog janela(dono);
    janela.setObjectName(QStringLiteral("FrmPreviaEtiquetas"));
    janela.setWindowTitle(QStringLiteral("Visualizar etiquetas"));
    janela.setFont(FonteDoTexto(12));
    janela.resize(1000, 680);
    auto* caixa = new QVBoxLayout(&janela);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(&janela, QStringLiteral("Visualizar etiquetas"),
                                    impressora.isEmpty() ? QFileInfo(pdf).fileName() : QString::fromUtf8("Saem em: ") + impressora));
    auto* rolagem = new QScrollArea(&janela);
    rolagem->setWidgetResizable(true);
    auto* folhas = new QWidget(rolagem);
    auto* coluna = new QVBoxLayout(folhas);
    coluna->setAlignment(Qt::AlignHCenter);
    QString semModulo;
    const TPaginasPdf* modulo = PaginasPdf(&semModulo);
    const int paginas = modulo ? std::max(0, modulo->Paginas(pdf)) : 0;
    if (!modulo) coluna->addWidget(new QLabel(semModulo, folhas));
    for (int i = 0; i < std::min(paginas, kPaginasNaPrevia); ++i) {
        auto* folha = new QLabel(folhas);
        folha->setPixmap(QPixmap::fromImage(ImagemDaPaginaPdf(pdf, i, QSize(900, 600))));
        coluna->addWidget(folha);
    }
    if (paginas > kPaginasNaPrevia)
        coluna->addWidget(new QLabel(QString::fromUtf8("… e mais %1 página(s).").arg(paginas - kPaginasNaPrevia), folhas));
    rolagem->setWidget(folhas);
    caixa->addWidget(rolagem, 1);
    bool impresso = false;
    auto* barra = BarraDaTela(&janela);
    CriarBotaoDaFuncao(barra, QStringLiteral("Imprimir"), QStringLiteral("Manda as etiquetas para a impressora"),
                       [&] {
                           impresso = EnviarPdfDeEtiquetas(impressora, pdf);
                           if (impresso) janela.accept();
                       },
                       fnImprimir)
        ->setObjectName(QStringLiteral("btnImprimir"));
    CriarBotaoDaFuncao(barra, QString::fromUtf8("ESC · Fechar"), QStringLiteral("Fecha sem imprimir"), [&] { janela.reject(); }, fnSair);
    caixa->addWidget(barra);
    janela.exec();
    return impresso;
}
