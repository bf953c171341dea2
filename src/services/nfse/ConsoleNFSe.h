#pragma once
// The reads of the "NFS-e Emitidas" console: the company's records in a
// period (newest first), by the taker's name and situation, their counters
// and totals, and the fields of one record the actions work on.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QString>
#include <memory>

class TConexao;
class TConsulta;

struct TFiltroConsoleNFSe {
    int empresa = 0;
    QDate inicio, fim;
    QString busca;      // part of the taker's name
    QString situacao;   // '1' to '4'; empty: all
};

struct TContadoresNFSe {
    int total = 0, pendentes = 0, autorizadas = 0, canceladas = 0, comErro = 0;
    Decimal valorAutorizadas, valorCanceladas;
};

struct TRegistroNFSe {
    int codigo = 0, os = 0, rps = 0;
    QString situacao, numero, link, xml, cliente;
    QString serie, codigoVerificacao, motivo, chave, nbs, celular, fone, protocolo;
    Decimal valor, iss;
    QDate emissao;
};

namespace ConsoleNFSe {
// Columns: CODIGO, OS, SITUACAO (the word), RPS, NFSE, EMISSAO, CLIENTE, LC116, VALOR, ISS, MOTIVO.
std::unique_ptr<TConsulta> Listar(TConexao& c, const TFiltroConsoleNFSe& f);
TContadoresNFSe Contar(TConexao& c, const TFiltroConsoleNFSe& f);
TRegistroNFSe Ler(TConexao& c, int aCodigo);
// A verification link opens only when it is an http or https address.
bool LinkAbrivel(const QString& aLink);
}
