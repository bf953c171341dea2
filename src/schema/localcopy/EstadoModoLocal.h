#pragma once
// The process-wide state of TModoLocal and small helpers shared by its parts.
#include "schema/localcopy/ModoLocal.h"

#include <QString>
#include <memory>

class TConexao;

namespace ModoLocalInterno {
struct TEstado {
    bool Registrado = false;
    QStringList Argumentos;
    bool Ativo = false;
    bool ArmadaPorEste = false;
    bool Sempre = false;
    QString Papel;
    TConexao* Copia = nullptr;       // the connection given to the arming
    bool PastaXmlAnunciada = false;  // the network XML folder was announced once
};
TEstado& Estado();

extern const QString kArea;  // "Sincronizador"
QString ClasseEMensagem(const std::exception& e);
// A value of copia.ini, trimmed ("" when missing).
QString LerCopiaIni(const QString& secao, const QString& chave);
QString NomeDoExecutavel();
// A new connection to the copy, not connected yet.
std::unique_ptr<TConexao> NovaConexaoDaCopia();
// Connects it; when the copy engine refuses the first password, with the other one.
void ConectarNaCopia(TConexao& copia);
// One integer of a query in its own read-only, read-committed transaction.
qint64 ContarNaCopia(TConexao& copia, const QString& sql);
// Writes a request ('L' or 'E') to the copy in its own transaction and wakes the synchronizer.
void PedirACopia(TConexao& copia, const QString& pedido);
void Acordar();
}

namespace ModoLocalInterno {
// The keys of one section of a small ini file of the copy folder, in order.
using TChaves = QList<QPair<QString, QString>>;
TChaves LerSecao(const QString& arquivo, const QString& secao);
// Writes the file with that one section (atomically); an empty section deletes the file.
void GravarSecao(const QString& arquivo, const QString& secao, const TChaves& chaves);
}
