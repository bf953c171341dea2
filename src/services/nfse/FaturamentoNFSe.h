#pragma once
// One group of an order's service lines (one LC116 code) on its way to an
// NFS-e: what the billing prepared and wrote, and the company and taker the
// note is sent for. The billing (TOSController::FaturarServicosOS) fills it;
// TransmitirGrupoNFSe sends it and records the outcome.
#include "platform/base/Decimal.h"

#include <QList>
#include <QString>

class TDados;
class TDmNFSe;
struct TResultadoNFSeOS;

struct TLinhaGrupoNFSe {
    int codigo = 0;
    QString descricao;
    Decimal qtd, preco, total;
    int unidade = 0;
};

struct TEmpresaNFSe {
    int codigo = 0;
    QString razao, fantasia, cnpj, im, endereco, numero, complemento, bairro, cidade, uf, cep, crt;
    Decimal aliquotaSimples;
    QString aliqIbs, aliqCbs;
};

struct TTomadorNFSe {
    int codigo = 0;
    QString documento, nome, endereco, numero, bairro, municipio, uf, cep;
};

struct TGrupoNFSe {
    int os = 0;
    int registro = 0, rps = 0;
    QString serie;
    bool reusado = false;
    QString lc116, cnae, codTribMun, discriminacao, nbs, cClassTrib, cIndOp;
    QList<TLinhaGrupoNFSe> linhas;
    Decimal total, aliquotaIss, valorIss;
    bool issRetido = false;
    bool exigeIBSCBS = false, comValores = false;
    Decimal reducaoIBS, reducaoCBS;
    int munPrestador = 0, munTomador = 0;
    QString nomeMunPrestador, nomeMunTomador;
};

// Builds, sends (with the national issuer's automatic re-sends) and records
// the note of one group whose record was just written as '1'. Adds to the
// counters and appends the group's line to the message; never raises.
void TransmitirGrupoNFSe(TDados& d, TDmNFSe& nfse, const TEmpresaNFSe& empresa, const TTomadorNFSe& tomador,
                         const TGrupoNFSe& g, TResultadoNFSeOS& r);
