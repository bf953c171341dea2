#pragma once
// Defaults of new rows and the rules that hold for the shared records whichever
// screen edits them (companies, sales parameters, people, payment methods,
// drivers, trailers, fiscal-file settings, lines of an imported invoice), the
// derived texts and opening chains of the shared queries, and the fix-up of
// names and descriptions left empty by older versions.
#include <QString>
#include <QVariant>

class TDados;
class TConsultasDados;

void InstalarRegrasDasConsultas(TConsultasDados& consultas);

// Fills names and descriptions left empty for a screen key ("compra",
// "orcamento", "os", "nfe"); nothing on the local copy or for other keys.
void AjustaCamposNovos(TDados& dados, const QString& tela);

// Derived texts.
QString SituacaoDaConta(const QString& situacao);
QString SituacaoDoOrcamento(const QString& situacao);
QString SituacaoDaMesa(const QString& situacao);
QString TextoDaMesa(const QString& descricao, int codigo);
