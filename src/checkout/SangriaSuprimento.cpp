/*
 * Moves cash into or out of a register's lot, works out the balance of that lot and builds the
 * receipt text. GravarSangriaSuprimento leads the way: it validates the entry, checks balance and
 * supervisor for withdrawals, then writes the register movement and its cash-book row inside one
 * GravarAtomico call, and logs only afterwards. The balance is tested twice, first to refuse early
 * and again under a row lock, where the answer is binding. The receipt is a separate step for the
 * caller: ComprovanteSangria builds the lines and GravarComprovanteSangria puts them on disk.
 */
#include "checkout/SangriaSuprimento.h"

#include "checkout/LancamentoFinanceiro.h"

#include "core/data/Dados.h"
#include "core/data/ServicosFinanceiros.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "pos/AuditoriaPDV.h"

#include <QFile>
#include <QLocale>
#include <QTextStream>
#include <stdexcept>

namespace {
const QString kPDV = QStringLiteral("PDV");

bool Sangria(const TMovimentoCaixa& m) { return m.Tipo == TTipoMovimentoCaixa::Sangria; }

// "Saldo do caixa insuficiente!" with the balance; false when the balance covers the amount.
bool SaldoInsuficiente(TDados& d, const Decimal& valor) {
    const Decimal saldo = SaldoDoCaixa(d, d.idUsuario, d.Lote);
    // A balance equal to the amount is enough: 100.00 in the drawer allows a withdrawal of 100.00.
    if (saldo >= valor) return false;
    Avisar(QStringLiteral("Atenção"), QStringLiteral("Saldo do caixa insuficiente!\rSaldo:") +
                                            QString::number(saldo.ParaDouble(), 'f', 2));
    return true;
}

// Stops at the first missing field, so the operator gets one message at a time. The amount must be
// above zero because Tipo alone gives the direction; a negative value would turn a withdrawal into
// an entry in the balance.
bool EntradaValida(const TMovimentoCaixa& m) {
    if (m.Historico.trimmed().isEmpty()) {
        Avisar(QStringLiteral("Falta preencher"), QStringLiteral("Informe o HISTÓRICO!"));
        return false;
    }
    if (m.Plano <= 0) {
        Avisar(QStringLiteral("Falta preencher"), QStringLiteral("Selecione Tipo de Conta!"));
        return false;
    }
    if (m.Valor <= Decimal()) {
        Avisar(QStringLiteral("Falta preencher"), QStringLiteral("Informe o VALOR!"));
        return false;
    }
    return true;
}

// The register's account row, held until the write ends: two withdrawals of
// the same register take their turns, and the second sees the first's.
void TravarCaixa(TDados& d) {
    // Firebird holds a row taken "with lock" until the transaction ends, so this has to run inside
    // the GravarAtomico body, before the balance is read.
    TConsulta q(d.Conexao, QStringLiteral("select CODIGO from CONTAS where CODIGO = :C with lock"));
    q.Param(QStringLiteral("C")).ComoInteiro(d.idCaixa);
    q.Abrir();
}

// Raises instead of answering false, so the exception leaves the atomic body before anything is
// inserted.
void ExigirPlano(TDados& d, int plano) {
    TConsulta q(d.Conexao, QStringLiteral("select count(*) from PLANO where CODIGO = :P"));
    q.Param(QStringLiteral("P")).ComoInteiro(plano);
    q.Abrir();
    if (q.Campo(0).ComoInteiro() == 0) throw std::runtime_error("Plano de contas não foi encontrado!");
}

// Answers 0 both when the company row is missing and when it names no general cash account.
int CaixaGeral(TDados& d) {
    TConsulta q(d.Conexao, QStringLiteral("select coalesce(ID_CAIXA_GERAL, 0) from EMPRESA where CODIGO = :E"));
    q.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
    q.Abrir();
    return q.Vazia() ? 0 : q.Campo(0).ComoInteiro();
}

// The caller passes the moment in, so the movement and its cash-book row share one date. FKVENDA
// is written as 0 because SaldoDoCaixa counts as supplies and withdrawals only the movements
// without a sale.
int InserirMovimento(TDados& d, const TMovimentoCaixa& m, const QString& historico, const QDateTime& agora) {
    const int codigo = static_cast<int>(d.CodigoContasMovimento());
    TConsulta q(d.Conexao, QStringLiteral("insert into CONTAS_MOVIMENTO (CODIGO, ID_CONTA_CAIXA, DATA, HORA, FKVENDA, "
                                          "ID_USUARIO, LOTE, HISTORICO, ENTRADA, SAIDA) values (:CODIGO, :CAIXA, :DATA, "
                                          ":HORA, 0, :USUARIO, :LOTE, :HISTORICO, :ENTRADA, :SAIDA)"));
    q.Param(QStringLiteral("CODIGO")).ComoInteiro(codigo);
    q.Param(QStringLiteral("CAIXA")).ComoInteiro(d.idCaixa);
    q.Param(QStringLiteral("DATA")).ComoData(agora.date());
    q.Param(QStringLiteral("HORA")) = m.Hora.isValid() ? m.Hora : agora.time();
    q.Param(QStringLiteral("USUARIO")).ComoInteiro(d.idUsuario);
    q.Param(QStringLiteral("LOTE")).ComoInteiro(d.Lote);
    q.Param(QStringLiteral("HISTORICO")).ComoTexto(historico);
    // One side carries the amount and the other an explicit 0.00: a withdrawal of 50.00 writes
    // ENTRADA 0.00 and SAIDA 50.00, which lowers the balance by 50.00.
    q.Param(QStringLiteral("ENTRADA")).ComoDecimal(Sangria(m) ? Decimal(0, 2) : m.Valor);
    q.Param(QStringLiteral("SAIDA")).ComoDecimal(Sangria(m) ? m.Valor : Decimal(0, 2));
    q.Executar();
    return codigo;
}

void InserirNoLivroCaixa(TDados& d, const TMovimentoCaixa& m, int movimento, const QString& historico,
                         const QDateTime& agora) {
    // A withdrawal into the general cash enters it; money taken out of the
    // shop, or a supply drawn from the general cash, leaves it.
    const bool entra = Sangria(m) && m.Destino == TDestinoSangria::CaixaGeral;
    TLinhaLivroCaixa l;
    l.Emissao = agora.date();
    // The movement's code goes into the document, so the cash-book row can be traced back:
    // movement 152 becomes "RET.152" for a withdrawal and "SUP.152" for a supply.
    l.Doc = (Sangria(m) ? QStringLiteral("RET.") : QStringLiteral("SUP.")) + QString::number(movimento);
    l.TipoMovimento = QStringLiteral("VA");
    l.Historico = historico;
    l.Entrada = entra ? m.Valor : Decimal(0, 2);
    l.Saida = entra ? Decimal(0, 2) : m.Valor;
    l.Plano = m.Plano;
    // The row belongs to the general cash account, not to the register: the register's own side is
    // already in CONTAS_MOVIMENTO.
    l.Conta = CaixaGeral(d);
    l.Forma = buscafpg(d, QStringLiteral("D"));
    InserirLinhaLivroCaixa(d, l);
}
}

