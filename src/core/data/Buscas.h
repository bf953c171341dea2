#pragma once
// Single-value lookups in the register tables and small database helpers that
// screens share. Each lookup is one read on the connection given; values from
// outside are bound parameters. Nothing found gives an empty text, 0 or false.
#include "platform/base/Decimal.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class TConexao;

QString PegaNomePessoa(TConexao& c, int id);              // PESSOA.RAZAO
QString buscaemailPessoa(TConexao& c, int Codigo);        // PESSOA.EMAIL1
// CODIGO of the person whose (numeric) REFERENCIA the text gives; 0 for a text that is no number.
int buscacodigoPessoa(TConexao& c, const QString& referencia);

// Runs the caller's statement (fixed text of the code) with its first
// parameter set to `parametro`; the first column of the first row as an
// integer. Raises Excecao "Produto não encontrado!" when there is no row.
qint64 buscacodigoProduto(TConexao& c, const QString& sql, const QVariant& parametro);

QString BuscaDescricaoProduto(TConexao& c, int Codigo);                 // by CODIGO
QString BuscaDescricaoProdutoBarra(TConexao& c, const QString& Codigo);  // by CODBARRA

// The suffix naming a product variant: " - " + the variant's size (and colour)
// when aGrade > 0, else " - " + the product's MEDIDAS when aProduto > 0.
QString SufixoGrade(TConexao& c, int aProduto, int aGrade);
// The suffix a product's own measures add to its name (" - 2L"), from the
// MEDIDAS already read; empty when there are none.
QString SufixoDasMedidas(const QString& medidas);
// The same suffix from a variant's size and colour already read (" - M AZUL").
QString SufixoDeTamanhoECor(const QString& tamanho, const QString& cor);
// Display text of a product description with its variant (FK_GRADE > 0).
QString GradeGetText(TConexao& c, const QString& texto, int fkGrade, bool exibicao);

bool BuscaPlanoConta(TConexao& c, int Codigo);
// "SIM" when the trimmed text is a number above 0 and a CFOP of that code exists, else "NAO".
QString BuscarCFOP(TConexao& c, const QString& CFOP);
// True with the trimmed TIPO and OPERACAO of the CFOP; false with empty outputs.
bool DadosCFOP(TConexao& c, const QString& CFOP, QString& ATipo, QString& AOperacao);

// The state codes, in the order of the settings lists.
const QStringList& SiglasDasUFs();
// The ICMS rate from `UFOrigem` to `UFDestino` in TABELA_ICMS (0 when the
// origin has no row). `UFDestino` names a column, so only the 27 state codes
// are accepted (PI and TO map to P_I and T_O); anything else raises Excecao.
// `tipo` is not used.
Decimal BuscaIcms(TConexao& c, const QString& tipo, const QString& UFOrigem, const QString& UFDestino);

// IBGE code of a city: exact DESCRICAO and UF first, then the first city of
// the state whose trimmed description matches ignoring case; 0 otherwise.
int BuscaCodigoIbge(TConexao& c, const QString& cidade, const QString& uf);

// Highest NFE_MASTER.NUMERO of the series and company (0 when none).
int GeraNumeroNFe(TConexao& c, int idEmpresa, const QString& idserie);
// True when the sale of that code is finished (SITUACAO 'F').
bool VerificaCodigoVenda(TConexao& c, int Codigo);

// Commits the connection's default transaction when it is active.
void ConfirmarTransacaoAberta(TConexao& c);
// Clears the placeholder tax id that quick registrations leave on people.
void limpacadrapido(TConexao& c);

// The yes/no question ("Sim" the default, "Não"); the title "Confirmar" when blank.
bool ConfirmarSimNao(const QString& titulo, const QString& mensagem);
// Logs the text at error level with the event "erro"; true when the line was
// written. Never raises.
bool RegistrarErro(const QString& area, const QString& texto);
