#include "ui/kit/Aplicacao.h"

#include "core/dialogs/Dialogo.h"

TAplicacao::TAplicacao(int& argc, char** argv) : QApplication(argc, argv) {}

bool ExecutarSobGancho(QObject* remetente, const std::function<void()>& acao) {
    TGanchoErro* gancho = GanchoErroAtual();
    if (!gancho) {
        acao();
        return true;
    }
    try {
        acao();
        return true;
    } catch (const std::exception& e) {
        gancho->AoFalhar(remetente, e);
    } catch (...) {
        gancho->AoFalharDesconhecida(remetente);
    }
    return false;
}

bool TAplicacao::notify(QObject* receptor, QEvent* evento) {
    bool resultado = false;
    ExecutarSobGancho(receptor, [&] { resultado = QApplication::notify(receptor, evento); });
    return resultado;
}
