#pragma once
// Database maintenance: Firebird keeps at most 255 record formats per table
// and every ALTER TABLE consumes one; the only cure is rebuilding the database
// from a backup. These routines recognise and explain that limit, count the
// formats of each table, check whether this computer may compact the
// database, and compact it by a backup and restore that keeps the old file.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TConexao;

constexpr int LimiteVersoesDeFormato = 255;

struct TTabelaFormato {
    QString Tabela;
    int Formatos = 0;
};

// Progress messages of a compaction.
using TAndamento = std::function<void(const QString&)>;

struct TPreVoo {
    QString Caminho;        // the database file as the server sees it
    QString Servidor;       // the connection's "Server", trimmed
    bool Local = false;     // the server is this computer and the file exists here
    qint64 TamanhoMB = 0;
    qint64 LivreMB = -1;    // -1 when it cannot be measured
    int Conexoes = 0;       // other attachments
    QString QuemMais;
    QString Impedimento;    // why the compaction may not run; empty when it may
    bool Pode() const { return Impedimento.isEmpty(); }
};

bool EhErroDeVersoesDemais(const QString& erro);
QString TabelaDoErroDeVersoes(const QString& erro);
QString ExplicarLimiteDeVersoes(const QString& tabela);

// User tables with at least `minimo` record formats, highest first. A failure
// is logged and gives what was collected.
QList<TTabelaFormato> ContarVersoesDeFormato(TConexao& conexao, int minimo);

// Empty, 127.*, localhost, ::1, "." or this computer's name.
bool EhServidorLocal(const QString& servidor, const QString& computador);
// The first reason that stops a compaction (empty when none), from the
// measured facts of a pre-flight check.
QString ImpedimentoDaCompactacao(const TPreVoo& pre);
// Pre-flight check on the main connection.
TPreVoo DiagnosticarBanco(TConexao& conexao, const QString& computador);

// "Tabela=contagem;" of the core tables, those whose count fails left out.
QString RetratoDoConteudo(TConexao& conexao);

// The files of a compaction started at `inicio` ("yyyyMMdd_HHmmss").
struct TArquivosCompactacao {
    QString Backup;     // <pasta>/backup/<N>_<S>.fbk
    QString Novo;       // <pasta>/<N>_NOVO_<S>.FDB
    QString Anterior;   // <pasta>/<N>_ANTES_<S>.FDB
};
TArquivosCompactacao ArquivosDaCompactacao(const QString& caminho, const QString& inicio);

// Backup, restore into a new file, verification of its content, and the swap
// of the files. On success the main connection is left closed (the caller
// ends the program) and `anterior` names the previous file.
bool CompactarBanco(TConexao& conexao, const TPreVoo& pre, const TAndamento& andamento, QString& anterior,
                    QString& erro);

// Texts of the compaction window's situation panel.
QString TextoDeTamanho(qint64 mb);
int MinutosEstimados(qint64 tamanhoMB);
