#pragma once
// Small reads and writes the service-order rules share: one statement on the
// data module's connection, in its current transaction (or, when none is
// open, in one of its own committed at once), parameters bound by name.
#include "core/data/Dados.h"
#include "platform/base/Decimal.h"
#include "platform/db/Consulta.h"

#include <QVariant>
#include <initializer_list>
#include <utility>

namespace BancoOS {
using TParams = std::initializer_list<std::pair<const char*, QVariant>>;

inline QVariant Dec(const Decimal& v) { return QVariant::fromValue(v); }
// A text bound as null when empty.
inline QVariant TextoOuNulo(const QString& v) { return v.isEmpty() ? QVariant() : QVariant(v); }

inline void Ligar(TConsulta& q, TParams params) {
    for (const auto& [nome, valor] : params) q.Param(QLatin1String(nome)) = valor;
}

// The rows of a query, read at once.
inline TConsulta Ler(TDados& d, const QString& sql, TParams params = {}, TTransacao* tr = nullptr) {
    TConsulta q(d.Conexao, sql, tr);
    Ligar(q, params);
    q.Abrir();
    return q;
}

// Rows changed by a statement.
inline int Executar(TDados& d, const QString& sql, TParams params = {}, TTransacao* tr = nullptr) {
    TConsulta q(d.Conexao, sql, tr);
    Ligar(q, params);
    q.Executar();
    return q.RegistrosAfetados();
}

// The first column of the first row; `padrao` when there is no row.
inline QVariant Valor(TDados& d, const QString& sql, TParams params = {}, const QVariant& padrao = {},
                      TTransacao* tr = nullptr) {
    TConsulta q = Ler(d, sql, params, tr);
    return q.Vazia() ? padrao : q.Campo(0).Valor();
}

inline Decimal DecimalDe(const QVariant& v) { return TCampo::ComoDecimal(v); }
inline int InteiroDe(const QVariant& v) { return static_cast<int>(TCampo::ComoInt64(v)); }
inline QString TextoDe(const QVariant& v) { return TCampo::ComoTexto(v).trimmed(); }

// Money rounding and the half-centavo tolerance of every comparison.
inline Decimal R2(const Decimal& v) { return v.Arredondado(2); }
inline const Decimal kMeioCentavo(5, 3);

const QString kAreaOS = QStringLiteral("OS");

// Undoes the level of a write the rule opened on the shared transaction (the
// whole transaction, or back to the savepoint of a caller's); a rollback that
// fails too (the connection gone) leaves it to the server.
inline void DesfazerNivel(TTransacao& tr) {
    try {
        if (tr.Ativa()) tr.Rollback();
    } catch (...) {
    }
}
}  // namespace BancoOS
