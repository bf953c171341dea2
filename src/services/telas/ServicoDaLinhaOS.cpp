#include "services/telas/ServicoDaLinhaOS.h"

#include "core/dialogs/Dialogo.h"
#include "services/os/ExecucaoOS.h"

#include <QString>

#include <algorithm>

using namespace ExecucaoOS;

namespace ServicoDaLinhaOS {

bool Iniciar(TDados& d, int linha) {
    if (linha <= 0) return false;
    const QString sit = SituacaoDoServico(d, linha);
    if (!LinhaTemTecnico(d, linha)) {
        Avisar(QStringLiteral("Iniciar serviço"), QStringLiteral("Escolha o TÉCNICO da linha antes de iniciar o serviço.\r\nÉ ele quem aponta as "
                                                                 "horas e recebe a comissão · preencha a coluna Técnico do grid."));
        return false;
    }
    if (sit == QLatin1String("A")) return false;
    if (!Confirmar(QStringLiteral("Confirmação"), sit == QLatin1String("F") ? QStringLiteral("Tem certeza que Reiniciar Serviço?")
                                                                            : QStringLiteral("Tem certeza que Iniciar Serviço?")))
        return false;
    QString msg;
    const bool ok = IniciarServico(d, linha, msg);
    if (ok)
        InformarSucesso(QStringLiteral("Pronto"), msg);
    else
        Avisar(QStringLiteral("Atenção"), msg);
    return ok;
}

bool Finalizar(TDados& d, int linha) {
    if (linha <= 0 || SituacaoDoServico(d, linha) != QLatin1String("A")) return false;
    if (!LinhaTemTecnico(d, linha) &&
        !Confirmar(QStringLiteral("Técnico"), QStringLiteral("Este serviço está SEM TÉCNICO e não vai gerar comissão.\r\nFinalizar mesmo assim? "
                                                             "(Não = voltar e escolher na coluna Técnico)")))
        return false;
    if (!Confirmar(QStringLiteral("Confirmação"), QStringLiteral("Tem certeza que Finalizar Serviço?"))) return false;
    QString msg;
    const bool ok = FinalizarServico(d, linha, msg);
    if (ok)
        InformarSucesso(QStringLiteral("Pronto"), msg);
    else
        Avisar(QStringLiteral("Atenção"), msg);
    return ok;
}

bool EscolherTecnico(TDados& d, int linha) {
    if (linha <= 0) return false;
    QString codigo;
    if (!PedirTexto(QStringLiteral("Técnico do serviço"), QStringLiteral("Código do técnico"),
                    QStringLiteral("O técnico aponta as horas e recebe a comissão deste serviço. Vazio tira o técnico."), codigo, 9, {}, true))
        return false;
    // Only a code of ASCII digits names a person; empty takes the technician
    // off. Anything else is refused, never read as "nobody".
    const QString t = codigo.trimmed();
    bool ok = t.isEmpty();
    int tecnico = 0;
    if (!ok && std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
        tecnico = t.toInt(&ok);
    QString msg;
    if (!ok || !DefinirTecnicoDaLinha(d, linha, tecnico, msg)) {
        if (!ok) msg = QStringLiteral("Informe o codigo do tecnico (cadastro de Pessoas com a flag Tecnico)!");
        Avisar(QStringLiteral("Atenção"), msg);
        return false;
    }
    return true;
}

}  // namespace ServicoDaLinhaOS
