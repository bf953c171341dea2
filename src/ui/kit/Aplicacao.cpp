#include "ui/kit/Aplicacao.h"

#include "core/dialogs/Dialogo.h"

#include <QLibraryInfo>
#include <QTranslator>

TAplicacao::TAplicacao(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationDisplayName(QStringLiteral("Quintavera"));
    InstalarTraducaoDoToolkit(*this);
}

bool InstalarTraducaoDoToolkit(QCoreApplication& app) {
    // The toolkit's own windows (choosing a file, the text fields' menu) speak
    // the shop's language too. An installation may carry the file beside the
    // program; otherwise the toolkit's own translations folder has it.
    auto* traducao = new QTranslator(&app);
    for (const QString& pasta :
         {QCoreApplication::applicationDirPath() + QStringLiteral("/translations"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)})
        if (traducao->load(QStringLiteral("qtbase_pt_BR"), pasta)) return QCoreApplication::installTranslator(traducao);
    delete traducao;
    return false;
}

QString TituloDaAplicacao() {
    // Set from CONFIG.TITULO_SISTEMA when the installation names the system.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        const QString proprio = app->property("tituloDoSistema").toString().trimmed();
        if (!proprio.isEmpty()) return proprio;
    }
    return QStringLiteral("Quintavera");
}

bool ExecutarSobGancho(QObject* remetente, const std::function<void()>& acao) {
    TGanchoErro* gancho = GanchoErroAtual();
    if (!gancho && !TratadorDaAplicacao()) {
        acao();
        return true;
    }
    try {
        acao();
        return true;
    } catch (std::exception& e) {
        TratarNaAplicacao(remetente, e);
    } catch (...) {
        if (gancho) gancho->AoFalharDesconhecida(remetente);
        else throw;
    }
    return false;
}

bool TAplicacao::notify(QObject* receptor, QEvent* evento) {
    bool resultado = false;
    ExecutarSobGancho(receptor, [&] { resultado = QApplication::notify(receptor, evento); });
    return resultado;
}
