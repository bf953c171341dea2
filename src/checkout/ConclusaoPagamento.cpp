// Concluding the payment and the outcomes of the payment screen.
#include "checkout/CobrancasNoFechamento.h"
#include "checkout/ConferenciasVenda.h"
#include "checkout/DesfechosVenda.h"
#include "checkout/EmissaoNFCeNoFechamento.h"
#include "checkout/FechaVenda.h"
#include "checkout/FechamentoVenda.h"
#include "checkout/LancamentoFinanceiro.h"
#include "checkout/ParcelasVenda.h"
#include "checkout/PedidoNoFechamento.h"
#include "checkout/RateioVenda.h"
#include "core/data/Dados.h"
#include "core/data/ExcecoesDados.h"
#include "core/data/ServicosFinanceiros.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/db/ErroBanco.h"
#include "pos/CaixaPDV.h"
#include "pos/ConsultasPDV.h"

#include <QElapsedTimer>
#include <algorithm>
#include <QLocale>
#include <optional>

namespace {
const QString kArea = QStringLiteral("Fechamento");

bool EhS(const TCampo& c) { return c.ComoTexto().trimmed().toUpper() == QLatin1String("S"); }
QString Valor2(const Decimal& v) { return QString::number(v.ParaDouble(), 'f', 2); }
QString Milhar(const Decimal& v, int casas) {
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.ParaDouble(), 'f', casas);
}

// The lines' values of the types `tipos` accepts, as read as the conclusion began.
template <typename F>
Decimal SomaDasLinhas(const QList<TLinhaFPG>& linhas, F tipos) {
    Decimal soma(0, 2);
    for (const TLinhaFPG& l : linhas)
        if (tipos(l.Tipo)) soma += l.Valor;
    return soma;
}

Decimal TotalCartoesDaVenda(const QList<TLinhaFPG>& linhas) {
    return SomaDasLinhas(linhas, [](const QString& t) {
        return t == QLatin1String("C") || t == QLatin1String("E") || t == QLatin1String("I");
    });
}

// What is not paid in cash.
Decimal OutrasEspecies(const QList<TLinhaFPG>& linhas) {
    return SomaDasLinhas(linhas, [](const QString& t) { return t != QLatin1String("D"); });
}

void Barrar(int venda, const QString& motivo) {
    LogAviso(kArea, QStringLiteral("pagamento barrado"), motivo);
    (void)venda;
}

// The link failed or was rebuilt under a write: its transaction is gone.
bool LigacaoFalhou(const TDados& d, const std::exception& e, int reconexoes) {
    const auto* banco = dynamic_cast<const EBancoDeDados*>(&e);
    return d.FReconexoes != reconexoes || !d.Transacao.Ativa() || dynamic_cast<const EConexaoRefeita*>(&e) ||
           (banco && banco->Tipo() == TTipoErroBanco::ServidorCaiu);
}

QString DoisLados(const QString& esquerda, const QString& direita) {
    const int espacos = qMax(1, 40 - esquerda.size() - direita.size());
    return esquerda + QString(espacos, QLatin1Char(' ')) + direita;
}
}

TTerminalDesfecho LerTerminalDesfecho(TDados& d) {
    TConsulta q(d.Conexao, QStringLiteral("select first 1 EH_CAIXA, FLAG, EXIBE_F3, EXIBE_F4, EXIBE_F5, EXIBE_F6, "
                                          "coalesce(EXIBE_F7, 'S'), USA_TEF, USA_POS, IMPRIME from VENDAS_TERMINAIS "
                                          "where upper(NOME) = upper(:NOME)"));
    q.Param(QStringLiteral("NOME")).ComoTexto(NomeDoTerminal(d));
    q.Abrir();
    if (q.Vazia()) return {};
    TTerminalDesfecho t;
    t.Cadastrado = true;
    t.EhCaixa = EhS(q.Campo(0));
    t.Flag = q.Campo(1).ComoTexto().trimmed().toUpper();
    t.ExibeF3 = EhS(q.Campo(2));
    t.ExibeF4 = EhS(q.Campo(3));
    t.ExibeF5 = EhS(q.Campo(4));
    t.ExibeF6 = EhS(q.Campo(5));
    t.ExibeF7 = EhS(q.Campo(6));
    t.UsaTef = EhS(q.Campo(7));
    t.UsaPos = EhS(q.Campo(8));
    t.Imprime = EhS(q.Campo(9));
    return t;
}

