/*
 * Drives a sale's card payments (TEF) through IComponenteTef and records each one on its
 * VENDAS_FPG line. ConfigurarTEF comes first, then AtivarTEF, then AdicionarPagamento; approved
 * cards wait in m_pendentes until FinalizarVenda confirms them or CancelarVenda undoes them.
 * Answers an earlier run left on disk without their confirmation are sorted around the start:
 * those of closed sales are held in m_deVendasFechadas and confirmed, and those the start undid
 * have their open sales' lines freed. The writes go through GravarAParte, apart from the shared
 * connection.
 */
#include "pos/TefDigital.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "pos/DesfazimentoTef.h"
#include "pos/RegrasPagamento.h"

#include <QFile>
#include <QScopeGuard>
#include <algorithm>

namespace {
const QString kTEF = QStringLiteral("TEF");

// Strips punctuation and raises letters to upper case: "12.345.678/0001-90" becomes
// "12345678000190".
QString SoLetrasEDigitos(const QString& s) {
    QString r;
    for (const QChar c : s)
        if (c.isLetterOrNumber()) r += c.toUpper();
    return r;
}

// The NSUs of the saved answers that still lack their confirmation (the third leg). An empty
// folder name gives an empty list, which is what a terminal without a component passes; answers
// with a blank NSU are left out, since no payment line could be matched to them.
QStringList NsusSemTerceiraPerna(const QString& pasta) {
    QStringList r;
    if (pasta.isEmpty()) return r;
    for (const TRespostaSalva& s : LerRespostasSalvas(pasta))
        if (s.SemTerceiraPerna() && !s.NSU.trimmed().isEmpty()) r << s.NSU.trimmed();
    return r;
}

// A statement in a write of its own, on a connection of its own: it commits
// nothing else the payment screen has pending.
template <typename F>
void GravarAParte(TDados& d, F preencher) {
    // Only the parameters are shared with the main connection, so rows it has not committed yet
    // are not visible to the statement run here.
    TConexao c;
    c.Params = d.Conexao.Params;
    c.Conectar();
    c.Transacao().Iniciar();
    try {
        // Throwing is how preencher refuses a write: everything it did is rolled back and the same
        // exception goes on to the caller.
        preencher(c);
    } catch (...) {
        c.Transacao().Rollback();
        throw;
    }
    c.Transacao().Commit();
}
}

bool EmpresaUsaSuperTef(TDados& d) {
    TConsulta q(d.Conexao, QStringLiteral("select coalesce(SUPER_TEF_ATIVO, 0) from EMPRESA where CODIGO = :E"));
    q.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
    q.Abrir();
    // A null flag counts as 0 and a company without a row as not using it.
    return !q.Vazia() && q.Campo(0).ComoInteiro() == 1;
}

// The position in this list is the manager's number that AtivarTEF receives and passes on to the
// component, so a name inserted in the middle shifts the meaning of every number after it.
// Position 0 means none; 1 to 12 are accepted.
const QStringList& GerenciadoresTef() {
    static const QStringList nomes = {"tefApiNenhum", "tefApiPayGoWeb", "tefApiCliSiTEF", "tefApiElgin",  "tefStoneAutoTEF",
                                      "tefAditumAPI", "tefScopeAPI",    "tefDestaxaAPI",  "tefTPag",      "tefEquals",
                                      "tefDirectPin", "tefTXT",         "tefAuttar"};
    return nomes;
}

// The amount as a whole number of ten-thousandths: 12.34 becomes 123400. The scaling is done in
// Decimal before the change to double, so the rounding only has to clear what the double cannot
// hold exactly.
qint64 ValorEmDezMilesimos(const Decimal& valor) {
    return qRound64((valor * Decimal::DeInteiro(10000)).ParaDouble());
}

