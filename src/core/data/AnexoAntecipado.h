#pragma once
// The shop database's attachment made ahead of time, on a worker started at
// the first line of the program: the engine's first load and the attach are
// most of the connection's time, and they need neither the screen nor the
// data module's dialogs. The worker reads the folder's connection settings
// as the data module will (without its warnings), and only when they read
// cleanly and name a database on this computer (a server that does not
// answer would hold the worker, and the data module after it) it attaches
// and runs the engine's session settings; then, until the data module asks
// for it, it prepares the reads the steps before the login will make (see
// ComandosDaAbertura.h). The data module takes that
// attachment only when its own final parameters are the same text; in any
// other case (the local copy, a changed file, a failed worker) it is dropped
// and the data module attaches as it always did, showing its own errors: the
// worker never logs or shows anything.
#include "core/data/ComandosDaAbertura.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <mutex>
#include <thread>

namespace Firebird { class IAttachment; }
class TConexao;
class TParametrosConexao;

class TAnexoAntecipado {
public:
    // Starts the worker on the program folder `pasta`; it prepares `leituras`
    // (the reads the start-up makes before the login).
    explicit TAnexoAntecipado(const QString& pasta, QStringList leituras = ComandosDaAbertura(TMomentoDaAbertura::AntesDoLogin));
    // Joins the worker; an attachment nobody took is detached.
    ~TAnexoAntecipado();
    TAnexoAntecipado(const TAnexoAntecipado&) = delete;
    TAnexoAntecipado& operator=(const TAnexoAntecipado&) = delete;

    // Stops the worker's preparing at its next statement and waits for it
    // (never longer than the one statement the caller would otherwise
    // prepare itself). The attachment when it was made with exactly
    // `params`, with the engine's version its session settings read; null
    // otherwise, and one made with other parameters is detached beside the
    // caller. Gives an attachment once.
    Firebird::IAttachment* Tomar(const TParametrosConexao& params, QString& versaoDoMotor);
    // Stops the worker's preparing and waits for it (tests).
    void Esperar();
    // Waits for the worker to end by itself (tests).
    void EsperarOFim();
    // How many of the reads the worker prepared (tests).
    int Preparadas() const { return m_preparadas.load(); }

private:
    void Antecipar(const QString& pasta);
    void PrepararLeituras(TConexao& conexao);
    void Soltar(Firebird::IAttachment* anexo);

    std::once_flag m_juntado;
    const QStringList m_leituras;
    std::atomic<bool> m_parar{false};
    std::atomic<int> m_preparadas{0};
    QString m_parametros;
    QString m_versao;
    Firebird::IAttachment* m_anexo = nullptr;
    // Declared after what they write: they start last and are joined first.
    std::thread m_trabalho;
    std::thread m_soltura;
};
