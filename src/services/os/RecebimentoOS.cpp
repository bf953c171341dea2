// Money taken for an order: a payment at once (cash book, cash batch, the
// order's payment row and, paid with credit, the customer's ledger) or the
// whole pending balance sent to the receivables in installments.
//
// Two computers may take money for one order at the same moment: each write
// locks the order row and reads the pending balance again under that lock,
// so the second one sees the first one's money and cannot pass the total.
#include "services/OSController.h"

#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "registers/CreditoCliente.h"
#include "registers/Moeda.h"
#include "registers/Travas.h"
#include "services/os/BancoOS.h"
#include "services/os/CaixaOS.h"

using namespace BancoOS;

namespace {
constexpr int kMaximoParcelas = 120;
constexpr int kMaximoIntervalo = 366;

// A refusal found inside the write: rolls it back with its own text.
struct TRecusaOS {
    QString Mensagem;
};

QString AcimaDoSaldo(const Decimal& saldo) {
    return QStringLiteral("Valor maior que o saldo pendente da OS (") + MoedaComMilhar(saldo) + QStringLiteral(").");
}

void EventoFinanceiro(TDados& d, int os, const QString& texto) {
    // The money is already committed: a history row that cannot be written
    // must not make the receipt look failed.
    try {
        TOSController::GravarEvento(d, os, QStringLiteral("FINANCEIRO"), texto);
    } catch (const std::exception& e) {
        LogErro(kAreaOS, QStringLiteral("evento financeiro nao gravado"),
                QStringLiteral("OS %1 | %2").arg(os).arg(MensagemDaExcecao(e)));
    }
}

int ClientePadrao(TDados& d, int empresa) {
    return InteiroDe(Valor(d, QStringLiteral("select coalesce(CLIENTE_PADRAO, 0) from VENDAS_PARAMETROS where EMPRESA = :E"),
                           {{"E", empresa}}, 0));
}

// The pending balance read again with the order row held by this write.
Decimal SaldoSobTrava(TDados& d, int os) {
    TravarLinha(d, QStringLiteral("OS_MASTER"), os);
    return TOSController::SaldoPendenteOS(d, os);
}

void GravarUsoDeCredito(TDados& d, int cliente, int os, int pagamento, const Decimal& valor) {
    // The customer's row is the lock every spender of this balance takes.
    TravarLinha(d, QStringLiteral("PESSOA"), cliente);
    if (valor - SaldoDoCreditoCliente(d, cliente) > kMeioCentavo)
        throw TRecusaOS{QStringLiteral("Saldo de credito do cliente insuficiente.")};
    const QDateTime agora = Relogio::Agora();
    Executar(d,
             QStringLiteral("insert into CLIENTE_CREDITO (CODIGO, FK_CLIENTE, FKEMPRESA, DATA, HORA, TIPO, VALOR, FK_USUARIO, "
                            "HISTORICO, FK_OS_PAGAMENTO) values (:C, :CLI, :E, :D, :H, 'U', :V, :U, :HIST, :P)"),
             {{"C", d.Numerador(QStringLiteral("CLIENTE_CREDITO"), QStringLiteral("CODIGO"), QStringLiteral("N"))},
              {"CLI", cliente},
              {"E", d.idEmpresa},
              {"D", agora.date()},
              {"H", agora.time()},
              {"V", Dec(valor)},
              {"U", d.idUsuario},
              {"HIST", (QStringLiteral("CREDITO UTILIZADO NA OS No.") + QString::number(os)).left(50)},
              {"P", pagamento}});
}

struct TPagamentoOS {
    int OS = 0, Forma = 0, Cliente = 0, Lote = 0;
    Decimal Valor;
    QString Tipo, Obs, Sufixo;
};

int GravarPagamento(TDados& d, const TPagamentoOS& p) {
    const TContasDaEmpresaOS contas = ContasDaEmpresaOS(d);
    TLancamentoCaixaOS l;
    l.OS = p.OS;
    l.Entrada = p.Valor;
    l.Saida = Decimal(0, 2);
    l.Forma = p.Forma;
    l.Lote = p.Lote;
    l.ContaCaixa = d.idCaixa;
    // The cash book tells a down payment apart; the batch calls both a receipt.
    l.Historico = HistoricoOS(p.Tipo == QLatin1String("S") ? QStringLiteral("SINAL OS No.") : QStringLiteral("RECEBIMENTO OS No."),
                              p.OS, p.Sufixo);
    l.HistoricoLote = HistoricoOS(QStringLiteral("RECEBIMENTO OS No."), p.OS, p.Sufixo);
    const int caixa = LancarCaixaOS(d, l, contas);
    const QDateTime agora = Relogio::Agora();
    const int codigo = d.Numerador(QStringLiteral("OS_PAGAMENTO"), QStringLiteral("CODIGO"), QStringLiteral("N"));
    Executar(d,
             QStringLiteral("insert into OS_PAGAMENTO (CODIGO, FK_OS, DATA, HORA, TIPO, FK_FORMA, VALOR, FK_USUARIO, FK_CAIXA, "
                            "OBSERVACAO, SITUACAO) values (:C, :OS, :D, :H, :T, :F, :V, :U, :CX, :OBS, 'A')"),
             {{"C", codigo},
              {"OS", p.OS},
              {"D", agora.date()},
              {"H", agora.time()},
              {"T", p.Tipo},
              {"F", p.Forma > 0 ? QVariant(p.Forma) : QVariant()},
              {"V", Dec(p.Valor)},
              {"U", d.idUsuario},
              {"CX", caixa},
              {"OBS", TextoOuNulo(p.Obs.left(100))}});
    if (p.Cliente >= 1) GravarUsoDeCredito(d, p.Cliente, p.OS, codigo, p.Valor);
    return codigo;
}
}  // namespace

