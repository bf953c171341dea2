// The camera dialog on a computer without a camera: it says so, and offers
// neither taking nor using a photo.
#include "registers/telas/Webcam.h"
#include "ui/kit/Botao.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {
TEST(Camera, SemCameraDizQueNaoHa) {
    if (!TWebcam::Listar().isEmpty()) GTEST_SKIP() << "este computador tem uma câmera";
    EXPECT_FALSE(TWebcam::Disponivel());
    TfrmCapturaFoto dialogo;
    dialogo.show();
    EXPECT_EQ(dialogo.lbAviso->text(), QString::fromUtf8("Nenhuma câmera foi encontrada neste computador."));
    EXPECT_FALSE(dialogo.btTirar->isVisible());
    EXPECT_FALSE(dialogo.btUsar->isVisible());
    QTest::keyClick(&dialogo, Qt::Key_F2);
    EXPECT_TRUE(dialogo.Foto().isNull());
    TWebcam cam;
    EXPECT_FALSE(cam.Iniciar(0, &dialogo, dialogo.rect()));
    EXPECT_EQ(cam.Falha(), TFalhaWebcam::fwSemDispositivo);
    EXPECT_TRUE(TWebcam::TextoDaFalha(TFalhaWebcam::fwEmUso).startsWith(QString::fromUtf8("A câmera está sendo usada por outro programa.")));
}
}  // namespace