// Turns the payment line's index into the kind of card operation. The index is text and is read as
// a number, so "3", "03" and " 3 " are all credit.
TPedidoPagamentoTef PedidoDoIndice(const QString& indice, int tipoFinanciamento, int parcelas, const Decimal& valor) {
    TPedidoPagamentoTef p;
    p.ValorDezMilesimos = ValorEmDezMilesimos(valor);
    p.Parcelas = parcelas;
    bool numero = false;
    const int i = indice.trimmed().toInt(&numero);
    // Text that is not a number becomes -1 and falls into the default, so an empty index is
    // refused rather than charged as some kind of card.
    switch (numero ? i : -1) {
    case 3:
        p.Credito = true;
        // Only credit takes the caller's financing type, and one outside 1 to 5 becomes 0; the
        // other kinds are fixed at 1.
        p.Financiamento = tipoFinanciamento >= 1 && tipoFinanciamento <= 5 ? tipoFinanciamento : 0;
        break;
    case 4: p.Debito = true, p.Financiamento = 1; break;
    case 5: p.Carteira = true, p.Financiamento = 1; break;
    case 6: p.Voucher = true, p.Financiamento = 1; break;
    default: throw Excecao(QString::fromUtf8("Índice de pagamento TEF desconhecido: ") + indice);
    }
    return p;
}

// Rule 0 prints without asking, rule 1 asks the operator, and any other value prints nothing.
bool ImprimeViaCliente(int regra, IOperadorTef& operador) {
    if (regra == 0) return true;
    if (regra == 1)
        return operador.Perguntar(QStringLiteral("Via do cliente"), QStringLiteral("Imprimir a via do comprovante para o cliente?"),
                                  QStringLiteral("Imprimir"), QString::fromUtf8("Não imprimir"));
    return false;
}

// A null operator is replaced by the default one, because the methods below use m_operador without
// testing it.
TTefDigital::TTefDigital(TDados& dados, std::unique_ptr<IComponenteTef> componente, std::shared_ptr<IOperadorTef> operador)
    : d(dados), m_componente(std::move(componente)), m_operador(operador ? std::move(operador) : OperadorTefPadrao()) {}

// A missing component counts as not started, so a payment or an administrative operation is
// refused with a notice instead of reaching a null pointer.
bool TTefDigital::Iniciado() const { return m_componente && m_componente->Inicializado(); }
QString TTefDigital::NomeDaAplicacao() const { return NomeDaAplicacaoTef(); }
QString TTefDigital::VersaoDaAplicacao() const { return VersaoDaAplicacaoTef(); }
QString TTefDigital::DiretorioPGWeb() const { return m_componente ? m_componente->PastaDeTrabalho() + QStringLiteral("PGWeb/") : QString(); }

// Leaves the terminal stopped with the new settings in place; AtivarTEF has to follow before a
// payment is accepted.
void TTefDigital::ConfigurarTEF(const TConfiguracaoTef& config) {
    LogPasso(kTEF, QStringLiteral("- Configurando TEF API"));
    if (Iniciado()) m_componente->DesInicializar();
    m_config = config;
    // This list must be taken before the start, which undoes unconfirmed cards:
    // LiberarLinhasDesfeitas later compares it with what is still on disk to learn which ones
    // went. SepararPendentesDeVendasFechadas then takes out of it the cards of closed sales.
    m_deixadasAoConfigurar = NsusSemTerceiraPerna(DiretorioPGWeb());
    SepararPendentesDeVendasFechadas();
}

void TTefDigital::AtivarTEF(int FTipo) {
    // An out-of-range type takes the "none" name here, so the log line can be written before the
    // type is refused below.
    const QString nome = GerenciadoresTef().value(FTipo, QStringLiteral("tefApiNenhum"));
    LogPasso(kTEF, QStringLiteral("- Ativando TEF: ") + nome);
    if (FTipo <= 0 || FTipo >= GerenciadoresTef().size())
        throw Excecao(QString::fromUtf8("nenhum gerenciador de TEF foi escolhido para este computador."));
    try {
        m_componente->Inicializar(m_config, FTipo, *m_operador);
    } catch (...) {
        // The held answers go back to disk before the error is passed on; otherwise they would
        // exist only in this object's memory and a later run could not find them.
        DevolverPendentesDeVendasFechadas();
        throw;
    }
    // Confirming needs the terminal up, so it waits until Inicializar returned. The freeing of
    // lines follows for the same reason: only now does the folder show what the start undid.
    ConfirmarPendentesDeVendasFechadas();
    LiberarLinhasDesfeitas();
    m_caption = QStringLiteral("TEF Digital - ") + nome;
    m_operador->Mensagem(m_config.FAplicacaoNome + QStringLiteral(" - ") + m_config.FAplicacaoVersao, QStringLiteral("cliente"), -1);
    m_operador->Terminou();
    LogInfo(kTEF, QStringLiteral("TEF Inicializado com sucesso."));
}

