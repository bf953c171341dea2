/*
 * Decides whether a sale may be concluded for its customer: the document for the note, overdue
 * titles, the customer's account, the credit limit and the store credit. LerPagamentoAConferir, or
 * the conclusion from the lines it already holds, fills a TPagamentoAConferir, and the checks
 * weigh those sums, querying the customer's debts only when a sum concerns them. A check answers
 * true to go on and false once the cashier has seen the reason; a missing customer or a bad
 * document can raise instead. Three of the checks can be overridden through Liberar, which leaves
 * its answer in vAutorizar.
 */
#include "checkout/ConferenciasVenda.h"

#include "checkout/RateioVenda.h"
#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "core/data/Validacao.h"
#include "core/dialogs/Dialogo.h"
#include "fiscal/rules/RegrasConsumidorNFCe.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "registers/CreditoCliente.h"

#include <QLocale>
#include <stdexcept>

namespace {
// Raises the reason as an exception, so the checks need no return after it. Inside the
// conclusion's write this undoes the write, while a check that answers false lets it commit.
[[noreturn]] void Recusar(const QString& motivo) { throw std::runtime_error(motivo.toStdString()); }

QString Moeda(const Decimal& v) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.ParaDouble(), 'f', 2); }

// Runs a query that gives a single sum for the key bound to :V. The text must name :D exactly when
// a valid date is passed, since only then is it bound. A sum over no rows comes back null and is
// read as 0.00.
Decimal Soma(TDados& d, const QString& sql, int chave, const QDate& data = {}) {
    TConsulta q(d.Conexao, sql);
    q.Param(QStringLiteral("V")).ComoInteiro(chave);
    if (data.isValid()) q.Param(QStringLiteral("D")).ComoData(data);
    q.Abrir();
    return q.Vazia() || q.Campo(0).EhNulo() ? Decimal(0, 2) : q.Campo(0).ComoDecimal();
}

// The override after a check's warning: a logged supervisor answers the
// question; anyone else needs a supervisor's authorisation.
bool Liberar(TDados& d, TAcaoSupervisionada acao, const QString& motivo, const TAutorizarSupervisor& autorizar, int venda) {
    // Starts as yes because the supervisor's branch only ever turns it off.
    d.vAutorizar = true;
    if (d.eSupervisor) {
        if (!Confirmar(QStringLiteral("Confirmação"), QStringLiteral("Deseja continuar a venda?"))) d.vAutorizar = false;
        return d.vAutorizar;
    }
    // The supervisor's approval for this very check, recorded; a bare yes is none.
    const TAutorizacao a = autorizar ? autorizar(acao, motivo) : TAutorizacao();
    // The approval has to fit this very action: one given for overdue titles does not release the
    // credit limit.
    d.vAutorizar = a.ServePara(acao);
    LogAviso(QStringLiteral("PDV"), d.vAutorizar ? QStringLiteral("conferencia do cliente liberada") : QStringLiteral("conferencia do cliente sem autorizacao"),
             QStringLiteral("venda %1 | %2 | %3").arg(venda).arg(motivo, a.TextoDoLog()));
    return d.vAutorizar;
}
}

// Checks the document only by its form and digits, whatever the total, once one is given. The
// state and the total matter only when there is none, and eleven zeros count as none, so they
// never reach the digit check. Every refusal here is raised, not returned.
void ConferirCPFDaNota(const QString& cpfNota, const QString& uf, const Decimal& total) {
    const QString doc = DocumentoParaNota(cpfNota);
    if (doc.isEmpty() || doc == QLatin1String("00000000000")) {
        if (ExigeIdentificacaoConsumidor(uf, total))
            Recusar(QStringLiteral("Informe o CPF/CNPJ do consumidor: acima de R$ ") + Moeda(LimiteNFCeSemIdentificacao(uf)) +
                    QStringLiteral(" o estado ") + uf.trimmed() + QStringLiteral(" não autoriza a NFC-e sem identificação."));
        return;
    }
    if (doc.size() != 11 && doc.size() != 14) Recusar(QStringLiteral("Tamanho do CPF/CNPJ Inválido!"));
    if (doc.size() == 11 && !CpfValido(doc)) Recusar(QStringLiteral("CPF inválido: confira os dígitos."));
    if (doc.size() == 14 && !CnpjValido(doc)) Recusar(QStringLiteral("CNPJ inválido: confira os dígitos."));
}

