#pragma once
// The cash summary of a shift ("Resumo do Caixa") and its closing, without a
// screen. A shift is its lot number with its operator; the summary keeps one
// RESUMO_CAIXA line per history ('A') and, once counted, one closing line
// ('B'). The closing is one write keyed to the shift: it holds the
// register's CONTAS row, writes the closing line, posts the shift's money to
// the cash book, settles the general cash account and closes the register;
// a register already closed in that shift gets nothing written. Rebuilding
// the lines holds the same row, so a till and a back office showing one
// shift at once never double its lines.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QPair>
#include <QList>
#include <QString>

class TDados;

// Which shift a summary is about. It travels with the summary instead of
// being read from the data module's current register, so a closing made
// for another shift (completed on the server later) never swaps it.
struct TTurnoCaixa {
    int Lote = 0;
    int Usuario = 0;   // the operator
    int Caixa = 0;     // the register's CONTAS code
    QString Conta;     // its description
    QString Login;     // the operator's login
};
// The shift of the register the till works on now.
TTurnoCaixa TurnoAtual(TDados& dados, int usuario, int lote);

// One RESUMO_CAIXA line as it is written.
struct TResumo {
    int Codigo = 0, Lote = 0, Usuario = 0, Fpg = 0, Caixa = 0, FkEmpresa = 0;
    QDateTime Data;
    QString Flag, Historico, Tipo;
    Decimal Entrada, Saida;
};

// A line of the summary as listed (by FLAG, HISTORICO).
struct TLinhaResumo {
    QString Historico, Tipo, Flag;
    Decimal Entrada, Saida;
};

struct TTotaisResumo {
    Decimal Entrada, Saida, Saldo;
};

enum class TResultadoFechamento { NadaGravado, Fechado, JaFechado };

class TResumoCaixa {
public:
    // `tag` 1 at the till, 2 in the back office; `soVer` is the till's view-only summary.
    TResumoCaixa(TDados& dados, TTurnoCaixa turno, int tag, bool soVer);

    const TTurnoCaixa& Turno() const { return m_turno; }
    int Tag() const { return m_tag; }
    bool VwResumo() const { return m_soVer; }
    // The operator's name on the printout; the login when empty.
    QString FNomeUsuario;
    QString FPeriodo, FNomeCaixa;
    // The cash counted in the drawer (edtValor).
    Decimal Contado;

    // On show: rebuilds the lines unless the shift is already closed (the
    // completion of a closing made without the server rebuilds it anyway),
    // reads them back and the period of the shift.
    void MontarResumo(bool mesmoFechado = false);
    bool LoteJaFechado();
    // Sum of ENTRADA - SAIDA over the shift's money summary lines.
    Decimal SaldoEmDinheiro();
    void RecarregarLinhas();
    const QList<TLinhaResumo>& Linhas() const { return m_linhas; }
    TTotaisResumo Totais() const;
    // EMPRESA.EXIBE_RESUMO_CAIXA 'S': amounts shown; otherwise a blind closing.
    bool ExibeValores();
    // The period of the shift's movements and the register's name.
    void LerPeriodoDoLote();

    // This computer's closing type, trimmed; refusing shows the
    // configuration warning and logs it (nothing is written then).
    QString TipoFechamento();
    bool ValidarTipoFechamento();
    // The money checks of the closing on the server (raise the refusals).
    void ConferirDinheiro();
    // The counted cash is an amount a drawer can hold: not negative, not past
    // the largest the closing line keeps (raises the refusal; every write of
    // the count checks it first).
    void ConferirContado() const;
    static Decimal MaiorContado();

    // F10: the closing on the server (not on the copy). `vendaAberta` is the
    // sale left on the till's screen, whose money the closing undoes.
    TResultadoFechamento Finalizar(int vendaAberta);
    // F2 at the till (print or receipt): the first check and the closing
    // line, in a write of its own; the register stays open.
    bool GravarLinhaParaImpressao();

    // The closing line (its own history), inside the caller's write.
    void GravarLinhaResumo(const QString& historico);
    // Inside the caller's write: the register's row held; true when it is
    // still open in this shift.
    bool TravarTurno();
    // Read without holding: the register still open in this shift.
    bool TurnoAberto();
    // The posting to the cash book and then the general-cash settlement,
    // inside the caller's write; a settlement that fails is undone alone
    // and its warning is kept for after the commit.
    void LancarFechamentoNoCaixa();
    // The settlement warning of the last closing (empty when it went through).
    QString AvisoDoAcerto;
    // Shows the settlement warning, if any, once the closing committed.
    void MostrarAvisoDoAcerto();

private:
    void Reconstruir();
    int CaixaDoLote();

    TDados& d;
    TTurnoCaixa m_turno;
    int m_tag;
    bool m_soVer;
    QList<TLinhaResumo> m_linhas;
};

// The general-cash settlement of the shift (fund, supplies and withdrawals
// back to or out of the general account), each of its three entries at most
// once per shift. Its own atomic write: every row or none (a savepoint when
// the caller's write is open). Raises on failure.
void AcertarCaixaGeral(TDados& dados, const TTurnoCaixa& turno);
// An amount as the summary shows and prints it (",0.00": "1.234,50").
QString MascaraMoeda(const Decimal& valor);
// A general-cash row matches its till movement within half a cent.
bool CasaComMovimento(const Decimal& livro, const Decimal& movimento);

// One cash-book row of the closing (TIPO_MOVIMENTO 'VA', RESUMO_CAIXA 'S').
struct TLinhaCaixaFechamento {
    QString Doc, Historico;
    Decimal Entrada, Saida;
    int Plano = 0, Conta = 0, Fpg = 0, Usuario = 0;
};
void InserirNoCaixaGeral(TDados& dados, const TLinhaCaixaFechamento& l);

// A shift of a day in the back office's list: the operator, the lot, the
// register and the first and last hour ("hh:mm - hh:mm").
struct TTurnoDoDia {
    int Usuario = 0, Lote = 0;
    QString Caixa, Periodo;
};
QList<TTurnoDoDia> TurnosDoDia(TDados& dados, const QDate& dia, int usuario);
// The active users (code, login), by login.
QList<QPair<int, QString>> UsuariosDoResumo(TDados& dados);
