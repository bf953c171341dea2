#pragma once
// CT-e and MDF-e numbers sent to the authority without an answer, kept in
// DFE_NUMERO_PENDENTE after the document moved to a new number, until a
// later run finds out what became of them (P pending, N unknown to the
// authority, C cancelled, X needs a person). A kept number is never handed
// out again, even after its document row is deleted.
#include "fiscal/rules/RegrasContingenciaDFe.h"

#include <QDateTime>
#include <QString>
#include <vector>

class TConexao;
class TTransacao;

struct TNumeroPendente {
    int Codigo = 0, Empresa = 0, Numero = 0, FkDocumento = 0, Tentativas = 0;
    QString Serie, Chave, Xml;
    QDateTime DataHora;
};

// The series as the document tables compare it: the integer column cast to
// text, so "01" and "1" are one series.
QString SerieDFe(const QString& serie);

// max(highest number of the document table, highest pending number) + 1 of
// the company and series. Read in `tr` when given (the numbering of a new
// document holds its counter lock there).
int ProximoNumeroLivre(TConexao& conexao, const TTabelaDFe& tabela, int empresa, const QString& serie,
                       TTransacao* tr = nullptr);
// Keeps the old number pending and moves the document row to the new one,
// in one transaction; false (logged, nothing written) on bad data or failure.
bool RegistrarNumeroPendente(TConexao& conexao, const TTabelaDFe& tabela, int documento, int empresa,
                             const QString& serie, int numeroAntigo, const QString& chave, const QString& xml,
                             int numeroNovo);
// Rows of the model in that situation; company 0 or less counts every company.
int ContarPendentes(TConexao& conexao, const TTabelaDFe& tabela, const QString& situacao, int empresa);
// Rows of the model in P, by code.
std::vector<TNumeroPendente> ListarPendentes(TConexao& conexao, const TTabelaDFe& tabela);
// Records the outcome of one attempt on a row still in P (a row that left P
// is never changed again: of two computers resolving it, the first outcome
// stays). True when the row changed. Raises on a database failure.
bool MarcarDesfechoPendente(TConexao& conexao, const TTabelaDFe& tabela, int codigo, const QString& situacao,
                            const QString& motivo, bool contarTentativa, const QString& xml, const QString& xmlEvento);
