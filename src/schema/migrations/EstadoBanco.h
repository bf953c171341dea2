#pragma once
// The database-state report: every migration of the book with its state in
// this database, the journal rows no longer in the book, and the tables close
// to Firebird's limit of record formats. This unit builds the report's rows,
// information lines and columns; the HTML report builder renders them.
#include "schema/migrations/ManutencaoBanco.h"
#include "schema/migrations/frmExecute.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// One row of the report's in-memory table.
struct TLinhaRelatorioEstado {
    int ORDEM = 0;
    QString SITUACAO;    // 10
    QString DESCRICAO;   // 200
    QString ID;          // 60
    QString TIPO;        // 12, loaded but not shown
    QString QUANDO;      // 20, "dd/MM/yyyy HH:mm" or empty
    int DURACAO_MS = 0;
    int TENTATIVAS = 0;
    QString ERRO;        // 500
};

struct TColunaRelatorioEstado {
    QString Titulo;
    QString Campo;
    Qt::Alignment Alinhamento;
    QString Formato;     // "inteiro" or empty
};

struct TRelatorioEstadoBanco {
    QString Titulo;
    QString Subtitulo;
    QStringList Informacoes;
    QList<TColunaRelatorioEstado> Colunas;
    QList<TLinhaRelatorioEstado> Linhas;
};

// Builds the report from the state lines and the tables with 200 or more formats.
TRelatorioEstadoBanco MontarRelatorioEstado(const QList<TLinhaEstado>& estado, const QList<TTabelaFormato>& tabelas);

// The report of a database: the state of the book in it and its format counts.
// Without any line (no readable book in the executable) it warns and gives
// false; otherwise hands the report to `abrir` (the HTML viewer). A failure
// while building propagates to the caller.
bool MostrarEstadoBanco(const TAmbienteMigracao& ambiente,
                        const std::function<void(const TRelatorioEstadoBanco&)>& abrir);
