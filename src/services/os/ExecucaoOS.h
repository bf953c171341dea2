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

// What concluding the order would leave behind, asked before it concludes:
// services started and not finished, priced services nobody was assigned to
// (they pay no commission), and the assigned technicians whose register has
// no commission rate (theirs comes out R$ 0,00), as "A, B".
struct TPendenciasConclusaoOS {
    int emExecucao = 0, semTecnico = 0;
    QString tecnicosSemComissao;
};
TPendenciasConclusaoOS PendenciasDaConclusao(TDados& d, int aOS);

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
    QString nomeTecnico;                   // read only
};
// One row of the hours grid as typed: the technician's code, the start and
// end dates and times ("2307", "23/07/2026"; "830", "08:30"), the hours
// ("1:30", "130", "1,5") and the notes.
struct THorasDigitadas {
    QString tecnico, dataInicio, horaInicio, dataFim, horaFim, horas, observacao;
};
// The row read into `a` (its code and order kept); false with the message
// when a date, a time or the code cannot be read. A time needs its date.
bool LerHorasDigitadas(const THorasDigitadas& t, const QDate& hoje, TApontamentoOS& a, QString& oMsg);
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

// ---- checklist of the order's type
struct TRespostaChecklistOS {
    int codigo = 0;
    QString item, resposta, observacao;
};
QList<TRespostaChecklistOS> Checklist(TDados& d, int aOS);
// The type's active items the order lacks, added; the user's message
// ("Nenhum item novo..." or "N item(ns) de checklist carregado(s)!").
QString CarregarChecklist(TDados& d, int aOS);
// One answer stored trimmed and upper-cased: empty, "SIM", "NAO" or "N/A".
bool GravarRespostaChecklist(TDados& d, int aCodigo, const QString& aResposta, const QString& aObservacao, QString& oMsg);

// ---- attached files, kept under the shop's attachments folder
struct TAnexoOS {
    int codigo = 0;
    QString descricao, arquivo, usuario;
    QDateTime dataHora;
};
QList<TAnexoOS> Anexos(TDados& d, int aOS);
// VENDAS_PARAMETROS.PATH_ANEXO_OS of the company, or "AnexosOS" in the
// program's folder; no trailing delimiter.
QString PastaBaseAnexos(TDados& d);
// The file on disk of a stored path: relative ones ("OS_12\\nota.pdf")
// under the base folder, absolute ones of older data as they are.
QString CaminhoDoAnexo(TDados& d, const QString& aArquivo);
// Copies the file into the order's folder (never over another file there)
// and records it; a failed copy or write leaves no row and no copy.
bool AnexarArquivo(TDados& d, int aOS, const QString& aOrigem, QString& oMsg);
// The row removed; the file stays in the folder.
bool ExcluirAnexo(TDados& d, int aCodigo, QString& oMsg);

// ---- the order's timeline, newest first
struct TEventoOS {
    QDateTime dataHora;
    QString tipo, descricao, statusDe, statusPara, usuario;
};
QList<TEventoOS> EventosDaOS(TDados& d, int aOS);
}  // namespace ExecucaoOS
