#pragma once
// What a local copy may write and how it makes new codes: the roles of a
// computer without the server, the two table lists (cash register, remote back
// office), the key blocks of a copy and the server keys reserved in blocks for a
// remote back office. Record numbering reads it through NumeracaoLocal.h.
#include "core/data/NumeracaoLocal.h"

#include <QList>
#include <QString>

class TConexao;
class TTransacao;

// How a table's rows made on the copy relate to the server.
enum class TDestinoLocal { dlSobe, dlSoma, dlMaximo, dlToma, dlDerivada, dlSoLocal, dlUltimo };
// How the copy makes a new code of the table.
enum class TChaveServidor { csNenhuma, csNumerador, csGerador };

// One table of a local list (the numbering only needs the TTabelaLocal part).
struct TPoliticaTabela {
    QString Nome;
    TDestinoLocal Destino = TDestinoLocal::dlSoLocal;
    int Faixa = 0;
    TChaveServidor ChaveServidor = TChaveServidor::csNenhuma;
    QString Gerador;
    TTabelaLocal ParaNumeracao() const { return {Nome, Faixa, Gerador}; }
};

// Selects the list of the role: the remote back-office list for 'Q', the cash-register list otherwise.
void DefinirPapelLocal(const QString& papel);
const QList<TPoliticaTabela>& ListaLocalAtual();
int IndiceDaTabelaLocal(const QString& nome);
int IndiceDaChaveServidor(const QString& tabela, const QString& campo);
// Description of a server key for messages ("produto", ...); empty for an unknown index.
QString DescricaoDaChaveServidor(int indice);
// Largest code the server handed out for a table (blocks reserved to remote copies
// included, codes made on copies left out); 0 when the table is empty.
qint64 MaiorChaveDoServidor(TConexao& conexao, TTransacao* transacao, const QString& tabela, const QString& campo);
// Catalogue a copy is built with for a role: "QUINTAVERA" for 'Q', "CAIXA" otherwise.
QString PerfilDoPapel(const QString& papel);

// Puts the policy in force for record numbering: the list of the current role,
// the server keys and their largest code on this connection.
void InstalarPoliticaDeNumeracao(TConexao& conexao, TTransacao* transacao);