// Charges one card and records it on the payment line FCodigo. True means approved, recorded and
// waiting in m_pendentes; false means nothing was charged for this line. An unknown index or a
// failed recording raises.
bool TTefDigital::AdicionarPagamento(const QString& Indice, int TipoFinanciamento, int AParcelas, const Decimal& AValor, int FCodigo) {
    LogPasso(kTEF, QStringLiteral("- AdicionarPagamento com Indice: ") + Indice + QStringLiteral(", Valor: ") + AValor.ParaTexto());
    // Set up before the first check, so a refusal, an exception and a success alike put the status
    // back to "in payment" and close the terminal's progress.
    const auto fim = qScopeGuard([this] {
        m_status = TStatusVenda::stsEmPagamento;
        m_operador->Terminou();
    });
    if (!Iniciado()) {
        Avisar(QString::fromUtf8("Atenção"), QStringLiteral("O TEF precisa ser inicializado primeiro."));
        return false;
    }
    TPedidoPagamentoTef pedido = PedidoDoIndice(Indice, TipoFinanciamento, AParcelas, AValor);
    pedido.Identificador = QString::number(FCodigo);
    m_operador->Mensagem(QString(), QStringLiteral("todas"), -1);
    m_operador->QRCode(QString());
    m_status = TStatusVenda::stsAguardandoTEF;
    TRespostaTef r;
    // Refused, cancelled and failed operations all end here. An error box is shown only when the
    // operation itself failed and brought a text; one that ran but was not approved is just
    // logged.
    if (!m_componente->EfetuarPagamento(pedido, *m_operador, r) || !r.Sucesso || !r.TransacaoAprovada) {
        LogAviso(kTEF, QStringLiteral("Pagamento TEF falhou ou foi cancelado."), r.TextoOperador);
        if (!r.Sucesso && !r.TextoOperador.isEmpty()) MostrarErro(QStringLiteral("Falha"), QString::fromUtf8("Operação TEF falhou: ") + r.TextoOperador);
        return false;
    }
    LogInfo(kTEF, QStringLiteral("Pagamento TEF aprovado. NSU: ") + r.NSU);
    try {
        GravarNaLinha(FCodigo, Indice, r);
    } catch (const std::exception& e) {
        // Approved but not recorded: the card is not charged for a line the
        // sale does not know.
        LogErro(kTEF, QStringLiteral("dados do TEF nao gravados"), QStringLiteral("linha %1 | NSU %2 | %3").arg(FCodigo).arg(r.NSU, MensagemDaExcecao(e)));
        // An undo that fails is caught and logged here, so the exception raised below still
        // carries the reason the recording failed, not the undo's.
        try {
            m_componente->Desfazer(r, QStringLiteral("PWCNF_REV_MANU_AUT"));
        } catch (const std::exception& e2) {
            LogErro(kTEF, QStringLiteral("desfazer o TEF nao gravado"), MensagemDaExcecao(e2));
        }
        throw Excecao(QString::fromUtf8("O pagamento no cartão foi aprovado, mas não deu para gravar os dados dele na venda; a transação "
                                        "foi desfeita.\r\n") + MensagemDaExcecao(e));
    }
    // Added only after the line was written, so FinalizarVenda never confirms a card that has no
    // record in the sale.
    m_pendentes << r;
    LogInfo(kTEF, QStringLiteral("Dados do TEF gravados no banco. Venda FPG Código: %1").arg(FCodigo));
    return true;
}

