#include "core/dialogs/RoteiroDialogos.h"

#include "core/dialogs/Dialogo.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <memory>
#include <mutex>

namespace {
struct TRoteiro {
    QString arquivo;
    QStringList respostas;
    std::mutex trava;
};

int Responder(TRoteiro& r, const TPedidoDialogo& p) {
    if (!r.respostas.isEmpty()) return r.respostas.takeFirst().trimmed().toInt();
    return (p.padrao >= 0 && p.padrao < p.botoes.size()) ? p.padrao : -1;
}
}

namespace {
bool g_instalado = false;
}

bool RoteiroInstalado() { return g_instalado; }

bool InstalarRoteiroDoAmbiente() {
    const QString arquivo = qEnvironmentVariable("QUINTAVERA_ROTEIRO_DIALOGOS");
    if (arquivo.isEmpty()) return false;
    g_instalado = true;
    auto roteiro = std::make_shared<TRoteiro>();
    roteiro->arquivo = arquivo;
    const QString respostas = qEnvironmentVariable("QUINTAVERA_RESPOSTAS_DIALOGOS");
    if (!respostas.isEmpty()) roteiro->respostas = respostas.split(',');
    DefinirApresentadorDialogo([roteiro](const TPedidoDialogo& p) {
        std::lock_guard<std::mutex> t(roteiro->trava);
        TRespostaDialogo resposta;
        resposta.botao = Responder(*roteiro, p);
        resposta.texto = p.textoInicial;
        QJsonObject o{{QStringLiteral("tipo"), static_cast<int>(p.tipo)},
                      {QStringLiteral("titulo"), p.titulo},
                      {QStringLiteral("mensagem"), p.forma == TPedidoDialogo::Forma::Padrao ? p.mensagem : p.pergunta},
                      {QStringLiteral("botoes"), QJsonArray::fromStringList(p.botoes)},
                      {QStringLiteral("resposta"), resposta.botao}};
        QFile f(roteiro->arquivo);
        if (f.open(QIODevice::Append)) f.write(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n');
        return resposta;
    });
    return true;
}