QStringList LinhasDaGaveta(const Decimal& troco) {
    static const int denominacoes[] = {20000, 10000, 5000, 2000, 1000, 500, 200, 100, 50, 25, 10, 5, 1};
    // Cents rounded to the nearest, ties to even.
    const Decimal cem = Decimal::DeInteiro(100);
    qint64 resto = static_cast<qint64>(std::nearbyint((troco * cem).ParaDouble()));
    QStringList linhas;
    for (int d : denominacoes) {
        if (linhas.size() >= 6) break;
        if (resto < d) continue;
        const qint64 n = resto / d;
        resto -= n * d;
        const Decimal valor = Decimal(d, 2);
        linhas << QStringLiteral("%1 x  R$ %2").arg(n).arg(Milhar(valor, d < 200 ? 2 : 0));
    }
    return linhas;
}

bool TFechaVenda::LimitesAutorizados(const TAutorizarSupervisor& autorizar) {
    // The supervisor's approval for this very excess, recorded; a bare yes is none.
    auto pedir = [&](const QString& aviso, TAcaoSupervisionada acao, const QString& motivo) {
        Avisar(QString::fromUtf8("Atenção"), aviso);
        const TAutorizacao a = autorizar ? autorizar(acao, motivo) : TAutorizacao();
        m_dados.vAutorizar = a.ServePara(acao);
        LogAviso(kArea, m_dados.vAutorizar ? QStringLiteral("limite da venda liberado") : QStringLiteral("limite da venda sem autorizacao"),
                 QStringLiteral("venda %1 | %2 | %3").arg(m_codigo).arg(motivo, a.TextoDoLog()));
        return m_dados.vAutorizar;
    };
    if (m_config.DescontoMaximo > Decimal() && m_venda.Percentual > m_config.DescontoMaximo &&
        !pedir(QString::fromUtf8("ATENÇÃO! Desconto maior que o máximo permitido!"), TAcaoSupervisionada::DescontoNoFechamento,
               QString::fromUtf8("Dar desconto acima do máximo permitido.")))
        return false;
    if (m_config.AcrescimoMaximo > Decimal() && m_venda.PercentualAcrescimo > m_config.AcrescimoMaximo &&
        !pedir(QString::fromUtf8("ATENÇÃO! Acrescimo maior que o máximo permitido!"), TAcaoSupervisionada::AcrescimoNoFechamento,
               QString::fromUtf8("Lançar acréscimo acima do máximo permitido.")))
        return false;
    return true;
}

TConclusao TFechaVenda::Concluir(const TAutorizarSupervisor& autorizar) {
    if (m_concluindo) {
        LogAviso(kArea, QStringLiteral("conclusao repetida ignorada"),
                 QStringLiteral("venda %1 | a conclusao anterior ainda corre").arg(m_codigo));
        return TConclusao::Recusada;
    }
    m_concluindo = true;
    QElapsedTimer relogio;
    relogio.start();
    LogPasso(kArea, QStringLiteral("inicio: concluir o pagamento"), QStringLiteral("venda %1").arg(m_codigo));
    TConclusao r = TConclusao::Recusada;
    try {
        Reler();
        // The terminal's row is read again; the company's settings are the
        // screen's, read as it opened.
        const TTerminalDesfecho terminal = LerTerminalDesfecho(m_dados);
        if (m_venda.NomeCliente.trimmed().isEmpty()) {
            Avisar(QStringLiteral("Falta preencher"), QStringLiteral("Selecione um cliente!"));
        } else if (m_venda.Vendedor.trimmed().isEmpty()) {
            Avisar(QStringLiteral("Falta preencher"), QStringLiteral("Selecione um vendedor!"));
        } else if (!LimitesAutorizados(autorizar)) {
        } else if (m_dados.vChamaImpressao = true, !terminal.Cadastrado) {
            Avisar(QString::fromUtf8("Atenção"), QString::fromUtf8("Terminal não cadastrado!"));
        } else if (!m_dados.TerminalCaixa) {
            // Left to be charged at a cash register: nothing is posted.
            m_botoes = {false, true, true, terminal.ExibeF7};
            r = TConclusao::Desfecho;
        } else {
            r = ConcluirNoCaixa(terminal, m_config.Empresa, autorizar);
        }
    } catch (...) {
        m_concluindo = false;
        LogPasso(kArea, QStringLiteral("fim: concluir o pagamento"), QStringLiteral("venda %1 | %2 ms").arg(m_codigo).arg(relogio.elapsed()));
        throw;
    }
    m_concluindo = false;
    LogPasso(kArea, QStringLiteral("fim: concluir o pagamento"), QStringLiteral("venda %1 | %2 ms").arg(m_codigo).arg(relogio.elapsed()));
    return r;
}