// Returns the variable itself by reference, so assigning to it changes where
// ConferirSaldoCreditoCliente gets the balance from then on. It starts with the credit ledger's
// own function.
TSaldoCreditoCliente& SaldoCreditoCliente() {
    static TSaldoCreditoCliente saldo = &SaldoDoCreditoCliente;
    return saldo;
}

// The customer's titles not settled ('T') due before a day: the expression
// is the one IDX_CRECEBER_ATRASO_CLIENTE keys on (the customer and the due
// day in one number), so only the customer's overdue open titles are walked,
// neither the settled history nor the titles falling due later (the engine
// uses an expression index only for the very same expression).
QString TextoDasParcelasEmAtraso() {
    // The key is customer times 10000000 plus the due day's number. For customer 12 and a :D
    // numbered 739000, the range runs from 120000000 up to, but not including, 120739000, so a
    // title due on :D itself is not overdue. Day numbers stay below 10000000, which keeps one
    // customer's range out of the next one's. A settled title or one without customer or due date
    // has a null key and fails both comparisons.
    return QStringLiteral(
        "select sum(VL_RESTANTE) from CRECEBER where iif(FKCLIENTE is null or coalesce(SITUACAO, '') = 'T' or "
        "DTVENCIMENTO is null, null, cast(FKCLIENTE as bigint) * 10000000 + datediff(day from date '0001-01-01' to "
        "DTVENCIMENTO)) >= cast(:V as bigint) * 10000000 and iif(FKCLIENTE is null or coalesce(SITUACAO, '') = 'T' or "
        "DTVENCIMENTO is null, null, cast(FKCLIENTE as bigint) * 10000000 + datediff(day from date '0001-01-01' to "
        "DTVENCIMENTO)) < cast(:V as bigint) * 10000000 + datediff(day from date '0001-01-01' to cast(:D as date))");
}

TPagamentoAConferir LerPagamentoAConferir(TDados& dados, int venda) {
    // Each sum is the very reading each check made on its own before.
    static const QString texto = QStringLiteral(
        "select coalesce(V.ID_CLIENTE, 0), coalesce((select first 1 P.CLIENTE_PADRAO from VENDAS_PARAMETROS P where "
        "P.EMPRESA = V.FKEMPRESA), 0), V.CODIGO, "
        "(select sum(L.VALOR) from VENDAS_FPG L where L.VENDAS_MASTER = :V and L.TIPO in ('Q', 'F') and L.VALOR > 0), "
        "(select sum(L.VALOR) from VENDAS_FPG L where L.VENDAS_MASTER = :V and L.TIPO = 'N' and L.VALOR > 0), "
        "(select sum(L.VALOR) from VENDAS_FPG L join FORMA_PAGAMENTO F on F.CODIGO = L.ID_FORMA where L.VENDAS_MASTER = "
        ":V and L.VALOR > 0 and F.GERACR in ('C', 'R') and L.TIPO not in ('C', 'E', 'A', 'I')), "
        "(select sum(L.VALOR) from VENDAS_FPG L join FORMA_PAGAMENTO F on F.CODIGO = L.ID_FORMA where L.VENDAS_MASTER = "
        ":V and L.VALOR > 0 and F.USA_CREDITO_CLIENTE = 'S'), "
        "(select E.PRAZO_MAXIMO from EMPRESA E where E.CODIGO = :E), (select E.CHECA_LIMITE from EMPRESA E where E.CODIGO = :E) "
        "from RDB$DATABASE left join VENDAS_MASTER V on V.CODIGO = :V");
    // The one-row table on the left of the join gives a row even when the sale does not exist, so
    // the fields can be read without testing for an empty result, and the company's settings still
    // arrive.
    TConsulta q(dados.Conexao, texto);
    q.Param(QStringLiteral("V")).ComoInteiro(venda);
    q.Param(QStringLiteral("E")).ComoInteiro(dados.idEmpresa);
    q.Abrir();
    const auto soma = [&](int i) { return q.Campo(i).EhNulo() ? Decimal(0, 2) : q.Campo(i).ComoDecimal(); };
    const auto textoDe = [&](int i) { return q.Campo(i).EhNulo() ? QString() : q.Campo(i).ComoTexto().trimmed(); };
    TPagamentoAConferir p;
    // A sale not found has no customer.
    if (!q.Campo(2).EhNulo()) {
        p.Cliente = q.Campo(0).ComoInteiro();
        // A sale without a customer reads as 0 and is treated like the company's standard
        // customer.
        p.ClientePadrao = p.Cliente <= 0 || p.Cliente == q.Campo(1).ComoInteiro();
    }
    // The sums overlap, so they must not be added together. A line of 100.00 of type Q whose form
    // has GERACR C counts 100.00 in APrazo and again in NoLimite.
    p.APrazo = soma(3);
    p.NaFicha = soma(4);
    p.NoLimite = soma(5);
    p.DoCredito = soma(6);
    // Stays as text because ConferirDebitosFicha treats an empty term and a term of 0 differently:
    // the first stops the sale, the second turns the check off.
    p.PrazoMaximo = textoDe(7);
    p.ChecaLimite = textoDe(8) == QLatin1String("S");
    return p;
}