bool TOSController::ReceberOS(TDados& d, int aOS, const Decimal& aValor, int aFormaPagamento, const QString& aObs,
                              int aClienteCredito, QString& oMsg, int* oPagamento, int aCobrancaPendente) {
    QList<int> codigos;
    if (!ReceberOSEmPartes(d, aOS, aFormaPagamento, {TParteRecebimentoOS{aValor, aObs, aCobrancaPendente}}, aClienteCredito, oMsg,
                           &codigos))
        return false;
    if (oPagamento) *oPagamento = codigos.value(0);
    return true;
}

bool TOSController::ReceberOSEmPartes(TDados& d, int aOS, int aFormaPagamento, const QList<TParteRecebimentoOS>& aPartes,
                                      int aClienteCredito, QString& oMsg, QList<int>* oPagamentos) {
    oMsg.clear();
    Decimal valor(0, 2);
    for (const TParteRecebimentoOS& parte : aPartes) {
        if (R2(parte.Valor) <= Decimal()) {
            oMsg = QStringLiteral("Informe um valor maior que zero.");
            return false;
        }
        valor += R2(parte.Valor);
    }
    if (aPartes.isEmpty()) {
        oMsg = QStringLiteral("Informe um valor maior que zero.");
        return false;
    }
    TPagamentoOS p;
    try {
        const Decimal saldo = SaldoPendenteOS(d, aOS);
        if (valor > saldo + kMeioCentavo) {
            oMsg = AcimaDoSaldo(saldo);
            return false;
        }
        TConsulta os = Ler(d, QStringLiteral("select coalesce(SITUACAO, 'A') SIT, FK_EMPRESA from OS_MASTER where CODIGO = :OS"),
                           {{"OS", aOS}});
        if (os.Vazia()) {
            oMsg = QStringLiteral("OS nao encontrada.");
            return false;
        }
        const QString sit = os.Campo(0).ComoTexto().trimmed();
        if (sit == SituacaoOS::Cancelada) oMsg = QStringLiteral("OS cancelada nao recebe pagamentos.");
        else if (sit == SituacaoOS::Orcamento)
            oMsg = QStringLiteral("Orcamento nao recebe pagamentos. Aprove o orcamento primeiro (F3 na tela da OS).");
        else if (os.Campo(1).ComoInteiro() != d.idEmpresa) oMsg = QStringLiteral("A OS pertence a outra empresa.");
        if (!oMsg.isEmpty()) return false;
        p.Tipo = (sit == SituacaoOS::Aberta || sit.isEmpty()) ? QStringLiteral("S") : QStringLiteral("R");
        p.Lote = LoteDoOperador(d);
        if (p.Lote <= 0) {
            oMsg = QStringLiteral("Caixa do operador FECHADO. Abra o caixa para receber - o valor precisa entrar na gaveta do "
                                  "lote.");
            return false;
        }
        if (aClienteCredito >= 1 && valor > SaldoDoCreditoCliente(d, aClienteCredito) + kMeioCentavo) {
            oMsg = QStringLiteral("Saldo de credito do cliente insuficiente.");
            return false;
        }
        p.Sufixo = SufixoDaForma(TextoDe(Valor(d, QStringLiteral("select coalesce(DESCRICAO, '') D from FORMA_PAGAMENTO where "
                                                                 "CODIGO = :F"),
                                               {{"F", aFormaPagamento}}, QString())));
    } catch (const std::exception& e) {
        oMsg = QStringLiteral("Falha ao registrar o recebimento: ") + MensagemDaExcecao(e);
        return false;
    }
    p.OS = aOS;
    p.Forma = aFormaPagamento;
    p.Cliente = aClienteCredito;
    QList<int> codigos;
    d.Transacao.Iniciar();
    try {
        const Decimal saldo = SaldoSobTrava(d, aOS);
        if (valor > saldo + kMeioCentavo) throw TRecusaOS{AcimaDoSaldo(saldo)};
        for (const TParteRecebimentoOS& parte : aPartes) {
            if (parte.CobrancaPendente >= 1 &&
                Executar(d, QStringLiteral("delete from OS_COBRANCA_PENDENTE where CODIGO = :P and FK_OS = :OS"),
                         {{"P", parte.CobrancaPendente}, {"OS", aOS}}) != 1)
                throw TRecusaOS{QStringLiteral("Este pagamento ja foi registrado na OS.")};
            p.Valor = R2(parte.Valor);
            p.Obs = parte.Obs;
            codigos << GravarPagamento(d, p);
        }
        d.Transacao.Commit();
    } catch (const TRecusaOS& r) {
        DesfazerNivel(d.Transacao);
        oMsg = r.Mensagem;
        return false;
    } catch (const std::exception& e) {
        DesfazerNivel(d.Transacao);
        oMsg = QStringLiteral("Falha ao registrar o recebimento: ") + MensagemDaExcecao(e);
        return false;
    }
    if (oPagamentos) *oPagamentos = codigos;
    EventoFinanceiro(d, aOS,
                     (p.Tipo == QLatin1String("R") ? QStringLiteral("Recebimento: R$ ") : QStringLiteral("Sinal recebido: R$ ")) +
                         MoedaComMilhar(valor));
    return true;
}