// The line's card data in a write of its own, on a connection of its own: it
// commits nothing else the payment screen has pending.
void TTefDigital::GravarNaLinha(int codigo, const QString& indice, const TRespostaTef& r) {
    GravarAParte(d, [&](TConexao& c) {
        // NSU together with FEZ_TEF 'S' is what LiberarLinhasDesfeitas and VendaFechadaComONsu
        // later search by, so the two must be written in the same statement.
        TConsulta u(c, QStringLiteral("update VENDAS_FPG set NSU = :NSU, INDICE = :INDICE, REDE = :REDE, REDECNPJ = :REDECNPJ, TIPO_TEF = '1', "
                                      "TEF_MODALIDADE = :MOD, CODIGOAUTORIZACAO = :AUT, CODIGOPAGAMENTOPIX = :PIX, PARCELAS = :PARC, "
                                      "PGWEB_RECNUM = :REC, BANDEIRA = :BAND, REDECOD = :REDECOD, DONOCARTAO = :DONO, TEF_STATUS = :ST, "
                                      "BIN = :BIN, VALORPAGAMENTO = :VALOR, DT_TEF = :DT, DT_TEF_AUTORIZADO = :DTA, FEZ_TEF = 'S' where "
                                      "CODIGO = :C"));
        u.Param(QStringLiteral("NSU")).ComoTexto(r.NSU);
        // The index is stored with two digits: "3" becomes "03".
        u.Param(QStringLiteral("INDICE")).ComoTexto(indice.trimmed().rightJustified(2, QLatin1Char('0')));
        u.Param(QStringLiteral("REDE")).ComoTexto(r.Rede);
        u.Param(QStringLiteral("REDECNPJ")).ComoTexto(SoLetrasEDigitos(r.RedeCNPJ));
        u.Param(QStringLiteral("MOD")).ComoTexto(LetraModalidadeTEF(r.Debito, r.Credito));
        u.Param(QStringLiteral("AUT")).ComoTexto(r.CodigoAutorizacao);
        u.Param(QStringLiteral("PIX")).ComoTexto(r.CodigoPIX);
        u.Param(QStringLiteral("PARC")).ComoInteiro(r.Parcelas);
        // Cut to 20 characters, as the holder's name and the status text below are cut to 100, so
        // a long answer from the terminal does not make the write fail on their account.
        u.Param(QStringLiteral("REC")).ComoTexto(r.InformacaoCampo50.left(20));
        u.Param(QStringLiteral("BAND")).ComoTexto(r.Bandeira);
        u.Param(QStringLiteral("REDECOD")).ComoTexto(r.RedeCod);
        u.Param(QStringLiteral("DONO")).ComoTexto(r.DonoCartao.left(100));
        u.Param(QStringLiteral("ST")).ComoTexto(r.StatusTexto.left(100));
        u.Param(QStringLiteral("BIN")).ComoTexto(r.BIN);
        u.Param(QStringLiteral("VALOR")).ComoDecimal(r.Valor);
        // An invalid date is written as null, and the same goes for the receipt's date on the next
        // line.
        u.Param(QStringLiteral("DT")) = r.DataHora.isValid() ? QVariant(r.DataHora) : QVariant();
        u.Param(QStringLiteral("DTA")) = r.DataHoraComprovante.isValid() ? QVariant(r.DataHoraComprovante) : QVariant();
        u.Param(QStringLiteral("C")).ComoInteiro(codigo);
        u.Executar();
        // Zero rows means the line does not exist or is not committed yet on the shared
        // connection. Throwing rolls the write back and leads AdicionarPagamento to undo the card.
        if (u.RegistrosAfetados() != 1) throw Excecao(QString::fromUtf8("a linha de pagamento %1 não existe.").arg(codigo));
    });
}