namespace {
// The wait window from here to the end of the block, however it ends.
struct TEsperaDaGravacao {
    const std::function<void(const QString&)>& espera;
    TEsperaDaGravacao(const std::function<void(const QString&)>& e, const QString& texto) : espera(e) {
        if (espera) espera(texto);
    }
    ~TEsperaDaGravacao() {
        try {
            if (espera) espera(QString());
        } catch (...) {
        }
    }
};
}  // namespace

// The shares, the cash and change and the total go in together, never a
// sale left with its shares but not its total. Running it again gives the
// same rows: each conclusion recomputes them.
void TFechaVenda::GravarRateiosETroco() {
    TEsperaDaGravacao espera(Espera, QStringLiteral("Gravando a venda"));
    RatearNosItens();
    // The cash and change from the lines read as the conclusion began, against
    // the total the sale held then, written with the total.
    const TDinheiroETroco dinheiro = DinheiroETroco(m_somaLida);
    RecalcularTotal(&dinheiro);
}

// The sale's surcharge and discount spread over the items that carry no
// share of them yet. A sale without either (as read as the conclusion began)
// has nothing to spread and reads no item.
void TFechaVenda::RatearNosItens() {
    const bool subtotal = m_venda.Subtotal > Decimal();
    const bool acrescimo = subtotal && !m_venda.Acrescimo.EhZero(), desconto = subtotal && !m_venda.Desconto.EhZero();
    if (!acrescimo && !desconto) return;
    TConsulta q(m_dados.Conexao, QStringLiteral("select coalesce(sum(ACRESCIMO), 0), coalesce(sum(VDESCONTO), 0) from "
                                                "VENDAS_DETALHE where FKVENDA = :V"));
    q.Param(QStringLiteral("V")).ComoInteiro(m_codigo);
    q.Abrir();
    // Spreading the surcharge leaves the discount shares as they are.
    const bool semDesconto = q.Campo(1).ComoDecimal().EhZero();
    if (acrescimo && q.Campo(0).ComoDecimal().EhZero()) RatearAcrescimo(m_dados, m_codigo);
    if (desconto && semDesconto) RatearDesconto(m_dados, m_codigo);
}

// The payment against the total and the customer's checks, some of which
// ask a supervisor; false when one refuses (the reason already shown or
// logged). The lines are those read as the conclusion began: the shares and
// change write none of them, and only the sale's total may have moved.
bool TFechaVenda::PagamentoConferido(const QString& uf, TPagamentoAConferir pagamento, const TAutorizarSupervisor& autorizar) {
    m_soma.Total = m_venda.Total;
    if (m_venda.Total > m_soma.Recebido) {
        Barrar(m_codigo, QStringLiteral("total da venda %1 e o somatorio das formas %2").arg(Valor2(m_venda.Total), Valor2(m_soma.Recebido)));
        Avisar(QString::fromUtf8("Atenção"), QStringLiteral("Total do pagamento menor que Total da Venda!"));
        return false;
    }
    if (OutrasEspecies(m_linhas) > m_venda.Total) {
        Avisar(QString::fromUtf8("Atenção"), QStringLiteral("Não exite troco para outras Especies!!!"));
        return false;
    }
    ConferirCPFDaNota(m_venda.CpfNota, uf, m_venda.Total);
    // The customer and the lines' sums every check weighs, from the reading
    // the conclusion began with (the shares and change wrote the same customer back).
    pagamento.Cliente = m_venda.Cliente;
    pagamento.ClientePadrao = m_venda.Cliente <= 0 || m_venda.Cliente == m_venda.ClientePadraoDaEmpresa;
    for (Decimal* soma : {&pagamento.APrazo, &pagamento.NaFicha, &pagamento.NoLimite, &pagamento.DoCredito}) *soma = Decimal(0, 2);
    for (const TLinhaFPG& l : m_linhas) {
        if (l.Classes & 1) pagamento.APrazo += l.Valor;
        if (l.Classes & 2) pagamento.NaFicha += l.Valor;
        if (l.Classes & 4) pagamento.NoLimite += l.Valor;
        if (l.Classes & 8) pagamento.DoCredito += l.Valor;
    }
    const struct {
        bool (*conferir)(TDados&, int, const TPagamentoAConferir&, const TAutorizarSupervisor&);
        const char* motivo;
    } conferencias[] = {{ConferirParcelasAtraso, "faturas do cliente"},
                        {ConferirDebitosFicha, "notinhas do cliente"},
                        {ConferirLimiteCredito, "limite de credito do cliente"}};
    for (const auto& c : conferencias)
        if (!c.conferir(m_dados, m_codigo, pagamento, autorizar)) {
            Barrar(m_codigo, QLatin1String(c.motivo));
            return false;
        }
    if (!ConferirSaldoCreditoCliente(m_dados, pagamento)) {
        Barrar(m_codigo, QStringLiteral("saldo de credito do cliente"));
        return false;
    }
    return true;
}

