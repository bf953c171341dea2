#pragma once
// The schema SQL compiled into the program: the base schema files (tables,
// then keys and indices, then routines, across every subsystem) and the
// migration book MIGRACOES.
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

class TConexao;
class TParametrosConexao;

struct TArquivoEsquema {
    QString Nome;    // "0001_core_10_tabelas.sql": order, subsystem, file
    QByteArray Texto;
};

// The book as carried by the executable; nullopt when the resource is missing.
std::optional<QByteArray> LivroEmbutido();
// The base schema files in the order they are applied.
QList<TArquivoEsquema> EsquemaBaseEmbutido();
// MD5 (hex) of everything embedded: changes whenever any schema file changes.
QString HashDoEsquemaEmbutido();

// True when the database holds no table or view of its own.
bool BancoSemTabelas(TConexao& conexao);

// On a database without user tables, creates the base schema from the
// embedded files (its structure in one transaction, then its starting rows)
// and returns true; otherwise does nothing and returns false. A failing
// statement raises naming the file. The start-up does not use this: its
// migration pass makes the base itself, resumably (CriacaoInicial.h).
bool CriarEsquemaBaseSeVazio(TConexao& conexao);
// The same from given files (in the order given).
bool CriarEsquemaBaseSeVazio(TConexao& conexao, const QList<TArquivoEsquema>& arquivos);

// A new database file of the embedded engine with the base schema. A base
// that fails half-way would leave a database that is neither empty nor
// complete, so the file is removed and the failure raised.
void CriarBancoComEsquemaBase(const TParametrosConexao& params);
void CriarBancoComEsquemaBase(const TParametrosConexao& params, const QList<TArquivoEsquema>& arquivos);

// The first creation when unfinished, then a whole migration pass without a
// window: what a new database needs to be current (test support, demo).
// Returns the number of migrations that failed.
int PrepararEsquemaCompleto(TConexao& conexao);