// Looks for overdue titles only when part of the sale is paid by Q or F lines, so other sales cost
// no query. Such a line needs an identified customer, as the titles are searched by customer.
bool ConferirParcelasAtraso(TDados& dados, int venda, const TPagamentoAConferir& p, const TAutorizarSupervisor& autorizar) {
    if (p.APrazo <= Decimal()) return true;
    if (p.ClientePadrao) Recusar(QStringLiteral("Selecione o CLIENTE!"));
    const Decimal atraso = Soma(dados, TextoDasParcelasEmAtraso(), p.Cliente, Relogio::Hoje());
    if (atraso <= Decimal()) return true;
    Avisar(QStringLiteral("Atenção"), QStringLiteral("ATENÇÃO! Existem parcelas em atraso!"));
    return Liberar(dados, TAcaoSupervisionada::ParcelasEmAtraso,
                   QStringLiteral("Concluir a venda com parcelas em atraso no nome do cliente."), autorizar, venda);
}

// Stops a sale on the customer's account when the customer owes and has paid nothing in within the
// company's term. It measures the time since a payment, not the age of each debt.
bool ConferirDebitosFicha(TDados& dados, int venda, const TPagamentoAConferir& p, const TAutorizarSupervisor& autorizar) {
    if (p.NaFicha <= Decimal()) return true;
    if (p.ClientePadrao) Recusar(QStringLiteral("Selecione o CLIENTE!"));
    if (p.PrazoMaximo.isEmpty()) {
        Avisar(QStringLiteral("Falta preencher"),
               QStringLiteral("Atenção! Vá em cadastro de empresa, configurações e informe o Prazo Máximo da Nota!"));
        return false;
    }
    const int prazo = p.PrazoMaximo.toInt();
    if (prazo <= 0) return true;
    // Entries minus withdrawals: a negative balance is what the customer owes.
    const Decimal saldo = Soma(dados, QStringLiteral("select sum(coalesce(ENTRADA, 0) - coalesce(SAIDA, 0)) from PESSOA_CONTA "
                                                     "where FKPESSOA = :V"), p.Cliente);
    if (saldo >= Decimal()) return true;
    // With a term of 30 and a balance of -200.00, a payment of 50.00 made ten days ago is enough
    // to let the sale through; without it the warning shows 200.00 and asks for approval.
    const Decimal pagos = Soma(dados, QStringLiteral("select sum(ENTRADA) from PESSOA_CONTA where FKPESSOA = :V and ENTRADA > 0 "
                                                     "and DATA_EMISSAO > :D"),
                               p.Cliente, Relogio::Hoje().addDays(-prazo));
    if (!pagos.EhZero()) return true;
    Avisar(QStringLiteral("Atenção"), QStringLiteral("ATENÇÃO! EXISTEM DÉBITOS A MAIS DE %1 DIAS\rEM NOME DESTE CLIENTE.\r"
                                                     "TOTAL DO DÉBITO ....:%2")
                                          .arg(prazo)
                                          .arg(Moeda(-saldo)));
    return Liberar(dados, TAcaoSupervisionada::DebitosDaFicha, QStringLiteral("Concluir a venda com o cliente tendo débito em aberto."),
                   autorizar, venda);
}

