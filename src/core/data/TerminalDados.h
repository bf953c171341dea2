#pragma once
// This computer's row of VENDAS_TERMINAIS and who this installation is: the
// configured system name, logos, the name printed on fiscal documents and the
// supplier's contact text.
#include "core/data/Rede.h"

#include <QString>
#include <QStringList>

class TDados;
class TConsultasDados;

// Values every new row of qryTerminal gets (the logged company, margins, paper).
void InstalarRegraDoTerminal(TConsultasDados& consultas);

// Creates or refreshes this computer's row; never raises.
void CriaTerminal(TDados& dados);
// Records the company in use as EMPRESA_ATIVA; a write conflict with another
// run on this computer is logged and accepted.
void AtualizaTerminal(TDados& dados);
// Positions the open qryTerminal on this computer's row (no effect when absent).
void AbreTerminal(TDados& dados);
// Whether this computer's name is a VENDAS_TERMINAIS row (the consoles that
// only warn about an unknown computer ask this).
bool TerminalCadastrado(TDados& dados);
// Reopens qryTerminal for this computer and sets FTIpoPDV.
void ChecaPDV(TDados& dados);
// Deletes every terminal row (the caller commits).
void LimpaTerminais(TDados& dados);

// CONFIG.TITULO_SISTEMA as the program's title; never raises.
void AplicaNomeDoSistema(TDados& dados);
// The title in force (empty until a title was applied).
QString TituloDoSistema();

// Logo file of a screen: CONFIG column ("TELA_FUNDO_LOGIN", "TELA_FUNDO" or
// "TELA_ABERTURA") or Img/logo-<tela>.<png|jpg|jpeg|bmp> beside the program.
QString LogoDaTela(TDados& dados, const QString& aColuna, const QString& aTela);
// Writes the logo file of a screen into its CONFIG column (the same three
// columns) and commits; false for any other column or when the installation
// has no CONFIG row to hold it.
bool GravarLogoDaTela(TDados& dados, const QString& aColuna, const QString& caminho);
// Name and phones printed as the system name on fiscal documents.
QString NomeDoSistemaNosDocumentos(TDados& dados);
// Logo file of printed documents (VENDAS_PARAMETROS.LOGOMARCA) or empty.
QString CaminhoDoLogotipoDosDocumentos(TDados& dados, const QString& areaLog);

// File version of a program file; "1.0.0" when it carries none.
QString GetBuildInfo(const QString& prog);

QString TextoContato(TDados& dados);
QString FormataFoneContato(const QString& fone);
void ChamaContato(TDados& dados, const QString& msg);
