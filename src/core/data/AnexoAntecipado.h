#pragma once
// The shop database's attachment made ahead of time, on a worker started at
// the first line of the program: the engine's first load and the attach are
// most of the connection's time, and they need neither the screen nor the
// data module's dialogs. The worker reads the folder's connection settings
// as the data module will (without its warnings), and only when they read
// cleanly and name a database on this computer (a server that does not
// answer would hold the worker, and the data module after it) it attaches
// and runs the engine's session settings. The data module takes that
// attachment only when its own final parameters are the same text; in any
// other case (the local copy, a changed file, a failed worker) it is dropped
// and the data module attaches as it always did, showing its own errors: the
// worker never logs or shows anything.
#include <QString>
#include <mutex>
#include <thread>

namespace Firebird { class IAttachment; }
class TParametrosConexao;

class TAnexoAntecipado {
public:
    // Starts the worker on the program folder `pasta`.
    explicit TAnexoAntecipado(const QString& pasta);
    // Joins the worker; an attachment nobody took is detached.
    ~TAnexoAntecipado();
    TAnexoAntecipado(const TAnexoAntecipado&) = delete;
    TAnexoAntecipado& operator=(const TAnexoAntecipado&) = delete;

    // Waits for the worker. The attachment when it was made with exactly
    // `params`, with the engine's version its session settings read; null
    // otherwise, and one made with other parameters is detached beside the
    // caller. Gives an attachment once.
    Firebird::IAttachment* Tomar(const TParametrosConexao& params, QString& versaoDoMotor);
    // Waits for the worker (tests).
    void Esperar();

private:
    void Antecipar(const QString& pasta);
    void Soltar(Firebird::IAttachment* anexo);

    std::once_flag m_juntado;
    QString m_parametros;
    QString m_versao;
    Firebird::IAttachment* m_anexo = nullptr;
    // Declared after what they write: they start last and are joined first.
    std::thread m_trabalho;
    std::thread m_soltura;
};