// Unlike the two checks before it, this one lets the standard customer pass instead of raising,
// and it does nothing unless the company has the limit check on.
bool ConferirLimiteCredito(TDados& dados, int venda, const TPagamentoAConferir& p, const TAutorizarSupervisor& autorizar) {
    if (p.ClientePadrao || !p.ChecaLimite) return true;
    const Decimal& aPrazo = p.NoLimite;
    if (aPrazo <= Decimal()) return true;
    // The limit and the customer's debts in one round trip: the open titles
    // through their own index (the same rows as the customer's titles not
    // settled), not the whole settled history, and the account's balance.
    TConsulta q(dados.Conexao,
                QStringLiteral("select (select LIMITE from PESSOA where CODIGO = :V), (select sum(VL_RESTANTE) from CRECEBER "
                               "where iif(FKCLIENTE is null or coalesce(SITUACAO, '') = 'T', null, FKCLIENTE) = :V), "
                               "(select sum(coalesce(SAIDA, 0) - coalesce(ENTRADA, 0)) from PESSOA_CONTA where FKPESSOA = :V) "
                               "from RDB$DATABASE"));
    q.Param(QStringLiteral("V")).ComoInteiro(p.Cliente);
    q.Abrir();
    const auto soma = [&](int i) { return q.Campo(i).EhNulo() ? Decimal(0, 2) : q.Campo(i).ComoDecimal(); };
    // A customer without a limit on record reads as 0.00, so any credit sale then needs approval.
    const Decimal limite = soma(0);
    Decimal debitos = soma(1) + soma(2);
    // Money the customer has in the account reduces the open titles but never raises the limit:
    // titles of 0.00 and an account 80.00 in credit give debts of 0.00, not -80.00.
    if (debitos < Decimal()) debitos = Decimal(0, 2);
    // Reaching the limit exactly is allowed. With a limit of 500.00 and debts of 350.00, a sale of
    // 150.00 passes and one of 150.01 asks for approval.
    if (aPrazo + debitos <= limite) return true;
    Avisar(QStringLiteral("Atenção"), QStringLiteral("ATENÇÃO! VENDA À PRAZO ACIMA DO LIMITE PERMITIDO P/ O CLIENTE\r"
                                                     "LIMITE DO CLIENTE....:%1\rTOTAL DE DÉBITOS ....:%2\r"
                                                     "TOTAL DA VENDA ......:%3\rTOTAL................:%4")
                                          .arg(Moeda(limite), Moeda(debitos), Moeda(aPrazo), Moeda(aPrazo + debitos)));
    return Liberar(dados, TAcaoSupervisionada::LimiteDeCredito, QStringLiteral("Concluir a venda acima do limite de crédito do cliente."),
                   autorizar, venda);
}

// No supervisor can override this check: credit that the customer does not have cannot be spent,
// so both refusals are final for the payment as entered.
bool ConferirSaldoCreditoCliente(TDados& dados, const TPagamentoAConferir& p) {
    const Decimal& credito = p.DoCredito;
    if (credito <= Decimal()) return true;
    if (p.ClientePadrao) {
        Avisar(QStringLiteral("Atenção"), QStringLiteral("CREDITO DE CLIENTE exige cliente identificado na venda\r\n"
                                                         "(nao pode ser o consumidor padrao)."));
        return false;
    }
    const Decimal saldo = SaldoCreditoCliente()(dados, p.Cliente);
    // The margin is 0.005, half a cent, to absorb rounding. Against a balance of 100.00, spending
    // 100.00 passes and 100.01 is refused.
    if (credito <= saldo + Decimal(5, 3)) return true;
    Avisar(QStringLiteral("Atenção"), QStringLiteral("Saldo de credito do cliente insuficiente!\r\nSaldo disponivel: R$%1\r\n"
                                                     "Valor informado..: R$%2")
                                          .arg(Moeda(saldo), Moeda(credito)));
    return false;
}

// These overloads serve callers that hold only the sale's code. Each one reads the whole payment
// again, so a caller running several checks does better to read it once and pass it on.
bool ConferirParcelasAtraso(TDados& dados, int venda, const TAutorizarSupervisor& autorizar) {
    return ConferirParcelasAtraso(dados, venda, LerPagamentoAConferir(dados, venda), autorizar);
}
bool ConferirDebitosFicha(TDados& dados, int venda, const TAutorizarSupervisor& autorizar) {
    return ConferirDebitosFicha(dados, venda, LerPagamentoAConferir(dados, venda), autorizar);
}
bool ConferirLimiteCredito(TDados& dados, int venda, const TAutorizarSupervisor& autorizar) {
    return ConferirLimiteCredito(dados, venda, LerPagamentoAConferir(dados, venda), autorizar);
}
bool ConferirSaldoCreditoCliente(TDados& dados, int venda) {
    return ConferirSaldoCreditoCliente(dados, LerPagamentoAConferir(dados, venda));
}
