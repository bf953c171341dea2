#pragma once
// A database with the program's whole schema (the embedded base schema and
// migration book), for tests of other subsystems. The schema is built once per
// change of the embedded SQL into a cache file and copied for each test.
#include "platform/db/Conexao.h"
#include "platform/db/ParametrosConexao.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

class TBancoMigrado {
public:
    TBancoMigrado();
    const QString& Arquivo() const { return m_arquivo; }
    TParametrosConexao Parametros() const;
    std::unique_ptr<TConexao> Conectar() const;
    // The cache file every copy comes from (built on first use).
    static QString Modelo();

private:
    QTemporaryDir m_dir;
    QString m_arquivo;
};
