#pragma once
// Payment methods: the save checks of the register, the count of a method's
// uses before it is deleted, and the names the screens show.
#include "registers/Recusa.h"

#include <QString>
#include <QStringList>

class TDados;

struct TFormaEditada {
    int Codigo = 0;
    QString Descricao, Tipo, GeraCR, Atalho;
    int ContaDestino = 0;      // 0: none
    QString Parcelas;          // as typed (may be empty)
    int Intervalo = 0;
};

// The register's checks in order; the refusal names the tab ("Geral" or
// "Prazos e parcelas") in Campo as "aba:campo".
TRecusa ConferirFormaParaGravar(TDados& dados, const TFormaEditada& forma);

struct TUsoDaForma {
    int Total = 0;
    QStringList Detalhes;  // "3 venda(s)", in the order of the tables
};
// Counts the rows that name the method in every table whose column exists in
// this database. Raises when the count fails (the method is then not deleted).
TUsoDaForma ConferirUsoDaForma(TDados& dados, int forma);

// Grid names of the fiscal type and the destination ("(não definido)" for a
// destination outside the table).
QString NomeDoTipoNaGrade(const QString& tipo);
QString NomeDoDestinoNaGrade(const QString& geracr);
