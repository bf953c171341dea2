#pragma once
// Plugs the local copy into the data module's start-up (TGanchosDados) and
// record numbering, and wraps the local-mode waits with a status window.
//
// Start-up order: take the single-instance lock; create TDados; install the
// other features' hooks; InstalarModoLocal(dados, arguments without argv[0],
// &lock, status window); DataModuleCreate; when not closing and on the copy,
// ConferirCopiaDesatualizada(dados) instead of migrating. After login:
// IniciarSincronizadorDoPapel (Sincronizador.h).
#include <QString>
#include <QStringList>
#include <functional>

class TDados;
class TInstanciaUnica;

// Shows a wait's progress: a text shows or updates the status window, an empty text closes it.
using TJanelaDeStatus = std::function<void(const QString&)>;

// Call once at start-up, before TDados::DataModuleCreate. `argumentos` are the
// command-line arguments of this run without the program itself; `instancia`,
// the single-instance lock of the run, is released before a self-restart (and
// taken back when the restart fails).
void InstalarModoLocal(TDados& dados, const QStringList& argumentos, TInstanciaUnica* instancia = nullptr,
                       TJanelaDeStatus status = {});
// The status window in force (none until installed).
void DefinirJanelaDeStatusDoModoLocal(TJanelaDeStatus status);
// The status window of one wait on the copy: opened by the first progress
// text, updated by the next ones, closed when the wait ends (an empty text)
// or when this object goes.
class TProgressoComJanela {
public:
    std::function<void(const QString&)> Aviso();
    ~TProgressoComJanela();

private:
    void Fechar();
    bool m_aberta = false;
};

// Before a cash register opens while on the copy: false with the reason when it must not open.
bool FechamentoDoServidorNaCopia(TDados& dados, QString& aMotivo);
// After connecting on the copy: a copy that lacks blocks of this executable's
// migration book does not open (asks to open on the server, or orders a new
// copy for a remote back office) and the process ends.
void ConferirCopiaDesatualizada(TDados& dados);
// The offer after the server could not be reached at opening.
void OferecerCopia(TDados& dados);
