#pragma once
// The six fixed reports of the service orders: each one query over the
// current company's orders, its columns and texts, for the report builder.
// The period's dates and the company go as bound parameters.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

class TDados;
struct TFiltroAgendaOS;

namespace RelatoriosOS {
enum class TRelatorio { OSNoPeriodo, ServicosPorTecnico, DesempenhoPorTipo, ServicosMaisExecutados, OSEmAberto, ComissaoPorTecnico };

struct TColuna {
    QString titulo, campo, formato;   // formato: "inteiro", "data", "moeda", "qtd" or empty (text)
    char alinhamento = 'L';           // L, R or C
    bool totalizar = false;
};

struct TDefinicao {
    QString titulo, subtitulo, sql, vazio;
    QList<TColuna> colunas;
    QVariantList parametros;          // in the order of the statement's parameters
    bool usaPeriodo = true;
};

// The situation filter of "OS no Período", as the dialog lists it.
QStringList Situacoes();
// The report of the period (inclusive dates), the company and its name; the
// situation filter applies to "OS no Período" only (0: all).
TDefinicao Definicao(TRelatorio aRelatorio, int aEmpresa, const QString& aRazao, const QDate& aInicio, const QDate& aFim,
                     int aSituacao = 0);
// The technicians' agenda printed: the agenda's filter, ordered by
// technician first; `aTecnico` is the chosen technician's name (unused for
// every technician).
TDefinicao DefinicaoAgenda(const TFiltroAgendaOS& f, const QString& aTecnico);
// Empty when the agenda's period may be printed; otherwise the warning.
QString RecusaDaAgenda(const QDate& aInicio, const QDate& aFim);

// The current company's name for the subtitles; empty on a failure.
QString RazaoDaEmpresa(TDados& d);
// Empty when the period may run; otherwise the warning.
QString RecusaDoPeriodo(const QDate& aInicio, const QDate& aFim);
}  // namespace RelatoriosOS