bool TOSController::GerarParcelasOS(TDados& d, int aOS, int aParcelas, const QDate& aPrimeiroVenc, int aIntervaloDias,
                                    QString& oMsg) {
    oMsg.clear();
    if (aParcelas < 1) oMsg = QStringLiteral("Informe pelo menos 1 parcela.");
    else if (aParcelas > kMaximoParcelas)
        oMsg = QStringLiteral("Informe no máximo %1 parcelas.").arg(kMaximoParcelas);
    else if (aIntervaloDias < 0 || aIntervaloDias > kMaximoIntervalo)
        oMsg = QStringLiteral("Informe um intervalo entre 0 e %1 dias.").arg(kMaximoIntervalo);
    else if (!aPrimeiroVenc.isValid() || aPrimeiroVenc.year() < 2000 || aPrimeiroVenc.year() > 2099)
        oMsg = QStringLiteral("Informe uma data de 1º vencimento válida.");
    if (!oMsg.isEmpty()) return false;
    int cliente = 0, empresa = 0, vendedor = 1;
    try {
        if (SaldoPendenteOS(d, aOS) <= Decimal()) {
            oMsg = QStringLiteral("A OS nao tem saldo pendente para parcelar.");
            return false;
        }
        TConsulta os = Ler(d,
                           QStringLiteral("select coalesce(SITUACAO, 'A') SIT, FK_CLIENTE, FK_EMPRESA, coalesce(FK_ATENDENDE, 1) "
                                          "VDD from OS_MASTER where CODIGO = :OS"),
                           {{"OS", aOS}});
        if (os.Vazia()) {
            oMsg = QStringLiteral("OS nao encontrada.");
            return false;
        }
        const QString sit = os.Campo(0).ComoTexto().trimmed();
        cliente = os.Campo(1).ComoInteiro();
        empresa = os.Campo(2).ComoInteiro();
        vendedor = os.Campo(3).ComoInteiro();
        if (sit == SituacaoOS::Cancelada) oMsg = QStringLiteral("OS cancelada nao gera parcelas.");
        else if (sit == SituacaoOS::Orcamento) oMsg = QStringLiteral("Orcamento nao gera parcelas. Aprove o orcamento primeiro.");
        else if (cliente < 1 || cliente == ClientePadrao(d, d.idEmpresa))
            oMsg = QStringLiteral("Parcelamento exige cliente identificado na OS.");
        if (!oMsg.isEmpty()) return false;
    } catch (const std::exception& e) {
        oMsg = QStringLiteral("Falha ao gerar as parcelas: ") + MensagemDaExcecao(e);
        return false;
    }
    Decimal saldo;
    d.Transacao.Iniciar();
    try {
        saldo = SaldoSobTrava(d, aOS);
        if (saldo <= Decimal()) throw TRecusaOS{QStringLiteral("A OS nao tem saldo pendente para parcelar.")};
        const Decimal parcela = saldo.Dividido(Decimal::DeInteiro(aParcelas), 2);
        Decimal soma(0, 2);
        const QDate hoje = Relogio::Agora().date();
        for (int i = 1; i <= aParcelas; ++i) {
            const Decimal v = i == aParcelas ? R2(saldo - soma) : parcela;
            soma += v;
            Executar(d,
                     QStringLiteral("insert into CRECEBER (CODIGO, DATA, FKCLIENTE, DOC, VALOR, DTVENCIMENTO, HISTORICO, VRECEBIDO, "
                                    "VL_RESTANTE, DESCONTO, JUROS, CARTAO, FPG_VENDA, REMESSA, REMESSA_REENVIAR, SITUACAO, "
                                    "FKEMPRESA, ID_VENDEDOR, FK_USUARIO, FK_OS) values (:C, :D, :CLI, :DOC, :V, :VENC, :H, 0, "
                                    ":R, 0, 0, 'F', 5, 'N', 'S', 'A', :E, :VDD, :U, :OS)"),
                     {{"C", d.Numerador(QStringLiteral("CRECEBER"), QStringLiteral("CODIGO"), QStringLiteral("N"))},
                      {"D", hoje},
                      {"CLI", cliente},
                      {"DOC", QStringLiteral("OS%1/%2").arg(aOS).arg(i, 2, 10, QLatin1Char('0'))},
                      {"V", Dec(v)},
                      {"VENC", aPrimeiroVenc.addDays(qint64(i - 1) * aIntervaloDias)},
                      {"H", (QStringLiteral("REF. OS No.") + QString::number(aOS)).left(50)},
                      {"R", Dec(v)},
                      {"E", empresa},
                      {"VDD", vendedor},
                      {"U", d.idUsuario},
                      {"OS", aOS}});
        }
        d.Transacao.Commit();
    } catch (const TRecusaOS& r) {
        DesfazerNivel(d.Transacao);
        oMsg = r.Mensagem;
        return false;
    } catch (const std::exception& e) {
        DesfazerNivel(d.Transacao);
        oMsg = QStringLiteral("Falha ao gerar as parcelas: ") + MensagemDaExcecao(e);
        return false;
    }
    EventoFinanceiro(d, aOS,
                     QString::number(aParcelas) + QStringLiteral(" parcela(s) gerada(s) no contas a receber: R$ ") +
                         MoedaComMilhar(saldo));
    return true;
}