// The shares and change, the checks and the money go in one write, so a
// conclusion that goes through commits once. What the checks or the money
// refuse or raise still leaves the shares and change in, as when each was
// its own write: a refusal commits them; a failure undoes the write and
// writes them again on their own, unless the link itself failed (nothing can
// be written then, and the next conclusion recomputes them anyway). The
// checks run once: a write run again (after a reconnection, a lost commit
// answer, a row held on the copy) keeps their answers and asks no one twice.
TConclusao TFechaVenda::ConcluirNoCaixa(const TTerminalDesfecho& terminal, const TEmpresaNaConclusao& empresa,
                                        const TAutorizarSupervisor& autorizar) {
    const Decimal totalCartao = TotalCartoesDaVenda(m_linhas);
    std::optional<bool> conferido;
    bool regravarRateios = false;
    bool lancamentoConhecido = false;
    std::optional<TEsperaDaGravacao> esperaFinanceiro;
    try {
        m_dados.GravarAtomico(
            QStringLiteral("conclusao da venda %1").arg(m_codigo),
            [&] {
                esperaFinanceiro.reset();
                regravarRateios = false;
                lancamentoConhecido = false;
                GravarRateiosETroco();
                const int reconexoes = m_dados.FReconexoes;
                try {
                    if (!conferido) {
                        TPagamentoAConferir pagamento;
                        pagamento.PrazoMaximo = empresa.PrazoMaximo;
                        pagamento.ChecaLimite = empresa.ChecaLimite;
                        conferido = PagamentoConferido(empresa.Uf, pagamento, autorizar);
                    }
                    if (!*conferido) return;
                    LogPasso(kArea, QStringLiteral("gerando o financeiro da venda"), QStringLiteral("venda %1").arg(m_codigo));
                    // The wait window steps aside while the posting's own windows
                    // (installments, deposit account) ask the cashier.
                    esperaFinanceiro.emplace(Espera, QStringLiteral("Gravando o financeiro da venda"));
                    lancamentoConhecido = LancarOFinanceiro(empresa.Lancamento);
                } catch (const std::exception& e) {
                    regravarRateios = !LigacaoFalhou(m_dados, e, reconexoes);
                    throw;
                }
            },
            [] { return false; });
    } catch (...) {
        esperaFinanceiro.reset();
        if (regravarRateios) RegravarRateiosETroco();
        throw;
    }
    esperaFinanceiro.reset();
    if (!*conferido) return TConclusao::Recusada;
    // Records the posting knows it wrote in this very write need no reading back.
    if (!lancamentoConhecido && !ConferirLancamentoFinanceiro(m_dados, m_codigo, empresa.Lancamento)) {
        Barrar(m_codigo, QStringLiteral("conferencia do lancamento financeiro"));
        return TConclusao::Recusada;
    }
    // What the screen shows is what was just written: the total and the
    // change in m_venda, the lines and their sums unchanged by the posting.
    // An installment or deposit window of the posting was left: the screen
    // stays on the payment lines, the money posted until the next conclusion.
    if (!m_dados.vChamaImpressao) return TConclusao::Recusada;
    m_botoes.Transmitir = terminal.ExibeF3 ? m_botoes.Transmitir : terminal.ExibeF4;
    m_botoes.Pedido = terminal.ExibeF5;
    m_botoes.Finalizar = terminal.ExibeF6;
    m_botoes.NFe = terminal.ExibeF7;
    const bool transmiteCartao = empresa.TransmiteCartao;
    const QString usaTef = terminal.UsaTef || empresa.SuperTef ? QStringLiteral("S") : QStringLiteral("N");
    // The lines stay as the conclusion read them until a charge or a note
    // touches them (the posting writes only their change).
    bool linhasComoLidas = true;
    if (IPixNoFechamento* pix = PixNoFechamento()) {
        linhasComoLidas = false;
        pix->ReceberPIX(m_dados, m_codigo);
    }
    ICartoesNoFechamento* cartoes = CartoesNoFechamento();
    if (cartoes && VendaPagaComTEF(m_dados, m_codigo, 0, usaTef)) {
        linhasComoLidas = false;
        LogPasso(kArea, QStringLiteral("chamando o TEF"), QStringLiteral("venda %1 | cartoes %2").arg(m_codigo).arg(Valor2(totalCartao)));
        if (!cartoes->ProcessarTEF(m_dados, m_codigo, [this] { return EmitirNFCe(); })) {
            Barrar(m_codigo, QStringLiteral("o TEF nao concluiu a transacao"));
            return TConclusao::Recusada;
        }
        if (transmiteCartao) EmitirNFCe();
    } else if (totalCartao > Decimal() && transmiteCartao) {
        linhasComoLidas = false;
        EmitirNFCe();
    }
    if (!vFinalizou && terminal.Flag == QLatin1String("N")) {
        linhasComoLidas = false;
        EmitirNFCe();
    }
    EscolherDesfecho(terminal, linhasComoLidas);
    return vFinalizou ? TConclusao::Finalizada : TConclusao::Desfecho;
}

