#pragma once
// The rules of the road CT-e editor ("Emissão de CT-e"): the header an
// operator edits, its items (the carried documents), its insurers, what must
// be filled before the CT-e may be transmitted, and which parts of the screen
// each situation opens. Every write is committed at once; only an open CT-e
// ('A') is written, and bad values are refused in Portuguese with nothing
// written.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QString>
#include <vector>

class TConexao;

struct TCabecalhoCTe {
    int Codigo = 0, Empresa = 0, Numero = 0, Serie = 0, Cfop = 0, Transportador = 0, Destinatario = 0, Remetente = 0;
    int Finalidade = 0;   // 0 normal, 1 complement
    QDate Data, DataEntrega;
    QString Placa, Tomador = QStringLiteral("0");   // '0' the sender, '1' the recipient
    QString UFIni, MunIni, UFFim, MunFim;
    int CodMunIni = 0, CodMunFim = 0;
    bool DocumentoAvulso = false;   // DOCUMENTO 'S': items are declarations, not NF-e
    QString ObsFisco, ObsContribuinte, ChaveReferenciada, Metragem, Cst, Situacao;
    Decimal Qtd, ValorCarga, Base, Aliquota, ValorServico, Recebido, ValorIcms, OutrosTributos;
};

// Raises Excecao when the CT-e does not exist.
TCabecalhoCTe LerCabecalhoCTe(TConexao& conexao, int codigo);
// Writes the editable header of an open CT-e (VALOR_ICMS recomputed from the
// CST, base and rate); refuses bad values and a CT-e that is no longer open.
void GravarCabecalhoCTe(TConexao& conexao, const TCabecalhoCTe& cabecalho);

// The first thing missing before the CT-e may be transmitted, in the
// editor's order ("Informe a Placa", "Informe o CST", "Informe a Metragem",
// "Informe os itens da NF-e"); empty when nothing is missing.
QString FaltaParaTransmitir(TConexao& conexao, int codigo);

// What each situation opens on the screen.
struct TSituacaoEditorCTe {
    bool Gravar = false, Transmitir = false, Imprimir = false, Importar = false, Editavel = false;
};
TSituacaoEditorCTe SituacaoDoEditor(const QString& situacao);

struct TItemEditorCTe {
    int Codigo = 0, Numero = 0;
    QString Descricao, Chave;
    Decimal Preco, Qtd = Decimal(1, 0), Total;
};
std::vector<TItemEditorCTe> ItensDoCTe(TConexao& conexao, int codigoCTe);
// A new item (TOTAL = QTD × PRECO); "CFOP não encontrado!" when the
// header's CFOP is not an active outgoing CFOP. Gives the item's code.
int IncluirItemCTe(TConexao& conexao, int codigoCTe, const TItemEditorCTe& item);
void AlterarItemCTe(TConexao& conexao, int codigoCTe, const TItemEditorCTe& item);
void ExcluirItemCTe(TConexao& conexao, int codigoCTe, int codigoItem);

struct TSeguradoraCTe {
    int Codigo = 0;
    QString Responsavel = QStringLiteral("Emitente do CT-e"), Nome, Apolice, Averbacao;
    Decimal Valor;
};
std::vector<TSeguradoraCTe> SeguradorasDoCTe(TConexao& conexao, int codigoCTe);
int IncluirSeguradoraCTe(TConexao& conexao, int codigoCTe, const TSeguradoraCTe& seguradora);
void AlterarSeguradoraCTe(TConexao& conexao, int codigoCTe, const TSeguradoraCTe& seguradora);
void ExcluirSeguradoraCTe(TConexao& conexao, int codigoCTe, int codigoSeguradora);

// The choices of the editor's look-ups: code (or plate) and the text shown.
struct TOpcaoCTe {
    QString Chave, Texto, UF;
};
enum class TListaEditorCTe { Cfops, Transportadoras, Veiculos, Cidades, Destinatarios, Remetentes, Empresas };
std::vector<TOpcaoCTe> OpcoesDoEditorCTe(TConexao& conexao, TListaEditorCTe lista, int empresa);
// The trailers of a tractor, by plate.
QStringList ReboquesDoCavalo(TConexao& conexao, const QString& placa);
// The company's trade name shown as the issuer.
QString FantasiaDaEmpresa(TConexao& conexao, int empresa);
