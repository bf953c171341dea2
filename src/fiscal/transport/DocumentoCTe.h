#pragma once
// The road CT-e (model 57, layout 4.00) built from CTE_MASTER, its items,
// the transport registers, the company and its fiscal parameters. What the
// layout cannot carry is refused here in Portuguese before anything is
// signed; the schema check and the signature are the next step
// (ContingenciaCTe).
#include "fiscal/rules/RegrasContingenciaDFe.h"
#include "platform/base/Decimal.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <vector>

class TConexao;
struct TConfiguracaoCTe;

// A sender or a recipient.
struct TParteCTe {
    bool Achada = false;
    QString Documento, IE, Nome, Endereco, Numero, Bairro, Cidade, UF, CEP, Pessoa, Contribuinte;
    int CodCidade = 0;
};

struct TItemCTe {
    int Numero = 0;
    QString Descricao, Chave;
    Decimal Total;
};

struct TDadosCTe {
    int Codigo = 0, Empresa = 0, Numero = 0, Serie = 0, Cfop = 0, Finalidade = 0;
    QString NatOp, Documento = QStringLiteral("N"), Tomador = QStringLiteral("0"), Metragem, Cst, Situacao;
    int CodMunIni = 0, CodMunFim = 0;
    QString MunIni, UFIni, MunFim, UFFim, ObsFisco, ObsContribuinte, ChaveReferenciada, Placa, RntcVeiculo;
    Decimal Recebido, Qtd, ValorServico, ValorCarga, Aliquota, Base, ValorIcms, OutrosTributos;
    // The issuer (EMPRESA).
    QString EmitCUF, EmitCNPJ, EmitIE, Razao, Fantasia, EmitEndereco, EmitNumero, EmitComplemento, EmitBairro,
        EmitCidade, EmitCEP, EmitUF, EmitFone;
    int EmitCodCidade = 0, CRT = 0;
    TParteCTe Remetente, Destinatario;
    std::vector<TItemCTe> Itens;
    bool TemRespTec = false;
    QString RespCNPJ, RespNome, RespEmail, RespFone;
};

// What the transmission decides for one build.
struct TOpcoesCTe {
    TFormaEmissao Forma = TFormaEmissao::teNormal;
    QDateTime DhEmissao;        // null: now
    int CodigoNumerico = 0;     // 0: a new random cCT
    QDateTime DhContingencia;   // off-line and SVC (null: the emission time)
    QString MotivoContingencia;
};

struct TCTeMontado {
    QByteArray Xml;   // unsigned, with infCTeSupl (its QR code)
    QString Chave, CodigoNumerico;
    QDateTime DhEmissao;
};

// Raises (Excecao) when the CT-e is not found.
TDadosCTe CarregarDadosCTe(TConexao& conexao, int codigo);
// Raises (Excecao, Portuguese) what the layout cannot carry.
TCTeMontado MontarCTe(const TDadosCTe& dados, const TConfiguracaoCTe& config, const TOpcoesCTe& opcoes);
// The QR code address of a key (without the off-line sign).
QString UrlQrCodeCTe(const QString& uf, int tpAmb, const QString& chave);
// ICMS value of a CST "00" or "99": base × rate / 100 rounded half to even; 0 otherwise.
Decimal ValorIcmsCTe(const QString& cst, const Decimal& base, const Decimal& aliquota);