// The sale's money from scratch, inside the conclusion's write: what an
// earlier conclusion posted is undone and everything posted again, with the
// sale's row held so two terminals concluding the same sale take turns (the
// write's update of the sale's shares, change and total, which always runs
// first, holds the row until the commit). The write run again after a commit
// whose answer was lost redoes the same undo-and-post, so nothing doubles.
bool TFechaVenda::LancarOFinanceiro(const TEmpresaLancamento& empresa) {
    if (!TravarCaixaDoTurno(m_dados)) {
        Barrar(m_codigo, QStringLiteral("caixa %1 | lote %2 fechado em outro terminal").arg(m_dados.idCaixa).arg(m_dados.Lote));
        throw Excecao(QString::fromUtf8("Este caixa foi fechado em outro terminal: a venda não foi concluída e "
                                        "continua aberta.\r\nAbra o caixa de novo para concluir a venda."));
    }
    // A first conclusion finds nothing posted: no undo to refuse, audit or run.
    // The write's update of the sale told it already.
    const bool temFinanceiro = m_temFinanceiro ? *m_temFinanceiro : VendaTemFinanceiro(m_dados, m_codigo);
    if (temFinanceiro) EstornaFinanceiro(m_dados, m_codigo);
    // Held, and without a title either way, until the posting ends.
    const TVendaTravadaSemTitulos semTitulos(m_dados, m_codigo);
    // The sale as the conclusion just wrote it.
    // The lines above 0 as the conclusion read them (the undo leaves them as
    // they are), in the posting's order: by TIPO, a null one first, then by code.
    std::vector<const TLinhaFPG*> comValor;
    for (const TLinhaFPG& l : m_linhas)
        if (l.Valor > Decimal()) comValor.push_back(&l);
    std::stable_sort(comValor.begin(), comValor.end(), [](const TLinhaFPG* a, const TLinhaFPG* b) {
        if (a->TipoNulo != b->TipoNulo) return a->TipoNulo;
        const int tipo = QString::compare(a->Lancamento.Tipo, b->Lancamento.Tipo);
        return tipo != 0 ? tipo < 0 : a->Codigo < b->Codigo;
    });
    std::vector<TLinhaLancamento> linhas;
    for (const TLinhaFPG* l : comValor) linhas.push_back(l->Lancamento);
    const bool conhecido =
        LancarFinanceiro(m_dados, {m_codigo, m_venda.Cliente, m_venda.FkVendedor, m_venda.Total}, empresa, linhas);
    // The first cash line above 0 is known from the lines read as the conclusion began.
    GravarTrocoNaLinhaDinheiro(m_dados, m_codigo, m_venda.Troco, [this] {
        for (const TLinhaFPG& l : m_linhas)
            if (l.Tipo == QLatin1String("D") && l.Valor > Decimal()) return l.Codigo;
        return 0;
    });
    // The credit is spent once the lines' own records are in.
    if (ICreditoClienteNoFechamento* credito = CreditoClienteNoFechamento()) credito->UtilizarCreditoDaVenda(m_dados, m_codigo);
    return conhecido;
}

