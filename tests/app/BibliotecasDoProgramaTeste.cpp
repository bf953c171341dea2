// The libraries the opening does not use are not loaded before main(): the
// loader's list for the executable leaves them out (they open at their first
// use), and the program's own modules beside it open with their entries.
#include "platform/base/BibliotecaSobDemanda.h"
#include "registers/telas/CameraDoSistema.h"
#include "support/Ambiente.h"
#include "ui/kit/PaginasPdf.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

namespace {
// Every library the loader maps for the executable before main(), by file name.
QStringList CarregadasAntesDoMain() {
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {ExecutavelQuintavera()});
    if (!ldd.waitForFinished(60000)) return {};
    QStringList nomes;
    for (const QString& linha : QString::fromLocal8Bit(ldd.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
        nomes << linha.trimmed().section(' ', 0, 0).section('/', -1);
    return nomes;
}

TEST(BibliotecasDoPrograma, AsDeUsoOcasionalNaoCarregamAntesDoMain) {
    const QStringList carregadas = CarregadasAntesDoMain();
    struct TCaso {
        const char* prefixo;
        bool antesDoMain;
    };
    const TCaso casos[] = {
        {"libcurl.so", false},        {"libmariadb.so", false},   {"libcups.so", false},
        {"libQt6Multimedia", false},  {"libQt6Pdf", false},       {"libpulse.so", false},
        {"libqrencode.so", false},    {"libzint.so", false},
        {"libQt6Widgets.so", true},   {"libfbclient.so", true},
    };
    for (const TCaso& c : casos) {
        const bool achada = std::any_of(carregadas.begin(), carregadas.end(),
                                        [&](const QString& n) { return n.startsWith(QLatin1String(c.prefixo)); });
        EXPECT_EQ(achada, c.antesDoMain) << c.prefixo << "\n" << carregadas.join('\n').toStdString();
    }
}

TEST(BibliotecasDoPrograma, ModulosAoLadoDoProgramaAbremComSuasEntradas) {
    TCriarCameraDoSistema criar = nullptr;
    EXPECT_EQ(AbrirModuloDoPrograma(QStringLiteral("libquintavera_camera.so"), QStringLiteral("a câmera"),
                                    {FuncaoDaBiblioteca("AreravCriarCameraDoSistema", criar)}),
              QString());
    ASSERT_NE(criar, nullptr);
    const std::unique_ptr<ICameraDoSistema> camera(criar());
    EXPECT_GE(camera->Entradas().size(), 0);
    QString erro;
    const TPaginasPdf* pdf = PaginasPdf(&erro);
    ASSERT_NE(pdf, nullptr) << erro.toStdString();
    EXPECT_EQ(pdf->Paginas(QStringLiteral(ARERAV_FONTE_DIR "/nao-ha.pdf")), -1);
}
}  // namespace
