#pragma once
// How the work of an order is recorded: a service line started (F6) and
// finished (F7) with the technician's hours row opened and closed, the hours
// typed by hand, the commission the order will pay, and the order type's
// extra fields as the editor shows and saves them. Each write is one
// transaction of its own; refusals come back in Portuguese, nothing written.
#include "platform/base/Decimal.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class TDados;

namespace ExecucaoOS {
// Hours as typed: blank gives nothing (the column cleared); "h:mm"; digits
// only, longer than two, the last two being minutes ("130" is 1:30); else a
// decimal number of hours ("1,5", "1.5"), 0 when not a number.
std::optional<Decimal> LerHoras(const QString& aTexto);
// "hh:mm" of the rounded minutes; empty for nothing.
QString MostrarHoras(const std::optional<Decimal>& aHoras);
// The hours between two moments, to 2 decimals (halves away from zero); 0
// when the end is not after the start.
Decimal HorasEntre(const QDateTime& aInicio, const QDateTime& aFim);

// The label of the commission the order will pay at its conclusion.
QString TextoComissaoPrevista(TDados& d, int aOS);

// A service line started (or restarted) and finished; false with the
// reason (nothing written) when it cannot be.
bool IniciarServico(TDados& d, int aLinha, QString& oMsg);
bool FinalizarServico(TDados& d, int aLinha, QString& oMsg);
// The state of a service line: "" not started, "A" in progress, "F" finished.
QString SituacaoDoServico(TDados& d, int aLinha);
bool LinhaTemTecnico(TDados& d, int aLinha);
// The technician of a service line (0 clears it); a person of the register.
bool DefinirTecnicoDaLinha(TDados& d, int aLinha, int aTecnico, QString& oMsg);

// The service lines of an order as the execution page lists them.
struct TServicoOS {
    int linha = 0, tecnico = 0;
    QString descricao, situacao, nomeTecnico;
    QDateTime inicio, termino;
};
QList<TServicoOS> ServicosDaOS(TDados& d, int aOS);

// A row of hours typed by hand (a new one when aCodigo is 0).
struct TApontamentoOS {
    int codigo = 0, os = 0, tecnico = 0;
    QDateTime inicio, fim;                 // invalid: not filled
    std::optional<Decimal> horas;          // typed; recomputed when both moments are filled and the end is later
    QString observacao;
};
bool GravarApontamento(TDados& d, TApontamentoOS& a, QString& oMsg);
QList<TApontamentoOS> Apontamentos(TDados& d, int aOS);

// One extra field of the order's type, with the order's value.
struct TCampoExtraOS {
    int id = 0;
    QString tipoDado, rotulo, valor;
    bool obrigatorio = false;
    QStringList opcoes;                    // a list field ('L'): "", the entries, then the stored value when missing
};
QList<TCampoExtraOS> CamposExtras(TDados& d, int aOS);
// Stores every value in one write (protected fields enciphered).
bool GravarCamposExtras(TDados& d, int aOS, const QList<TCampoExtraOS>& aCampos, QString& oMsg);
// The message of the first required field left empty; empty when none.
QString CampoObrigatorioVazio(const QList<TCampoExtraOS>& aCampos);
}  // namespace ExecucaoOS