// The payments a dead run left unconfirmed and this start undid (by the card
// network's library or by the component's own treatment) no longer pay their
// open sales: their lines are freed, so the sale charges them again instead
// of closing on money the network gave back. Finished sales keep theirs.
void TTefDigital::LiberarLinhasDesfeitas() {
    const QStringList ainda = NsusSemTerceiraPerna(DiretorioPGWeb());
    QStringList desfeitas;
    // An NSU that was pending at configuration and is gone now was undone by the start: with 111
    // and 222 left before and only 222 on disk now, 111 is freed. Cards of closed sales were
    // already taken off the list, so their leaving the folder is not mistaken for an undo.
    for (const QString& nsu : std::as_const(m_deixadasAoConfigurar))
        if (!ainda.contains(nsu)) desfeitas << nsu;
    m_deixadasAoConfigurar.clear();
    if (desfeitas.isEmpty()) return;
    QStringList liberadas;
    try {
        GravarAParte(d, [&](TConexao& c) {
            for (const QString& nsu : std::as_const(desfeitas)) {
                // The conditions protect finished ('F') and cancelled ('C') sales, and a sale with
                // a null SITUACAO is not matched either. FEZ_TEF goes to 'N', so a second pass
                // finds nothing to free.
                TConsulta u(c, QStringLiteral("update VENDAS_FPG L set L.NSU = null, L.INDICE = null, L.REDE = null, L.REDECNPJ = null, "
                                              "L.FEZ_TEF = 'N' where L.NSU = :NSU and L.FEZ_TEF = 'S' and exists (select 1 from "
                                              "VENDAS_MASTER M where M.CODIGO = L.VENDAS_MASTER and M.SITUACAO not in ('F', 'C'))"));
                u.Param(QStringLiteral("NSU")).ComoTexto(nsu);
                u.Executar();
                // An NSU that matched no open sale's line is left out, so the cashier is told only
                // about sales that must be charged again.
                if (u.RegistrosAfetados() > 0) liberadas << nsu;
            }
        });
    } catch (const std::exception& e) {
        // One failure rolls back the lines of every NSU in the list. It is logged and not raised,
        // so the terminal still starts, and no notice is shown since nothing was freed.
        LogErro(kTEF, QStringLiteral("linhas de cartao desfeito nao liberadas"),
                QStringLiteral("NSU %1 | %2").arg(desfeitas.join(QLatin1Char(',')), MensagemDaExcecao(e)));
        return;
    }
    if (liberadas.isEmpty()) return;
    LogAviso(kTEF, QStringLiteral("linhas de cartao desfeito liberadas"), QStringLiteral("NSU %1").arg(liberadas.join(QLatin1Char(','))));
    Avisar(QString::fromUtf8("Cartão desfeito"),
           QString::fromUtf8("O pagamento no cartão (NSU %1) de uma venda que ficou em aberto não tinha sido confirmado quando o "
                             "sistema fechou, e foi desfeito: nada foi cobrado do cliente.\r\nConclua essa venda de novo para "
                             "cobrar esse valor.")
               .arg(liberadas.join(QStringLiteral(", "))));
}

namespace {
// The transaction a saved answer stands for, as its third leg needs it.
TRespostaTef RespostaDaSalva(const TRespostaSalva& s) {
    // Only what identifies the transaction is filled. The receipt copies stay empty, so
    // FinalizarVenda prints nothing for a card taken up again this way.
    TRespostaTef r;
    r.Cabecalho = s.Cabecalho;
    // Set by hand because the callers pass only answers that lack their third leg, which stand for
    // approved transactions still to be confirmed.
    r.Sucesso = r.TransacaoAprovada = r.PrecisaConfirmar = true;
    r.NSU = s.NSU.trimmed();
    r.Rede = s.Rede;
    r.NumeroRequisicao = s.NumeroRequisicao;
    r.ReferenciaFinalizacao = s.ReferenciaFinalizacao;
    r.Estabelecimento = s.Estabelecimento;
    return r;
}

// The closed sale (SITUACAO 'F') a card transaction paid, 0 when none (or
// when the database cannot tell: the start's undo then goes as before).
int VendaFechadaComONsu(TDados& d, const QString& nsu) {
    try {
        // On a connection of its own the query sees only committed data, so a closing still
        // pending on the shared connection does not count as closed.
        TConexao c;
        c.Params = d.Conexao.Params;
        c.Conectar();
        TConsulta q(c, QStringLiteral("select first 1 L.VENDAS_MASTER from VENDAS_FPG L join VENDAS_MASTER M on M.CODIGO = "
                                      "L.VENDAS_MASTER where L.NSU = :NSU and L.FEZ_TEF = 'S' and M.SITUACAO = 'F'"));
        q.Param(QStringLiteral("NSU")).ComoTexto(nsu);
        q.Abrir();
        return q.Vazia() ? 0 : q.Campo(0).ComoInteiro();
    } catch (const std::exception& e) {
        LogErro(kTEF, QStringLiteral("venda do cartao pendente nao conferida"), QStringLiteral("NSU %1 | %2").arg(nsu, MensagemDaExcecao(e)));
        return 0;
    }
}
}  // namespace