// Adds three sums: movements without a sale, receivable receipts, and the cash lines of the lot's
// sales. The sales are found through movements with FKVENDA above 0, which the first sum leaves
// out, so no sale counts twice. A cash line of 100.00 with 15.00 change adds 85.00. RDB$DATABASE
// has exactly one row and each sum is coalesced, so the result is neither empty nor null.
Decimal SaldoDoCaixa(TDados& dados, int usuario, int lote) {
    TConsulta q(dados.Conexao,
                QStringLiteral(
                    "select (select coalesce(sum(M.ENTRADA), 0) - coalesce(sum(M.SAIDA), 0) from CONTAS_MOVIMENTO M "
                    "where M.ID_USUARIO = :U and M.LOTE = :L and coalesce(M.FKVENDA, 0) = 0) + "
                    "(select coalesce(sum(R.VALOR_RECEBIDO), 0) from CRRECEBIMENTO R where R.FKUSUARIO = :U and "
                    "R.ID_SUBCAIXA = :L) + "
                    "(select coalesce(sum(P.VALOR - coalesce(P.TROCO, 0)), 0) from VENDAS_FPG P join FORMA_PAGAMENTO F "
                    "on F.CODIGO = P.ID_FORMA where F.TIPO = 'D' and P.VALOR > 0 and P.VENDAS_MASTER in (select "
                    "M2.FKVENDA from CONTAS_MOVIMENTO M2 where M2.ID_USUARIO = :U and M2.LOTE = :L and M2.FKVENDA > 0)) "
                    "from RDB$DATABASE"));
    q.Param(QStringLiteral("U")).ComoInteiro(usuario);
    q.Param(QStringLiteral("L")).ComoInteiro(lote);
    q.Abrir();
    return q.Campo(0).ComoDecimal();
}

