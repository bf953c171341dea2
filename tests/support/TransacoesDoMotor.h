#pragma once
// How many transactions the engine started on a database while some work
// ran, every attachment's counted: under forced writes each one the engine
// starts costs it a synchronous write of the database header, read-only or
// not, so a path that reads and writes nothing should start none of its own.
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"

#include <functional>

inline qint64 ProximaTransacaoDoMotor(TConexao& observador) {
    TConsulta q(observador, QStringLiteral("select MON$NEXT_TRANSACTION from MON$DATABASE"));
    q.Abrir();
    return q.Campo(0).ComoInt64();
}

// `observador` is an attachment of its own to the same database: its looks
// (one transaction each) are taken out of the count.
inline qint64 TransacoesDuranteOTrabalho(TConexao& observador, const std::function<void()>& trabalho) {
    const qint64 primeira = ProximaTransacaoDoMotor(observador);
    const qint64 antes = ProximaTransacaoDoMotor(observador);
    trabalho();
    return ProximaTransacaoDoMotor(observador) - antes - (antes - primeira);
}