// The conclusion's write failed past the shares and change with its link
// sound: they go in on their own, as the money's failure never took them.
void TFechaVenda::RegravarRateiosETroco() {
    try {
        m_dados.GravarAtomico(QStringLiteral("rateios, troco e total da venda %1").arg(m_codigo), [&] { GravarRateiosETroco(); },
                              [] { return false; });
    } catch (const std::exception& e) {
        LogAviso(kArea, QStringLiteral("rateios e troco nao regravados"),
                 QStringLiteral("venda %1 | %2").arg(m_codigo).arg(MensagemDaExcecao(e)));
    }
}

QStringList TFechaVenda::CupomSimulado() {
    QStringList l;
    const QString sep(40, QLatin1Char('-'));
    TConsulta e(m_dados.Conexao, QStringLiteral("select trim(RAZAO), trim(CNPJ) from EMPRESA where CODIGO = :E"));
    e.Param(QStringLiteral("E")).ComoInteiro(m_dados.idEmpresa);
    e.Abrir();
    l << (e.Vazia() ? QString() : e.Campo(0).ComoTexto().left(40));
    l << QStringLiteral("CNPJ ") + (e.Vazia() ? QString() : e.Campo(1).ComoTexto());
    l << sep << QStringLiteral("CUPOM NAO FISCAL - SIMULACAO");
    l << DoisLados(QStringLiteral("Venda ") + QString::number(m_codigo), Relogio::Agora().toString(QStringLiteral("dd/MM/yyyy hh:mm")));
    const QString cliente = m_venda.NomeCliente.trimmed().isEmpty() ? m_venda.Nome : m_venda.NomeCliente;
    l << QStringLiteral("Cliente: ") + cliente.trimmed().left(31);
    l << sep << QStringLiteral("ITEM DESCRICAO            QTD    VALOR") << sep;
    TConsulta i(m_dados.Conexao, QStringLiteral("select trim(P.DESCRICAO), D.QTD, D.TOTAL from VENDAS_DETALHE D left join PRODUTO P "
                                                "on P.CODIGO = D.ID_PRODUTO where D.FKVENDA = :V order by D.ITEM"));
    i.Param(QStringLiteral("V")).ComoInteiro(m_codigo);
    i.Abrir();
    int n = 0;
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    for (i.Primeiro(); !i.Eof(); i.Proximo()) {
        QString qtd = br.toString(i.Campo(1).ComoDecimal().ParaDouble(), 'f', 2);
        if (qtd.endsWith(QStringLiteral(",00"))) qtd.chop(3);
        l << QStringLiteral("%1 %2 %3 %4")
                 .arg(++n, 3)
                 .arg(i.Campo(0).ComoTexto().left(20), -20)
                 .arg(qtd, 5)
                 .arg(Milhar(i.Campo(2).ComoDecimal(), 2), 8);
    }
    l << sep << DoisLados(QStringLiteral("SUBTOTAL"), Milhar(m_venda.Subtotal, 2));
    if (m_venda.Desconto > Decimal()) l << DoisLados(QStringLiteral("DESCONTO"), QStringLiteral("-") + Milhar(m_venda.Desconto, 2));
    if (m_venda.Acrescimo > Decimal()) l << DoisLados(QStringLiteral("ACRESCIMO"), Milhar(m_venda.Acrescimo, 2));
    l << DoisLados(QStringLiteral("TOTAL"), Milhar(m_venda.Total, 2)) << QString();
    for (const TLinhaFPG& p : m_linhas)
        if (p.Valor > Decimal()) l << DoisLados(p.Nome.left(24), Milhar(p.Valor, 2));
    if (m_venda.Troco > Decimal()) l << DoisLados(QStringLiteral("TROCO"), Milhar(m_venda.Troco, 2));
    l << sep << QStringLiteral("    Obrigado pela preferencia!");
    return l;
}

