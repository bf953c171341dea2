// The till's picture in the photo panel: loaded from the installation's
// setting when the till shows, and chosen again by a double click on it.
#include "core/data/Dados.h"
#include "core/data/TerminalDados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "pos/telas/FrmPDV.h"

#include <QFileDialog>
#include <QImageReader>
#include <QLabel>

namespace {
const QString kPDV = QStringLiteral("PDV");
}

void TFrmPDV::CarregarImagemDeFundo() {
    // The path is stored before the picture is read, so the file dialog of Image2DblClick starts
    // from it even when the file could not be loaded.
    FCaminhoFundo = LogoDaTela(d, QStringLiteral("TELA_FUNDO"), QStringLiteral("pdv"));
    if (FCaminhoFundo.isEmpty()) {
        LogAviso(kPDV, QStringLiteral("imagem de fundo"),
                 QStringLiteral("sem logo: CONFIG.TELA_FUNDO vazio e sem Img/logo-pdv ao lado do programa"));
        return;
    }
    QImageReader leitor(FCaminhoFundo);
    // Applies the orientation stored in the file, so a photo taken with the camera turned is not
    // shown on its side.
    leitor.setAutoTransform(true);
    const QImage imagem = leitor.read();
    if (imagem.isNull()) {
        // The panel keeps the picture it had.
        LogAviso(kPDV, QStringLiteral("imagem de fundo nao carregou"), FCaminhoFundo + QStringLiteral(" | ") + leitor.errorString());
        return;
    }
    // Replaced after a good read alone; the two early returns above leave the earlier picture in
    // place.
    FImagemFundo = QPixmap::fromImage(imagem);
    MostrarFotoProduto();
}

void TFrmPDV::Image2DblClick() {
    // EscolherArquivoDoFundo, when set, takes the place of the file dialog. Either way an empty
    // answer means that no file was chosen.
    const QString arquivo =
        EscolherArquivoDoFundo
            ? EscolherArquivoDoFundo()
            : QFileDialog::getOpenFileName(this, QStringLiteral("Imagem do caixa"), FCaminhoFundo,
                                           QStringLiteral("Imagens (*.png *.jpg *.jpeg *.bmp);;Todos os arquivos (*)"));
    if (arquivo.isEmpty()) return;
    // The setting is written first and the picture is then loaded back through it, so the screen
    // shows what the setting leads to. If the write fails, neither the path nor the picture
    // changes.
    if (!GravarLogoDaTela(d, QStringLiteral("TELA_FUNDO"), arquivo)) {
        LogAviso(kPDV, QStringLiteral("imagem de fundo nao gravada"), QStringLiteral("CONFIG sem linha | ") + arquivo);
        Avisar(QStringLiteral("Imagem do caixa"),
               QString::fromUtf8("A configuração da instalação ainda não foi gravada: a imagem do caixa não foi trocada."));
        return;
    }
    LogInfo(kPDV, QStringLiteral("imagem de fundo trocada"), arquivo);
    CarregarImagemDeFundo();
}
