/*
 * Posts one payment occurrence from a bank's boleto return onto the company's receivable.
 * Processar turns the document number into a boleto number, finds and locks the title, works out
 * its balance and picks a single outcome. Only drBaixar writes, in the order receipt, cash entry,
 * title totals; the other outcomes return with a history text and leave the database untouched.
 * The caller must open the transaction first, since the row lock and the three writes depend on
 * it, and must commit it afterwards.
 */
#include "boletos/retorno/BaixaRetornoBoleto.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "registers/Moeda.h"
#include "registers/Titulos.h"

namespace {
const QString kFinanceiro = QStringLiteral("Financeiro");
const Decimal kZero(0, 2);
// A return abatement up to this size (0.005) counts as none; anything above it sends the title to
// manual posting.
const Decimal kMeioCentavo(5, 3);
// One cent of tolerance, used when matching the document value, when testing for overpayment and
// when deciding that a title is settled. The UPDATE in Processar repeats it as the literal 0.01,
// so change both together.
const Decimal kCentavo(1, 2);

Decimal R2(const Decimal& v) { return v.Arredondado(2); }
QString Mascara(const Decimal& v) { return MoedaComMilhar(R2(v)); }
QString Ponto(const Decimal& v) { return R2(v).ParaTexto(); }
Decimal Abs(const Decimal& v) { return v < kZero ? -v : v; }

bool TipoDeLiquidacao(const QString& tipo) {
    // The match is on the exact, case-sensitive text. A kind not listed here ends as
    // drSemLiquidacao even when the occurrence carries a paid amount.
    static const QStringList tipos = {
        QStringLiteral("toRetornoBaixaCreditoCCAtravesSispag"), QStringLiteral("toRetornoBaixaCreditoCCAtravesSispagSemTituloCorresp"),
        QStringLiteral("toRetornoLiquidado"), QStringLiteral("toRetornoLiquidadoAposBaixaOuNaoRegistro"),
        QStringLiteral("toRetornoLiquidadoEmCartorio"), QStringLiteral("toRetornoLiquidadoParcialmente"),
        QStringLiteral("toRetornoLiquidadoPorConta"), QStringLiteral("toRetornoLiquidadoSaldoRestante"),
        QStringLiteral("toRetornoLiquidadoSemRegistro")};
    return tipos.contains(tipo);
}

// Recebido, Juros and Desconto are sums over the title's receipts, not the title's own total
// columns, and are filled only when exactly one title was found.
struct TEncontrado {
    int Codigo = 0, Cliente = 0;
    Decimal Valor, Recebido, Juros, Desconto;
    QString Situacao, Nome;
};

// Returns none, one or two titles. Two is enough to know that the number is ambiguous, so the
// query stops there and neither row is locked or totalled. The LEFT JOIN keeps titles that have no
// client.
QList<TEncontrado> Procurar(TDados& d, int empresa, int nboleto) {
    // The titles found are locked to this file's transaction: a second
    // computer reading the same payment waits and then sees it posted.
    TConsulta q(d.Conexao, QStringLiteral(
        "SELECT FIRST 2 C.CODIGO, C.VALOR, TRIM(COALESCE(C.SITUACAO, '')), COALESCE(C.FKCLIENTE, 0), P.RAZAO "
        "FROM CRECEBER C LEFT JOIN PESSOA P ON P.CODIGO = C.FKCLIENTE WHERE C.FKEMPRESA = :E AND C.NBOLETO = :N "
        "ORDER BY C.CODIGO"));
    q.Param(QStringLiteral("E")) = empresa;
    q.Param(QStringLiteral("N")) = nboleto;
    q.Abrir();
    QList<TEncontrado> r;
    for (; !q.Eof(); q.Proximo()) {
        TEncontrado e;
        e.Codigo = q.Campo(0).ComoInteiro();
        e.Valor = q.Campo(1).ComoDecimal();
        e.Situacao = q.Campo(2).ComoTexto();
        e.Cliente = q.Campo(3).ComoInteiro();
        e.Nome = q.Campo(4).ComoTexto().trimmed();
        r << e;
    }
    if (r.size() == 1) {
        // Locks the row by its key before anything is summed. The lock lasts until the caller's
        // transaction ends.
        TConsulta trava(d.Conexao, QStringLiteral("SELECT CODIGO FROM CRECEBER WHERE CODIGO = :C WITH LOCK"));
        trava.Param(QStringLiteral("C")) = r[0].Codigo;
        trava.Abrir();
        // Read only once the lock is held: sums taken earlier could miss a receipt posted while
        // this transaction was waiting. The status is read again for the same reason, replacing
        // the value from the first query.
        TConsulta s(d.Conexao, QStringLiteral("SELECT TRIM(COALESCE(C.SITUACAO, '')), (SELECT COALESCE(SUM(R.VALOR_RECEBIDO), 0) "
                                              "FROM CRRECEBIMENTO R WHERE R.FKRECEBER = C.CODIGO), (SELECT COALESCE(SUM(R.JUROS), 0) "
                                              "FROM CRRECEBIMENTO R WHERE R.FKRECEBER = C.CODIGO), (SELECT COALESCE(SUM(R.DESCONTO), 0) "
                                              "FROM CRRECEBIMENTO R WHERE R.FKRECEBER = C.CODIGO) FROM CRECEBER C WHERE C.CODIGO = :C"));
        s.Param(QStringLiteral("C")) = r[0].Codigo;
        s.Abrir();
        r[0].Situacao = s.Campo(0).ComoTexto();
        r[0].Recebido = s.Campo(1).ComoDecimal();
        r[0].Juros = s.Campo(2).ComoDecimal();
        r[0].Desconto = s.Campo(3).ComoDecimal();
    }
    return r;
}

// The same payment (title, kind, date and amount) already posted by an
// occurrence of any stored file whose receipt still exists.
bool JaBaixadoPeloRetorno(TDados& d, int titulo, const boleto::TOcorrenciaRetorno& o, const TPagamentoRetorno& p) {
    // This code only reads CBR_RETORNO_TITULOS, so a payment counts as repeated once a row there
    // links it to a receipt. The join drops rows whose receipt was deleted, which lets such a
    // payment be posted again.
    TConsulta q(d.Conexao, QStringLiteral(
        "SELECT FIRST 1 1 FROM CBR_RETORNO_TITULOS T JOIN CRRECEBIMENTO R ON R.CODIGO = T.ID_CRRECEBIMENTO "
        "WHERE T.ID_CRECEBER = :T AND T.NOSSO_NUMERO = :NN AND T.TIPO_OCORRENCIA_NOME = :TIPO AND T.VALOR_PAGO = :PAGO "
        "AND R.DATA = :DATA"));
    q.Param(QStringLiteral("T")) = titulo;
    q.Param(QStringLiteral("NN")) = o.NossoNumero.left(50);
    q.Param(QStringLiteral("TIPO")) = o.Tipo;
    q.Param(QStringLiteral("PAGO")) = QVariant::fromValue(R2(o.ValorPago));
    q.Param(QStringLiteral("DATA")) = p.Data;
    q.Abrir();
    return !q.Vazia();
}

Decimal Percentual(const Decimal& parte, const Decimal& base) {
    // A zero or negative base gives 0, which avoids a division by zero. Otherwise the result has
    // two decimals: 2.00 on 100.00 gives 2.00.
    if (base <= kZero) return kZero;
    return (parte * Decimal::DeInteiro(100)).Dividido(base, 2);
}
}  // namespace

