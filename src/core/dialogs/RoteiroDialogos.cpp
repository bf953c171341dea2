#include "core/dialogs/RoteiroDialogos.h"

#include "core/dialogs/Dialogo.h"

#include <QCoreApplication>
#include <QEvent>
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

void Anotar(TRoteiro& r, const QJsonObject& o) {
    QFile f(r.arquivo);
    if (f.open(QIODevice::Append)) f.write(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n');
}

// Closes the named windows when they show: a scripted run has no operator to
// close a window that waits for one.
class TFechaJanelas : public QObject {
public:
    TFechaJanelas(std::shared_ptr<TRoteiro> roteiro, QStringList nomes)
        : QObject(QCoreApplication::instance()), m_roteiro(std::move(roteiro)), m_nomes(std::move(nomes)) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->isWidgetType() && m_nomes.contains(o->objectName())) {
            {
                std::lock_guard<std::mutex> t(m_roteiro->trava);
                Anotar(*m_roteiro, QJsonObject{{QStringLiteral("tipo"), QStringLiteral("janela")},
                                               {QStringLiteral("titulo"), o->property("windowTitle").toString()},
                                               {QStringLiteral("nome"), o->objectName()}});
            }
            QMetaObject::invokeMethod(o, "close", Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::shared_ptr<TRoteiro> m_roteiro;
    QStringList m_nomes;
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
        Anotar(*roteiro, o);
        return resposta;
    });
    const QString janelas = qEnvironmentVariable("QUINTAVERA_ROTEIRO_JANELAS");
    if (!janelas.isEmpty() && QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(new TFechaJanelas(roteiro, janelas.split(',', Qt::SkipEmptyParts)));
    return true;
}
