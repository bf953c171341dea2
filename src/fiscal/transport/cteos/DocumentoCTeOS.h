#pragma once
// The CT-e OS (model 67, layout 4.00): a chartered passenger trip billed
// from one CTE_MASTER row, its taker (TOMADOR), the carrier whose vehicle
// runs it (TRANSPORTADORA), the company and its fiscal parameters. What the
// layout cannot carry is refused here in Portuguese before anything is
// signed; the schema check and the signature come next (AssinarCTeOS).
#include "fiscal/transport/DocumentoCTe.h"
#include "platform/base/Decimal.h"

#include <QDateTime>
#include <QString>

class TConexao;
struct TConfiguracaoCTe;

struct TTomadorCTeOS {
    bool Achado = false;
    QString Documento, IE, Razao, Fantasia, Endereco, Numero, Bairro, Municipio, UF, CEP;
    int CodMun = 0;
};

struct TDadosCTeOS {
    int Codigo = 0, Empresa = 0, Numero = 0, Serie = 0, Cfop = 0, TipoServico = 5;
    QString Situacao, Chave;
    int CodMunIni = 0, CodMunFim = 0;
    QString MunIni, UFIni, MunFim, UFFim, DescricaoServico, Seguradora, Apolice, TAF, RegistroEstadual;
    Decimal Qtd, Total, Recebido, PIS, COFINS, IR, INSS, CSLL, TotalTributos;
    // The issuer (EMPRESA).
    QString EmitCUF, EmitCNPJ, EmitIE, Razao, Fantasia, EmitEndereco, EmitNumero, EmitBairro, EmitCidade, EmitCEP, EmitUF,
        EmitFone;
    int EmitCodCidade = 0, CRT = 0;
    TTomadorCTeOS Tomador;
    bool TemTransportador = false;
    QString Placa, Renavam, UFPlaca;
    bool TemRespTec = false;
    QString RespCNPJ, RespNome, RespEmail, RespFone;
};

// The layout's tpServ of a TIPOSERVICO code: 5, 6 and 7 (people, valuables,
// excess baggage) become 6, 7 and 8; the other codes have no CT-e OS form
// in layout 4.00 and give 0.
int TipoServicoCTeOS(int tipoServico);
// The transparency-law text of infAdFisco: "...de R$1.234,56 Fonte: IBPT".
QString TextoLeiTransparenciaCTeOS(const Decimal& totalTributos);

// Raises (Excecao) when the row is not a CT-e OS.
TDadosCTeOS CarregarDadosCTeOS(TConexao& conexao, int codigo);
// Raises (Excecao, Portuguese) what the layout cannot carry: no taker or
// carrier, a service type outside 5-7, neither or both of TAF (12 digits)
// and state registration (25 digits), a postal code that is not 8 digits,
// no tax regime.
TCTeMontado MontarCTeOS(const TDadosCTeOS& dados, const TConfiguracaoCTe& config, const TOpcoesCTe& opcoes);