// Decides which unposted outcomes Processar also logs as warnings. Not found, no settlement,
// already settled and already posted return without one.
bool DesfechoParaBaixaManual(TDesfechoRetorno d) {
    return d == TDesfechoRetorno::drMaisDeUmTitulo || d == TDesfechoRetorno::drValorDiferente ||
           d == TDesfechoRetorno::drSemValorPago || d == TDesfechoRetorno::drPagoAcimaDoSaldo ||
           d == TDesfechoRetorno::drAbatidoPorDevolucao;
}

// Gives 0 for anything that is not a plain number from 1 to 2147483647. "0000012345" becomes
// 12345, while "123/1" and an empty text give 0. The 18-character limit keeps the conversion
// within 64 bits, and the upper bound keeps the cast to int from overflowing.
int NumeroDoBoleto(const QString& doc) {
    const QString t = doc.trimmed();
    if (t.isEmpty() || t.size() > 18) return 0;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 0;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    return ok && v >= 1 && v <= 2147483647LL ? static_cast<int>(v) : 0;
}

int FormaDePagamentoDoBoleto(TDados& d) {
    // Active forms come first, then the lowest code; an inactive one is used only when no active
    // one exists. With no form of type B at all the answer is 1.
    TConsulta q(d.Conexao, QStringLiteral("SELECT FIRST 1 CODIGO FROM FORMA_PAGAMENTO WHERE TIPO = 'B' "
                                          "ORDER BY CASE WHEN ATIVO = 'S' THEN 0 ELSE 1 END, CODIGO"));
    q.Abrir();
    return q.Vazia() ? 1 : q.Campo(0).ComoInteiro();
}