bool TFechaVenda::Finalizar() {
    if (!ConfirmarDesfecho(m_codigo, QStringLiteral("Finalizar esta venda sem emitir nota fiscal?"))) {
        vFinalizou = false;
        return false;
    }
    FinalizarSemDocumento();
    return true;
}

void TFechaVenda::FinalizarSemDocumento() {
    m_dados.vEnviarSefa = QStringLiteral("N");
    // The order outcome shows its own progress.
    if (Progresso && !ClicouPedido) Progresso(QStringLiteral("Gravando a venda"), 35);
    // Off a cash register the sale waits for one to charge it: it closes as a
    // pre-sale, without any money in this till's register.
    if (m_dados.TerminalCaixa) FecharVendaMaster(m_dados, m_codigo, QStringLiteral("N"));
    else FecharPreVenda(m_dados, m_codigo, QStringLiteral("N"));
    if (Progresso && !ClicouPedido) Progresso(QStringLiteral("Conferindo as formas de pagamento"), 75);
    LimparLinhasZeradas();
    if (Progresso && !ClicouPedido) Progresso(QStringLiteral("Venda finalizada"), 100);
    vFinalizou = true;
}

bool TFechaVenda::EmitirNFCe() {
    if (!m_dados.TerminalCaixa) return false;
    if (vFinalizou) {
        LogInfo(kArea, QStringLiteral("emissao ja feita neste fechamento"),
                QStringLiteral("venda %1 | chamada repetida ignorada, sem perguntar").arg(m_codigo));
        return false;
    }
    IEmissaoNFCeNoFechamento* emissao = EmissaoNFCeNoFechamento();
    if (!emissao || !emissao->Disponivel(m_dados)) {
        Informar(QStringLiteral("NFC-e"), QString::fromUtf8("Disponível em breve"));
        return false;
    }
    TPedidoNFCeNoFechamento pedido;
    pedido.Venda = m_codigo;
    pedido.Progresso = Progresso;
    if (emissao->Emitir(m_dados, pedido) != TDesfechoNFCe::Finalizada) return false;
    vFinalizou = true;
    return true;
}

void TFechaVenda::EscolherDesfecho() {
    if (vFinalizou) return;
    EscolherDesfecho(LerTerminalDesfecho(m_dados));
}

// `t`: the terminal's row as the conclusion read it at its start;
// `linhasComoLidas`: nothing wrote the lines since the conclusion read them.
void TFechaVenda::EscolherDesfecho(const TTerminalDesfecho& t, bool linhasComoLidas) {
    if (vFinalizou) return;
    LimparLinhasZeradas(!linhasComoLidas);
    if (t.UsaTef && t.UsaPos && m_config.Empresa.TransmiteCartao) return;
    if (!vFinalizou && t.Flag == QLatin1String("N")) EmitirNFCe();
    if (!vFinalizou && (t.Flag == QLatin1String("P") || vTelaPEDIDO == QLatin1String("S"))) {
        // Without the order module the page waits for the operator instead
        // of greeting every sale with "Disponível em breve".
        IPedidoNoFechamento* pedido = PedidoNoFechamento();
        if (pedido && pedido->Disponivel(m_dados)) Pedido();
        else LogInfo(kArea, QStringLiteral("pedido automatico indisponivel"), QStringLiteral("venda %1").arg(m_codigo));
    }
    if (!vFinalizou && t.Flag == QLatin1String("F")) Finalizar();
}

bool TFechaVenda::Pedido() {
    IPedidoNoFechamento* pedido = PedidoNoFechamento();
    if (!pedido || !pedido->Disponivel(m_dados)) {
        Informar(QStringLiteral("Pedido"), QString::fromUtf8("Disponível em breve"));
        return false;
    }
    ClicouPedido = true;
    try {
        if (pedido->Imprimir(m_dados, m_codigo)) FinalizarSemDocumento();
    } catch (...) {
        ClicouPedido = false;
        throw;
    }
    ClicouPedido = false;
    return vFinalizou;
}

bool TFechaVenda::ImprimirPedidoEFinalizar() {
    if (Pedido()) return true;
    if (!Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Deseja Finalizar Pedido?"))) return false;
    return Finalizar();
}
