#pragma once
// The five reports over the till's audit trail: cancelled coupons and removed
// items, who cancels most, the items that left cancelled coupons, money
// undone from the cash book and the drawer, and withdrawals. Each one over a
// period and, from a cash summary, over one shift.
#include <QDate>
#include <QList>
#include <QString>

class TConsulta;
class TDados;

enum class TRelatorioAuditoria { Cancelamentos, Ranking, Itens, Estornos, Sangrias };

struct TColunaAuditoria {
    enum TAlinhamento { Esquerda, Direita, Centro };
    QString Titulo, Campo;
    TAlinhamento Alinhamento = Esquerda;
    QString Formato;  // "moeda", "inteiro" or plain text
    bool Totalizar = false;
};

struct TDefinicaoAuditoria {
    QString Botao, Dica;  // the window's button and the label beside it
    QString Titulo;
    QString NotaDoSubtitulo;  // added after the period (and the shift)
    QString AvisoVazio;
    QList<TColunaAuditoria> Colunas;
};

const QList<TRelatorioAuditoria>& RelatoriosAuditoria();
const TDefinicaoAuditoria& DefinicaoAuditoria(TRelatorioAuditoria relatorio);

// Empty when the period may be reported; otherwise the warning's text.
QString RecusaDoPeriodoAuditoria(const QDate& inicio, const QDate& fim);
// "Periodo: dd/mm/yyyy a dd/mm/yyyy", the shift when filtered, and the
// report's own note.
QString SubtituloAuditoria(TRelatorioAuditoria relatorio, const QDate& inicio, const QDate& fim, int lote);
// The report's rows from the start of the first day to the end of the last;
// with a shift above zero, only that shift's events (and their items).
void PrepararRelatorioAuditoria(TDados& dados, TRelatorioAuditoria relatorio, const QDate& inicio, const QDate& fim, int lote,
                                TConsulta& consulta);