namespace baixa_retorno {

TResultadoRetorno Processar(TDados& d, const boleto::TOcorrenciaRetorno& o, const TConfigBaixaRetorno& cfg, int idRetorno,
                            const QDate& dataPadrao) {
    if (d.Transacao.Nivel() < 1)
        throw Excecao(QString::fromUtf8("A baixa pelo retorno do boleto precisa de uma transação aberta (uma por arquivo)."));
    TResultadoRetorno r;
    r.NBoleto = NumeroDoBoleto(o.NumeroDocumento);
    TPagamentoRetorno& p = r.Pagamento;
    // The received amount stands in when the paid amount is not positive. If neither is positive,
    // the outcome is drSemValorPago, provided no earlier test applies.
    p.Pago = o.ValorPago > kZero ? o.ValorPago : o.ValorRecebido;
    p.Juros = R2(o.ValorMoraJuros) + o.ValorOutrosCreditos;
    p.Desconto = o.ValorDesconto + o.ValorAbatimento;
    // Credit date first, then occurrence date, then the caller's default. The duplicate check
    // compares this date with the receipt's, so another order of preference could make a payment
    // already posted look new.
    p.Data = o.DataCredito.isValid() ? o.DataCredito : o.DataOcorrencia.isValid() ? o.DataOcorrencia : dataPadrao;

    const QList<TEncontrado> achados = r.NBoleto >= 1 ? Procurar(d, cfg.Empresa, r.NBoleto) : QList<TEncontrado>();
    const int achou = achados.size();
    // With none or two titles found, t stays blank; the outcome is then settled by the count
    // alone, before any amount is compared.
    TEncontrado t = achou == 1 ? achados[0] : TEncontrado();
    Decimal abatimento = kZero;
    if (achou == 1) {
        const TAbatimentoDevolucao& ab = AbatimentoDeDevolucaoVenda();
        // The abatement function is optional. Without one the abatement stays zero and the title
        // follows the ordinary path.
        if (ab) abatimento = ab(d, t.Codigo);
    }
    // What the title owes before this payment: interest on earlier receipts raises it, discounts
    // and returns lower it.
    const Decimal saldo = t.Valor - t.Recebido + t.Juros - t.Desconto - abatimento;
    r.Localizado = achou > 0;
    r.JaLiquidado = achou == 1 && t.Situacao == QLatin1String("T");
    r.Titulo = achou == 1 ? t.Codigo : 0;
    // A file without a document value counts as matching, so the title is then identified by its
    // number alone.
    const bool valorConfere = !(o.ValorDocumento > kZero) || Abs(o.ValorDocumento - t.Valor) <= kCentavo;
    // The file may state the full value or the value net of returns. For a title of 100.00 with
    // 20.00 returned, both 100.00 and 80.00 identify it, though the outcome is still manual
    // posting.
    if (achou == 1 && valorConfere) r.Identificado = t.Codigo;
    else if (achou == 1 && abatimento > kMeioCentavo &&
             (!(o.ValorDocumento > kZero) || Abs(o.ValorDocumento - (t.Valor - abatimento)) <= kCentavo))
        r.Identificado = t.Codigo;

    // For a balance of 100.00 and interest of 2.00 this is 102.00: a payment of 102.01 is
    // accepted, 102.02 is stopped as above the balance.
    const Decimal devido = saldo + p.Juros - p.Desconto;
    // The first test that holds wins, so the order matters. The duplicate check comes before the
    // settled check, so a payment read twice is reported as already posted even when it had
    // settled the title.
    if (achou == 0) r.Desfecho = TDesfechoRetorno::drNaoLocalizado;
    else if (achou == 2) r.Desfecho = TDesfechoRetorno::drMaisDeUmTitulo;
    else if (!TipoDeLiquidacao(o.Tipo)) r.Desfecho = TDesfechoRetorno::drSemLiquidacao;
    else if (abatimento > kMeioCentavo) r.Desfecho = TDesfechoRetorno::drAbatidoPorDevolucao;
    else if (JaBaixadoPeloRetorno(d, t.Codigo, o, p)) r.Desfecho = TDesfechoRetorno::drJaBaixadoPeloRetorno;
    else if (t.Situacao == QLatin1String("T")) r.Desfecho = TDesfechoRetorno::drJaQuitado;
    else if (o.ValorDocumento > kZero && Abs(o.ValorDocumento - t.Valor) > kCentavo) r.Desfecho = TDesfechoRetorno::drValorDiferente;
    else if (p.Pago <= kZero) r.Desfecho = TDesfechoRetorno::drSemValorPago;
    else if (p.Pago > devido + kCentavo) r.Desfecho = TDesfechoRetorno::drPagoAcimaDoSaldo;
    else r.Desfecho = TDesfechoRetorno::drBaixar;

    switch (r.Desfecho) {
    case TDesfechoRetorno::drNaoLocalizado: r.Historico = QString::fromUtf8("Título não Localizado."); break;
    case TDesfechoRetorno::drMaisDeUmTitulo: r.Historico = QString::fromUtf8("Mais de um título com este número: baixe à mão."); break;
    case TDesfechoRetorno::drSemLiquidacao: r.Historico = QString::fromUtf8("Ocorrência sem liquidação: título não baixado."); break;
    case TDesfechoRetorno::drJaQuitado: r.Historico = QString::fromUtf8("Título já se encontrava liquidado."); break;
    case TDesfechoRetorno::drJaBaixadoPeloRetorno:
        r.Historico = QString::fromUtf8("Pagamento já baixado por um retorno lido antes: não lançado de novo.");
        break;
    case TDesfechoRetorno::drValorDiferente:
        r.Historico = QString::fromUtf8("Valor do título no arquivo (R$ %1) difere do cadastro (R$ %2): baixe à mão.")
                          .arg(Mascara(o.ValorDocumento), Mascara(t.Valor));
        break;
    case TDesfechoRetorno::drSemValorPago: r.Historico = QString::fromUtf8("Liquidação sem valor pago no arquivo: baixe à mão."); break;
    case TDesfechoRetorno::drPagoAcimaDoSaldo:
        r.Historico = QString::fromUtf8("Pago R$ %1, acima do que o título deve (R$ %2): baixe à mão.").arg(Mascara(p.Pago), Mascara(devido));
        break;
    case TDesfechoRetorno::drAbatidoPorDevolucao:
        r.Historico = QString::fromUtf8("Parcela abatida por devolução (R$ %1): pago R$ %2. Confira quanto o cliente devia e baixe à mão.")
                          .arg(Mascara(abatimento), Mascara(p.Pago));
        break;
    case TDesfechoRetorno::drBaixar: {
        // Interest is taken out of the payment and discount added to it before comparing with the
        // balance. With 100.00 owed, 62.00 paid and 2.00 of it interest, 60.00 goes to the title
        // and 40.00 is missing.
        const Decimal falta = saldo - (p.Pago - p.Juros + p.Desconto);
        r.Historico = R2(falta) > kCentavo
                          ? QString::fromUtf8("Título liquidado em parte: R$ %1 pago, falta R$ %2.").arg(Mascara(p.Pago), Mascara(falta))
                          : QString::fromUtf8("Título Liquidado.");
        break;
    }
    }

    // Nothing has been written up to here, so leaving now changes no row.
    if (r.Desfecho != TDesfechoRetorno::drBaixar) {
        if (DesfechoParaBaixaManual(r.Desfecho))
            LogAviso(kFinanceiro, QStringLiteral("retorno de boleto: titulo para baixa manual"),
                     QStringLiteral("boleto %1, titulo %2: %3").arg(r.NBoleto).arg(r.Titulo).arg(r.Historico));
        return r;
    }

    // Taken before the inserts because the cash entry repeats it in DOC and FKRECEBER.
    r.Recibo = d.Numerador(QStringLiteral("CRRECEBIMENTO"), QStringLiteral("CODIGO"), QStringLiteral("N"));
    TConsulta rec(d.Conexao, QStringLiteral(
        "INSERT INTO CRRECEBIMENTO (CODIGO, FKCLIENTE, FKRECEBER, DATA, VALOR_PARCELA, PERC_JUROS, JUROS, PERC_DESCONTO, "
        "DESCONTO, VALOR_RECEBIDO, FKPLANO, FKUSUARIO, FKKEMPRESA, FKCONTA, FK_FORMA_PGTO) VALUES (:C, :CLI, :T, :DATA, "
        ":PARCELA, :PJ, :J, :PD, :D, :PAGO, :PLANO, :U, :E, :CONTA, :FPG)"));
    rec.Param(QStringLiteral("C")) = r.Recibo;
    // Procurar turns a missing client into 0; here it goes back to null instead of being stored as
    // client 0.
    rec.Param(QStringLiteral("CLI")) = t.Cliente > 0 ? QVariant(t.Cliente) : QVariant();
    rec.Param(QStringLiteral("T")) = t.Codigo;
    rec.Param(QStringLiteral("DATA")) = p.Data;
    // The balance before this payment, without the interest and discount that come with it.
    rec.Param(QStringLiteral("PARCELA")) = QVariant::fromValue(R2(saldo));
    rec.Param(QStringLiteral("PJ")) = QVariant::fromValue(Percentual(p.Juros, saldo));
    rec.Param(QStringLiteral("J")) = QVariant::fromValue(R2(p.Juros));
    // The discount is measured against the balance plus interest: 5.10 on 102.00 is 5.00 percent.
    rec.Param(QStringLiteral("PD")) = QVariant::fromValue(Percentual(p.Desconto, saldo + p.Juros));
    rec.Param(QStringLiteral("D")) = QVariant::fromValue(R2(p.Desconto));
    rec.Param(QStringLiteral("PAGO")) = QVariant::fromValue(R2(p.Pago));
    rec.Param(QStringLiteral("PLANO")) = cfg.Plano;
    rec.Param(QStringLiteral("U")) = cfg.Usuario;
    rec.Param(QStringLiteral("E")) = cfg.Empresa;
    rec.Param(QStringLiteral("CONTA")) = cfg.Conta;
    rec.Param(QStringLiteral("FPG")) = cfg.FormaPgto;
    rec.Executar();

    const QDateTime agora = Relogio::Agora();
    TConsulta cx(d.Conexao, QStringLiteral(
        "INSERT INTO CAIXA (CODIGO, EMISSAO, DOC, FKPLANO, FKCONTA, HISTORICO, ENTRADA, SAIDA, TRANSFERENCIA, HORA_EMISSAO, "
        "ECARTAO, ID_USUARIO, EMPRESA, FKRECEBER, DT_CADASTRO, TIPO_MOVIMENTO, FPG) VALUES (:C, :EM, :DOC, :PLANO, :CONTA, "
        ":HIST, :ENTRADA, 0, 0, :HORA, 'C', :U, :E, :REC, :CAD, 'RE', :FPG)"));
    cx.Param(QStringLiteral("C")) = d.Numerador(QStringLiteral("CAIXA"), QStringLiteral("CODIGO"), QStringLiteral("N"));
    // The entry is dated by the payment, while DT_CADASTRO and HORA_EMISSAO record when it was
    // posted.
    cx.Param(QStringLiteral("EM")) = p.Data;
    cx.Param(QStringLiteral("DOC")) = QStringLiteral("REC.%1/%2").arg(t.Codigo).arg(r.Recibo).left(20);
    cx.Param(QStringLiteral("PLANO")) = cfg.Plano;
    cx.Param(QStringLiteral("CONTA")) = cfg.Conta;
    cx.Param(QStringLiteral("HIST")) = t.Nome.left(50);
    cx.Param(QStringLiteral("ENTRADA")) = QVariant::fromValue(R2(p.Pago));
    cx.Param(QStringLiteral("HORA")) = agora.time();
    cx.Param(QStringLiteral("U")) = cfg.Usuario;
    cx.Param(QStringLiteral("E")) = cfg.Empresa;
    // In CAIXA this column holds the receipt's number; in CRRECEBIMENTO the column of the same
    // name holds the title's code.
    cx.Param(QStringLiteral("REC")) = r.Recibo;
    cx.Param(QStringLiteral("CAD")) = agora.date();
    cx.Param(QStringLiteral("FPG")) = cfg.FormaPgto;
    cx.Executar();

    // The abatement can be at most half a cent here, as larger ones were sent to manual posting.
    const Decimal recebido = t.Recebido + p.Pago, juros = t.Juros + p.Juros, descontos = t.Desconto + p.Desconto + abatimento;
    const Decimal restante = t.Valor - recebido + juros - descontos;
    // One cent or less left counts as settled (T); 40.00 left gives P. This value goes to the
    // result and the log, while the UPDATE works out the stored status from the title's own
    // columns.
    r.Situacao = R2(restante) <= kCentavo ? QStringLiteral("T") : QStringLiteral("P");
    // Totals move by what this payment adds, so a receipt another computer
    // posts meanwhile is never overwritten.
    TConsulta up(d.Conexao, QStringLiteral(
        "UPDATE CRECEBER SET DATA_RECEBIMENTO = :DATA, VRECEBIDO = COALESCE(VRECEBIDO, 0) + :PAGO, "
        "JUROS = COALESCE(JUROS, 0) + :J, DESCONTO = COALESCE(DESCONTO, 0) + :D, "
        "VL_RESTANTE = VALOR - (COALESCE(VRECEBIDO, 0) + :PAGO) + (COALESCE(JUROS, 0) + :J) - (COALESCE(DESCONTO, 0) + :D), "
        "SITUACAO = CASE WHEN VALOR - (COALESCE(VRECEBIDO, 0) + :PAGO) + (COALESCE(JUROS, 0) + :J) - (COALESCE(DESCONTO, 0) + :D) "
        "<= 0.01 THEN 'T' ELSE 'P' END, RETORNO_ID_CBR_RETORNO = :RET WHERE CODIGO = :T"));
    // The UPDATE repeats each addition inside VL_RESTANTE and SITUACAO because, in standard SQL,
    // expressions in SET read the row's old values.
    up.Param(QStringLiteral("DATA")) = p.Data;
    up.Param(QStringLiteral("PAGO")) = QVariant::fromValue(R2(p.Pago));
    up.Param(QStringLiteral("J")) = QVariant::fromValue(R2(p.Juros));
    up.Param(QStringLiteral("D")) = QVariant::fromValue(R2(p.Desconto + abatimento));
    up.Param(QStringLiteral("RET")) = idRetorno;
    up.Param(QStringLiteral("T")) = t.Codigo;
    up.Executar();

    LogInfo(kFinanceiro, QStringLiteral("retorno de boleto: titulo baixado"),
            QStringLiteral("boleto %1, titulo %2, recibo %3, pago %4, juros %5, desconto %6, data %7, situacao %8")
                .arg(r.NBoleto).arg(t.Codigo).arg(r.Recibo)
                .arg(Ponto(p.Pago), Ponto(p.Juros), Ponto(p.Desconto), p.Data.toString(QStringLiteral("dd/MM/yyyy")), r.Situacao));
    // A partial payment is posted like a full one, with this warning in addition.
    if (r.Situacao == QLatin1String("P"))
        LogAviso(kFinanceiro, QStringLiteral("retorno de boleto: titulo baixado em parte"),
                 QStringLiteral("boleto %1, titulo %2: falta %3").arg(r.NBoleto).arg(t.Codigo).arg(Ponto(restante)));
    return r;
}

}  // namespace baixa_retorno