int GravarSangriaSuprimento(TDados& dados, const TMovimentoCaixa& m, const TAutorizarSupervisor& autorizar) {
    if (!EntradaValida(m)) return 0;
    if (Sangria(m)) {
        if (SaldoInsuficiente(dados, m.Valor)) return 0;
        // Cleared first, so the supervisor of an earlier withdrawal cannot end up in this one's
        // audit record.
        dados.idSupervisorAutorizou = 0;
        if (!dados.eSupervisor) {
            // The approval itself, given for this withdrawal, not a yes from the window.
            const TAutorizacao a = autorizar ? autorizar(TAcaoSupervisionada::Sangria, QStringLiteral("Confirmar a sangria do caixa."))
                                             : TAutorizacao();
            dados.vAutorizar = a.ServePara(TAcaoSupervisionada::Sangria);
            if (!dados.vAutorizar) {
                LogAviso(kPDV, QStringLiteral("sangria sem autorizacao"),
                         QString::number(m.Valor.ParaDouble(), 'f', 2) + QStringLiteral(" | ") + a.TextoDoLog());
                return 0;
            }
            dados.idSupervisorAutorizou = a.Supervisor();
        }
    }
    // Prepared once, so both rows, the log and the audit carry the same text of at most 50
    // characters.
    const QString historico = m.Historico.trimmed().toUpper().left(50);
    const QDateTime agora = Relogio::Agora();
    int codigo = 0;
    bool semSaldo = false;
    // The movement and its cash-book row together: a cut link never leaves
    // the drawer short with no trace of where the money went.
    dados.GravarAtomico(QStringLiteral("sangria/suprimento"), [&] {
        // Reset inside the body, so each run of it starts without a code left by an earlier one.
        codigo = 0;
        // The lock must come before the balance. With 100.00 in the drawer, two withdrawals of
        // 80.00 can both pass the early check; the second waits here, then reads 20.00 and is
        // refused.
        TravarCaixa(dados);
        ExigirPlano(dados, m.Plano);
        semSaldo = Sangria(m) && SaldoDoCaixa(dados, dados.idUsuario, dados.Lote) < m.Valor;
        // Nothing has been inserted at this point and codigo is still 0; the message waits until
        // the lock is released, so no dialog is open while the row is held.
        if (semSaldo) return;
        codigo = InserirMovimento(dados, m, historico, agora);
        InserirNoLivroCaixa(dados, m, codigo, historico, agora);
    });
    // Another withdrawal of this register went in while this one was asked.
    if (semSaldo) {
        // Called for its message, with the balance read afresh; the withdrawal is refused whatever
        // it answers.
        SaldoInsuficiente(dados, m.Valor);
        return 0;
    }
    const QString valor = QString::number(m.Valor.ParaDouble(), 'f', 2);
    if (!Sangria(m)) {
        LogInfo(kPDV, QStringLiteral("suprimento confirmado"), valor + QStringLiteral(" | historico: ") + historico);
        return codigo;
    }
    // The log shows 0 when the operator is a supervisor, while the audit below names that operator
    // as the one who authorised.
    const int supervisor = dados.eSupervisor ? 0 : dados.idSupervisorAutorizou;
    LogAviso(kPDV, QStringLiteral("sangria confirmada"),
             valor + QStringLiteral(" | historico: ") + historico + QStringLiteral(" | supervisor ") + QString::number(supervisor));
    // Reached only by withdrawals, and only after the write went through; supplies returned above.
    AuditoriaPDV(dados).RegistrarSangria(dados.idUsuario, dados.eSupervisor ? dados.idUsuario : dados.idSupervisorAutorizou,
                                         dados.Lote, m.Valor, historico);
    return codigo;
}