// A dead run may leave unconfirmed a card its sale already closed with (the
// note out, the money in the cash book): undoing it would take the money
// back from a sale that stands. Such answers are taken out of the working
// folder before the start's undo (the card network's library and the
// terminal's own treatment undo whatever lacks its third leg) and confirmed
// once the terminal is up.
void TTefDigital::SepararPendentesDeVendasFechadas() {
    DevolverPendentesDeVendasFechadas();
    // With nothing pending there is no need to read the folder or open a database connection for
    // each answer.
    if (m_deixadasAoConfigurar.isEmpty()) return;
    for (const TRespostaSalva& s : LerRespostasSalvas(DiretorioPGWeb())) {
        const QString nsu = s.NSU.trimmed();
        if (!s.SemTerceiraPerna() || nsu.isEmpty()) continue;
        const int venda = VendaFechadaComONsu(d, nsu);
        // The answer is held only if its file could really be removed. One that stays on disk is
        // still in the start's reach, and holding it as well would treat the same card twice.
        if (venda <= 0 || !QFile::remove(s.Arquivo)) continue;
        m_deVendasFechadas << std::make_pair(s, venda);
        // Off this list, the card is not taken for an undone one when LiberarLinhasDesfeitas
        // compares the folder after the start.
        m_deixadasAoConfigurar.removeAll(nsu);
    }
}

void TTefDigital::ConfirmarPendentesDeVendasFechadas() {
    // The member is emptied before the loop; an answer whose confirmation fails goes back to disk,
    // not to the list. Each one has its own try, so a failure does not stop the others.
    const auto pendentes = std::exchange(m_deVendasFechadas, {});
    for (const auto& [s, venda] : pendentes) {
        const TRespostaTef r = RespostaDaSalva(s);
        try {
            m_componente->Confirmar(r, QStringLiteral("PWCNF_CNF_AUTO"));
            LogAviso(kTEF, QStringLiteral("cartao pendente de venda fechada confirmado"),
                     QStringLiteral("NSU %1 | venda %2: a venda ja tinha fechado com ele").arg(r.NSU).arg(venda));
        } catch (const std::exception& e) {
            GravarRespostaSalva(DiretorioPGWeb(), s);  // still pending: the next start tries again
            LogErro(kTEF, QStringLiteral("cartao pendente de venda fechada nao confirmado"),
                    QStringLiteral("NSU %1 | venda %2 | %3").arg(r.NSU).arg(venda).arg(MensagemDaExcecao(e)));
        }
    }
}

// Takes back into the current sale the cards of the given NSUs that are still unconfirmed on disk,
// so that FinalizarVenda or CancelarVenda settles them with the rest. The NSUs must come trimmed,
// because they are compared with the trimmed ones of the saved answers.
void TTefDigital::RetomarPendentes(const QStringList& nsus) {
    for (const TRespostaSalva& s : LerRespostasSalvas(DiretorioPGWeb())) {
        const QString nsu = s.NSU.trimmed();
        if (!s.SemTerceiraPerna() || !nsus.contains(nsu)) continue;
        // Calling this twice for one sale must not queue a card twice, or it would be confirmed or
        // undone twice.
        if (std::any_of(m_pendentes.cbegin(), m_pendentes.cend(), [&](const TRespostaTef& r) { return r.NSU == nsu; })) continue;
        m_pendentes << RespostaDaSalva(s);
        m_status = TStatusVenda::stsEmPagamento;
        LogAviso(kTEF, QStringLiteral("cartao pendente retomado na venda"), QStringLiteral("NSU %1: confirmado ou desfeito com ela").arg(nsu));
    }
}

// A start that failed gives the held answers back to the working folder.
void TTefDigital::DevolverPendentesDeVendasFechadas() {
    // The list is emptied as it is written back, so a second call does nothing.
    for (const auto& p : std::exchange(m_deVendasFechadas, {})) GravarRespostaSalva(DiretorioPGWeb(), p.first);
}



void TTefDigital::ImprimirComprovantes(const TRespostaTef& r) {
    LogPasso(kTEF, QStringLiteral("- Imprimindo todos os comprovantes da operação."));
    // Each copy goes to the operator as a print of its own, ending with the cut tag, so the
    // store's and the customer's come out separately.
    auto imprimir = [this](const QStringList& via) {
        LogPasso(kTEF, QString::fromUtf8("Imprimindo relatório/comprovante."));
        m_operador->Imprimir(QStringLiteral("</zera>") + via.join(QLatin1Char('\n')) + QStringLiteral("</lf></corte_total>"));
    };
    if (!r.ViaEstabelecimento.isEmpty()) imprimir(r.ViaEstabelecimento);
    // The question to the operator comes last in the test, so it is asked only when there is a
    // customer copy to print. The store's copy above is printed without asking.
    if (!r.ViaCliente.isEmpty() && ImprimeViaCliente(m_config.FImprimeViaItemIndex, *m_operador)) imprimir(r.ViaCliente);
}

