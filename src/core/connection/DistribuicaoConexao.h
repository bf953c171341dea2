#pragma once
// Keeping the shop's computers in step when the connection changes: the
// configuration tool publishes the new connection file in CONEXAO_LOJA, first
// as prepared ("P", the server still takes the old password), then as in
// force ("V"); each program stages it as Conexao.novo and promotes it to
// Conexao.dat when it is in force.
#include "core/connection/ConfigConexao.h"

#include <QByteArray>
#include <QString>

class TConexao;

struct TDistribuicaoConexao {
    QString Vigente;    // Id of the folder's Conexao.dat after the check; empty when none reads
    QString Pendente;   // Id of the folder's Conexao.novo after the check; empty when none
    bool Promoveu = false;
    TConfigConexao NovaVigente;  // read from the new Conexao.dat when Promoveu
    QString Evento;     // for the log; empty when nothing happened
};

// True when the database has the table CONEXAO_LOJA.
bool ExisteConexaoLoja(TConexao& conexao);
// Fetches the published file of that Id and checks it opens with this
// program's key and carries that Id. False with a log text when it may not be used.
bool BaixarConexaoPublicada(TConexao& conexao, const QString& id, QByteArray& bytes, QString& erro);
// One distribution step for the program folder `pasta`. Database errors (and a
// failed file write) reach the caller; every other outcome is told by Evento.
TDistribuicaoConexao ConferirConexaoPublicada(TConexao& conexao, const QString& pasta);
