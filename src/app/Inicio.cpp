#include "app/Inicio.h"

#include "core/connection/ArquivoConexao.h"
#include "core/connection/EntregaConexao.h"
#include "core/connection/InstanciaUnica.h"
#include "core/data/Dados.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/MotorFirebird.h"
#include "platform/os/SinaisDeTermino.h"
#include "ui/dialogs/Dialogo.h"
#include "ui/dialogs/RoteiroDialogos.h"
#include "ui/kit/Aplicacao.h"
#include "ui/kit/FormDialogo.h"
#include "ui/kit/Tema.h"
#include "ui/reports/EsperaRelatorio.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>

namespace {
QStringList Argumentos(int argc, char** argv) {
    QStringList a;
    for (int i = 0; i < argc; ++i) a << QString::fromLocal8Bit(argv[i]);
    return a;
}

QString NomeDoExecutavel() { return QFileInfo(PastaDoPrograma::Executavel()).fileName(); }

// Stands in for the main window until it is built: shows where the program is connected.
std::unique_ptr<QMainWindow> JanelaPrincipal(TDados& dados) {
    auto janela = std::make_unique<QMainWindow>();
    janela->setWindowTitle(QStringLiteral("Sistema DEZ Arerav"));
    auto* rotulo = new QLabel(QStringLiteral("Conectado em %1").arg(dados.Conexao.Params.EnderecoDeConexao()), janela.get());
    rotulo->setAlignment(Qt::AlignCenter);
    janela->setCentralWidget(rotulo);
    janela->resize(1024, 700);
    return janela;
}

int InicioComum(int argc, char** argv) {
    TAplicacao app(argc, argv);
    LigarTemaAoLog();
    InstalarGanchoErro();
    if (!InstalarRoteiroDoAmbiente()) InstalarJanelaDeDialogo();
    InstalarEsperaDoRelatorio();

    TInstanciaUnica instancia;
    if (!instancia.Adquirir(NomeDoExecutavel())) {
        MostrarDialogo(TTipoDialogo::tdAviso, QFileInfo(NomeDoExecutavel()).completeBaseName(),
                       QStringLiteral("O sistema já está em execução."), {QStringLiteral("OK")});
        return 0;
    }

    TDados dados;
    dados.DataModuleCreate();
    if (dados.vFechaPrograma) return 0;
    InstalarTerminoPorSinal(&app, [] { QCoreApplication::quit(); });

    auto janela = JanelaPrincipal(dados);
    DefinirFormPrincipal(janela.get());
    janela->show();
    return app.exec();
}
}

int ExecutarPrograma(int argc, char** argv) {
    BloquearSinaisDeTermino();
    // Module-initialisation wirings: the private engine root and the compiled key.
    PrepararRaizFirebird();
    InstalarChaveCompilada();
    const QStringList argumentos = Argumentos(argc, argv);
    if (ModoEntregaConexao(argumentos)) {
        QCoreApplication app(argc, argv);
        return EntregarConexao();
    }
    return InicioComum(argc, argv);
}