// Confirms the waiting cards in the order they were approved. A failure is not raised to the
// caller: it shows in the status, which ends as cancelled instead of finished. With no card
// waiting only the status changes.
void TTefDigital::FinalizarVenda() {
    try {
        while (!m_pendentes.isEmpty()) {
            const TRespostaTef r = m_pendentes.first();
            LogPasso(kTEF, QStringLiteral("Finalizando transação (NSU: %1) com Status: PWCNF_CNF_AUTO").arg(r.NSU));
            m_componente->Confirmar(r, QStringLiteral("PWCNF_CNF_AUTO"));
            // Removed only after the confirmation went through: if Confirmar throws, the card is
            // still first in the list and CancelarVenda finds it there. Printing comes after both,
            // so no receipt comes out for an unconfirmed card.
            m_pendentes.removeFirst();
            ImprimirComprovantes(r);
        }
        m_status = TStatusVenda::stsFinalizada;
    } catch (const std::exception& e) {
        LogErro(kTEF, QStringLiteral("ERRO ao finalizar venda: ") + MensagemDaExcecao(e));
        // Done before the error box, so the undo does not wait for the cashier to close the
        // message.
        CancelarVenda();
        // The sale is already closed: the cashier must know the card was not
        // charged, or the money is simply missing at the end of the day.
        MostrarErro(QStringLiteral("Falha"), QString::fromUtf8("A confirmação do pagamento no cartão falhou: ") + MensagemDaExcecao(e) +
                                                 QString::fromUtf8("\r\nAs transações de cartão desta venda foram mandadas desfazer. "
                                                                   "Confira no TEF e receba esse valor de outra forma."));
    }
}

// Sends an undo for each waiting card and leaves the list empty. One that fails does not keep the
// others from being undone.
void TTefDigital::CancelarVenda() {
    LogPasso(kTEF, QStringLiteral("- CancelarVenda"));
    while (!m_pendentes.isEmpty()) {
        // Taken off the list before the attempt, so an undo that throws cannot keep the loop on
        // the same card for ever.
        const TRespostaTef r = m_pendentes.takeFirst();
        try {
            m_componente->Desfazer(r, QStringLiteral("PWCNF_REV_MANU_AUT"));
        } catch (const std::exception& e) {
            // Left in the working folder: the next start undoes it.
            LogErro(kTEF, QStringLiteral("desfazer transacao"), QStringLiteral("NSU %1 | %2").arg(r.NSU, MensagemDaExcecao(e)));
        }
    }
    m_status = TStatusVenda::stsCancelada;
}

// Runs the terminal's administrative function, outside any payment line: the answer is not
// recorded in the database and does not enter m_pendentes, so a confirmation it needs is sent
// right here.
void TTefDigital::Administrativo() {
    LogPasso(kTEF, QString::fromUtf8("- Chamando Função ADM"));
    if (!Iniciado()) {
        Avisar(QString::fromUtf8("Atenção"), QStringLiteral("O TEF precisa ser inicializado primeiro."));
        // The guard below does not exist yet on this path, so the status is set by hand.
        m_status = TStatusVenda::stsFinalizada;
        return;
    }
    m_status = TStatusVenda::stsOperacaoTEF;
    // However the operation ends, it is over for the sale and its progress goes away.
    const auto fim = qScopeGuard([this] {
        m_status = TStatusVenda::stsFinalizada;
        m_operador->Terminou();
    });
    TRespostaTef r;
    m_componente->Administrativo(*m_operador, r);
    if (!r.Sucesso) {
        MostrarErro(QStringLiteral("Falha"), QString::fromUtf8("Operação TEF falhou: ") + r.TextoOperador);
    } else if (r.Cabecalho != QLatin1String("CRT")) {
        // No confirmation is sent from here when the settings ask for the automatic one. If
        // Confirmar throws, nothing is printed, and the guard still ends the operation. Answers
        // with the header "CRT" skip this branch, so they are neither confirmed nor printed here.
        if (r.PrecisaConfirmar && !m_config.FConfirmarAutomaticamente) m_componente->Confirmar(r, QStringLiteral("PWCNF_CNF_AUTO"));
        ImprimirComprovantes(r);
    }
}