// The code chosen from this list comes back as TMovimentoCaixa::Plano, and ExigirPlano looks it up
// again at writing time in case the entry is gone by then.
QList<TPlanoConta> PlanosDeContas(TDados& dados) {
    TConsulta q(dados.Conexao, QStringLiteral("select CODIGO, trim(DESCRICAO) from PLANO order by DESCRICAO"));
    q.Abrir();
    QList<TPlanoConta> r;
    for (q.Primeiro(); !q.Eof(); q.Proximo()) r << TPlanoConta{q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto()};
    return r;
}

QStringList ComprovanteSangria(TDados& dados, const TMovimentoCaixa& m, const QDate& data, int colunas) {
    TConsulta e(dados.Conexao, QStringLiteral("select trim(FANTASIA), trim(ENDERECO), trim(NUMERO), trim(BAIRRO), trim(CIDADE), "
                                              "trim(UF), trim(FONE) from EMPRESA where CODIGO = :E"));
    e.Param(QStringLiteral("E")).ComoInteiro(dados.idEmpresa);
    e.Abrir();
    // Without a company row the header fields come out empty and the receipt is still built.
    auto campo = [&](int i) { return e.Vazia() ? QString() : e.Campo(i).ComoTexto(); };
    const QString tipo = Sangria(m) ? QStringLiteral("SANGRIA") : QStringLiteral("SUPRIMENTO");
    // Leaves room for at least one asterisk on each side, even when the terminal reports a very
    // small or zero width.
    const int largura = qMax(colunas, tipo.size() + 2);
    // An odd remainder goes to the right: with 48 columns, SANGRIA (7 letters) gets 20 asterisks
    // before and 21 after, 48 in all.
    const int antes = (largura - tipo.size()) / 2;
    const QString titulo = QString(antes, QLatin1Char('*')) + tipo + QString(largura - antes - tipo.size(), QLatin1Char('*'));
    // Fixed to Brazilian format, so 1234.5 prints as 1.234,50 whatever the machine's regional
    // settings.
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const QString valor = QStringLiteral("Valor R$:") + br.toString(m.Valor.ParaDouble(), 'f', 2);
    const QDateTime agora = Relogio::Agora();
    QStringList l;
    // The date is the caller's, but the time and the closing line are taken now, so a receipt
    // built again later shows a later time.
    l << QStringLiteral("<n>") + campo(0) + QStringLiteral("</n>") << campo(1) + QStringLiteral(",") + campo(2)
      << campo(3) + QStringLiteral(" - ") + campo(4) + QStringLiteral("-") + campo(5) << QStringLiteral("Fone: ") + campo(6)
      << QStringLiteral("</linha_simples>") << QStringLiteral("<n>") + titulo + QStringLiteral("</n>")
      << QStringLiteral("</linha_simples>") << QStringLiteral("Data....:") + data.toString(QStringLiteral("dd/MM/yyyy"))
      << QStringLiteral("Hora....:") + agora.time().toString(QStringLiteral("hh:mm:ss"))
      << QStringLiteral("Usuario.:") + dados.vUsuario << QStringLiteral("Caixa...:") + dados.vConta
      << QStringLiteral("</linha_simples>");
    // The receipt keeps 36 characters of the history, fewer than the 50 stored.
    if (Sangria(m)) l << QStringLiteral("<n>Ref.....:") + m.Historico.trimmed().toUpper().left(36) + QStringLiteral("</n>") << valor;
    else l << QStringLiteral("<n>SUPRIMENTO DE DINHEIRO NO CAIXA</n>") << valor;
    l << QStringLiteral("</linha_simples>") << QStringLiteral("Declaro ter recebido o valor acima, ")
      << QStringLiteral("<ce> Assinatura </CE>") << QStringLiteral("</linha_dupla>")
      << QString::fromUtf8("Relatório emitido em ") + agora.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
      << QStringLiteral("</corte>");
    return l;
}

QString GravarComprovanteSangria(const QStringList& linhas) {
    const QString caminho = PastaDoPrograma::Arquivo(QStringLiteral("Suprimento.txt"));
    QFile f(caminho);
    // Truncate drops the previous receipt as soon as the file opens.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw Excecao(QString::fromUtf8("Não foi possível gravar %1: %2").arg(caminho, f.errorString()));
    // The temporary stream is destroyed at the end of this statement, which flushes the text into
    // the file before the function returns.
    QTextStream(&f) << linhas.join(QLatin1Char('\n')) << QLatin1Char('\n');
    return caminho;
}
