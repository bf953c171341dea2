#pragma once
// The month's figures of a kind of fiscal document on its home card.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QString>

class TConexao;

struct TCardDocumentos {
    int Autorizadas = 0, Contingencia = 0, Pendentes = 0, Rejeitadas = 0;
    Decimal Valor, Iss;
};

// How a document table tells its situations apart: the tests on its columns
// (each a condition of the code, never of outside input).
struct TSituacoesDoDocumento {
    QString tabela, filtro, valor;
    QString autorizada, contingencia, pendente, rejeitada;
    bool comIss = false;
};
TCardDocumentos LerDocumentosDoMes(TConexao& conexao, const TSituacoesDoDocumento& s, int empresa, const QDate& hoje);

TCardDocumentos LerCardNFe(TConexao& conexao, int empresa, const QDate& hoje);
