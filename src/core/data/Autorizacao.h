#pragma once
// A supervisor's approval of one action: who approved, what and when. Only
// the supervisor check (a supervisor's password, or the logged user found an
// active supervisor in the database) issues one; the rules that the company's
// settings put under a supervisor take it, record it and refuse without it.
#include <QDateTime>
#include <QString>
#include <functional>

class TDados;

enum class TAcaoSupervisionada {
    CancelarVenda,
    ExcluirItem,
    DescontoAcimaDoMaximo,
    AlterarPrecoDoItem,
    DescontoNoFechamento,     // the sale's discount above the company's maximum, at payment
    AcrescimoNoFechamento,    // the sale's surcharge above the company's maximum, at payment
    Sangria,                  // cash taken out of the drawer
    CancelarCupomSat,
    ParcelasEmAtraso,         // a term sale to a customer with overdue instalments
    DebitosDaFicha,           // a sale on the account of a customer with old debts
    LimiteDeCredito,          // a term sale above the customer's credit limit
    Outra
};

class TAutorizacao;
// What a rule calls when the action needs a supervisor: the approval given
// for `acao` (the screen answers with its dialog), invalid when refused or
// when nobody can approve.
using TPedirAutorizacao = std::function<TAutorizacao(TAcaoSupervisionada acao, const QString& motivo)>;

class TAutorizacao {
public:
    // No approval.
    TAutorizacao() = default;

    bool Valida() const { return m_supervisor > 0; }
    int Supervisor() const { return m_supervisor; }
    const QString& Login() const { return m_login; }
    TAcaoSupervisionada Acao() const { return m_acao; }
    const QDateTime& Em() const { return m_em; }

    // An approval is good for the action it was given for, within a few
    // minutes: one given for removing a line does not cancel the sale.
    static constexpr qint64 ValidadeSegundos = 600;
    bool ServePara(TAcaoSupervisionada acao) const;
    // Raises the rule's refusal (Portuguese) and logs it when the approval
    // does not serve; `descricao` names the action in the log.
    void Exigir(TAcaoSupervisionada acao, const QString& descricao) const;
    // "supervisor <code> (<login>) em <when>" for the log.
    QString TextoDoLog() const;

private:
    friend class TAutorizacaoSupervisor;
    TAutorizacao(int supervisor, QString login, TAcaoSupervisionada acao, QDateTime em)
        : m_supervisor(supervisor), m_login(std::move(login)), m_acao(acao), m_em(std::move(em)) {}

    int m_supervisor = 0;
    QString m_login;
    TAcaoSupervisionada m_acao = TAcaoSupervisionada::Outra;
    QDateTime m_em;
};
