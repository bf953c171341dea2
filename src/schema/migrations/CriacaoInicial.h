#pragma once
// The first creation of a new database: the base schema, its starting rows
// and the first migration pass. It runs under the migration lock, so two
// computers opening one new database take turns, and it is resumable: each
// step commits with the mark of where the creation stands (a row of its own,
// ID 0, in SCHEMA_MIGRACAO_LOCK, removed when the creation ends), so a start
// cut at any moment is finished by the next one. The engine's forced writes
// are off while there is nothing but schema in the file, and on again, with
// the file flushed, before the creation is marked finished.
#include "schema/migrations/EsquemaEmbutido.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class TConexao;
class TTransacao;
class TParametrosConexao;

enum class TEtapaCriacao {
    Nova,           // nothing but the journal and the lock: the base is still to be made
    Estrutura,      // the base's tables, keys and routines are made
    DadosIniciais,  // and its starting rows; the first pass is next
    Concluida,      // finished (or a database older than this mark)
};

// Where the first creation of this database stands.
TEtapaCriacao EtapaDaCriacao(TConexao& conexao);
inline bool CriacaoPorConcluir(TConexao& conexao) { return EtapaDaCriacao(conexao) != TEtapaCriacao::Concluida; }

// A statement that changes rows (INSERT, UPDATE, DELETE, MERGE), leading
// comments skipped; everything else changes structure.
bool EhDeDados(const QString& comando);

// Runs the statements in `tr`, in their order: consecutive rows many per
// round trip to the server, in one block; structure one statement at a time
// (the engine shows new structure to what follows only at the end of its
// statement). A failure names no statement: the caller undoes the
// transaction and runs them one by one to tell which failed.
void ExecutarEmBlocos(TConexao& conexao, const QStringList& comandos, TTransacao& tr);

// Runs the base from the step it reached: every statement that changes
// structure in one transaction, then the starting rows in another; with
// `marcar` each transaction also moves the mark. A failure raises naming the
// file (nothing of that step stays).
void AplicarEsquemaBase(TConexao& conexao, const QList<TArquivoEsquema>& arquivos, TEtapaCriacao desde, bool marcar);

// Space the folder of a new embedded database must have free to be created.
constexpr qint64 EspacoParaCriarMb = 64;
// Free bytes of a folder (a seam for tests; default: the file system's answer).
std::function<qint64(const QString& pasta)>& LeitorDeEspacoLivre();
// Raises a Portuguese message when the folder of an embedded database has
// less than EspacoParaCriarMb free (a server's folder is the server's).
void ConferirEspacoLivre(const TParametrosConexao& params);

// A connection of its own for the creation. When no other process has the
// file open and this process can flush the file itself (the embedded engine,
// or a server on this computer whose file it can read), it is attached with
// forced writes off. Otherwise they stay on: the engine reopens the file to
// change the setting, which breaks the other computers' attachments that
// read or write at that moment, and a server with them off never flushes.
std::unique_ptr<TConexao> ConexaoDeCriacao(TConexao& principal, const TParametrosConexao& params);
// The database has a table of that name (a plain read).
bool TemTabela(TConexao& conexao, const QString& nome);
// The database's forced writes are off, as this connection's engine sees them.
bool EscritaForcadaDesligada(TConexao& conexao);
// Forced writes on when they are off, the file flushed to the disk, then the
// mark removed.
void ConcluirCriacao(TConexao& conexao, const TParametrosConexao& params);
