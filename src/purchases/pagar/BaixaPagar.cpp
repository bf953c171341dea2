/*
 * Pays supplier titles (CPAGAR), one at a time or as a batch, and reverses payments. A payment
 * goes from a draft held in memory, through a check that returns a refusal or nothing, to a locked
 * write that adds the CPPAGAMENTO row, a CAIXA row when money moved, and the title's new totals.
 * Those totals are never adjusted by a difference: they are summed again from the payment rows, so
 * the rows must be inserted or deleted before the recalculation. Payments and reversals run inside
 * GravarComTrava and lock the title first. Payments then compare the balance with the one the
 * draft was built on, and refuse if it moved.
 */
#include "purchases/pagar/BaixaPagar.h"

#include "core/data/Dados.h"
#include "core/data/ServicosFinanceiros.h"
#include "core/log/Log.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "registers/Moeda.h"
#include "registers/Travas.h"
#include "sales/devolucao/DevolucaoController.h"

#include <algorithm>

namespace {
const QString kCompras = QStringLiteral("Compras");
const QString kFalta = QStringLiteral("Falta preencher");
const QString kAtencao = QString::fromUtf8("Atenção");
const Decimal kZero(0, 2);
// One cent (0.01): the largest balance that Situacao still counts as settled.
const Decimal kCentavo(1, 2);

Decimal Cem() { return Decimal::DeInteiro(100); }
Decimal R2(const Decimal& v) { return v.Arredondado(2); }

struct TSomas {
    Decimal juros, desconto, pago;
};

// A SUM without GROUP BY gives one row even when the title has no payments, and COALESCE turns its
// nulls into zero, so the result needs no empty check.
TSomas SomasDosPagamentos(TDados& d, int titulo) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT COALESCE(SUM(JUROS), 0), COALESCE(SUM(DESCONTO), 0), "
                                          "COALESCE(SUM(VALOR_RECEBIDO), 0) FROM CPPAGAMENTO WHERE FKPAGAR = :T"));
    q.Param(QStringLiteral("T")) = titulo;
    q.Abrir();
    return {q.Campo(0).ComoDecimal(), q.Campo(1).ComoDecimal(), q.Campo(2).ComoDecimal()};
}

// The title's columns after its payments; `situacao` and `data` as the caller decides.
struct TRecalculo {
    // Kept unrounded; Regravar rounds each value to cents as it binds it.
    Decimal desconto, juros, pago, restante;
};
// Derives the title's totals from its payment rows plus what purchase returns took off, which
// counts as discount. The columns now stored in CPAGAR are not consulted, so running it twice
// gives the same answer.
TRecalculo Recalcular(TDados& d, int titulo, const Decimal& valor) {
    const TSomas s = SomasDosPagamentos(d, titulo);
    TRecalculo r;
    r.desconto = s.desconto + TDevolucaoController(d).AbatimentoDeDevolucaoCompra(titulo);
    r.juros = s.juros;
    r.pago = s.pago;
    // Interest is inside what was paid but does not reduce the debt, while discount reduces it
    // without money. A title of 100.00 with one payment of 55.00, holding 5.00 of interest, and a
    // discount of 10.00 leaves 100 - (55 - 5 + 10) = 40.00.
    r.restante = valor - (r.pago - r.juros + r.desconto);
    return r;
}

// A null `data` leaves DATA_PAGAMENTO out of the UPDATE, so the column keeps its value; a reversal
// uses it that way. The :DATA parameter may be bound only when the text contains it, hence the
// same test on both.
void Regravar(TDados& d, int titulo, const TRecalculo& r, const QString& situacao, const QDate* data) {
    TConsulta q(d.Conexao, QStringLiteral("UPDATE CPAGAR SET DESCONTO = :DESCONTO, JUROS = :JUROS, VLPAGO = :PAGO, "
                                          "VL_RESTANTE = :RESTANTE, SITUACAO = :SITUACAO%1 WHERE CODIGO = :T")
                               .arg(data ? QStringLiteral(", DATA_PAGAMENTO = :DATA") : QString()));
    q.Param(QStringLiteral("DESCONTO")) = QVariant::fromValue(R2(r.desconto));
    q.Param(QStringLiteral("JUROS")) = QVariant::fromValue(R2(r.juros));
    q.Param(QStringLiteral("PAGO")) = QVariant::fromValue(R2(r.pago));
    q.Param(QStringLiteral("RESTANTE")) = QVariant::fromValue(R2(r.restante));
    q.Param(QStringLiteral("SITUACAO")) = situacao;
    if (data) q.Param(QStringLiteral("DATA")) = *data;
    q.Param(QStringLiteral("T")) = titulo;
    q.Executar();
}

// The money row of a payment; its earlier row (the same payment) goes first.
struct TLinhaDoPagamento {
    // Callers fill this by position in a braced list, and these neighbours are all int: a changed
    // order would still compile and store codes in the wrong columns.
    int Pagamento = 0, Titulo = 0, Empresa = 0, Conta = 0, Plano = 0, Forma = 0;
    QDate Data;
    QString Fornecedor;
    Decimal Valor;
};
// Writes the outflow of one payment. Deleting by payment first keeps it to one 'PA' row even if it
// is called again for the same payment.
void LancarNoCaixa(TDados& d, const TLinhaDoPagamento& l) {
    // In CAIXA, FKPAGAR holds the payment's code (CPPAGAMENTO), not the title's as it does in
    // CPPAGAMENTO. The reversal finds the row by the same pair of conditions.
    TConsulta apagar(d.Conexao, QStringLiteral("DELETE FROM CAIXA WHERE FKPAGAR = :P AND TIPO_MOVIMENTO = 'PA'"));
    apagar.Param(QStringLiteral("P")) = l.Pagamento;
    apagar.Executar();
    TConsulta q(d.Conexao, QStringLiteral(
        "INSERT INTO CAIXA (CODIGO, EMISSAO, HORA_EMISSAO, DOC, HISTORICO, TIPO_MOVIMENTO, ENTRADA, SAIDA, FKPLANO, FKCONTA, "
        "FPG, FKPAGAR, TRANSFERENCIA, ID_USUARIO, EMPRESA, DT_CADASTRO) VALUES (:CODIGO, :EMISSAO, :HORA, :DOC, :HISTORICO, "
        "'PA', 0, :SAIDA, :PLANO, :CONTA, :FPG, :PAGAMENTO, 0, :USUARIO, :EMPRESA, :CADASTRO)"));
    // Read once, so the time and the registration date come from the same instant. EMISSAO is the
    // payment's own date and may be another day.
    const QDateTime agora = Relogio::Agora();
    q.Param(QStringLiteral("CODIGO")) = d.Numerador(QStringLiteral("CAIXA"), QStringLiteral("CODIGO"), QStringLiteral("N"));
    q.Param(QStringLiteral("EMISSAO")) = l.Data;
    q.Param(QStringLiteral("HORA")) = agora.time();
    // The title's code appears only in this text: payment 345 of title 12 gives "PAG.12/345".
    q.Param(QStringLiteral("DOC")) = QStringLiteral("PAG.%1/%2").arg(l.Titulo).arg(l.Pagamento);
    q.Param(QStringLiteral("HISTORICO")) = l.Fornecedor.left(50);
    q.Param(QStringLiteral("SAIDA")) = QVariant::fromValue(R2(l.Valor));
    // Zero means no plan here and is stored as NULL, not as a code 0; the form of payment below
    // follows the same rule.
    q.Param(QStringLiteral("PLANO")) = l.Plano > 0 ? QVariant(l.Plano) : QVariant();
    q.Param(QStringLiteral("CONTA")) = l.Conta;
    q.Param(QStringLiteral("FPG")) = l.Forma > 0 ? QVariant(l.Forma) : QVariant();
    q.Param(QStringLiteral("PAGAMENTO")) = l.Pagamento;
    q.Param(QStringLiteral("USUARIO")) = d.idUsuario;
    q.Param(QStringLiteral("EMPRESA")) = l.Empresa;
    q.Param(QStringLiteral("CADASTRO")) = agora.date();
    q.Executar();
}

struct TLinhaPagamento {
    // Filled by position as well: the order of these seven ints must match the braced lists in
    // BaixarTituloPagar and BaixarLotePagar.
    int Codigo = 0, Titulo = 0, Fornecedor = 0, Lote = 0, Plano = 0, Conta = 0, Forma = 0;
    QDate Data;
    Decimal Parcela, PercJuros, Juros, PercDesconto, Desconto, Pago;
};
// Stores the payment under the logged company (d.idEmpresa), while the cash row takes the title's
// company. It does not touch the title, so RecalcularTituloPagar has to follow.
void InserirPagamento(TDados& d, const TLinhaPagamento& p) {
    TConsulta q(d.Conexao, QStringLiteral(
        "INSERT INTO CPPAGAMENTO (CODIGO, FKPAGAR, DATA, FKPLANO, FKUSUARIO, FKKEMPRESA, FKCONTA, FK_FORMA_PGTO, "
        "FKFORNECEDOR, VALOR_PARCELA, PERC_JUROS, JUROS, PERC_DESCONTO, DESCONTO, VALOR_RECEBIDO, FK_LOTE) VALUES "
        "(:CODIGO, :TITULO, :DATA, :PLANO, :USUARIO, :EMPRESA, :CONTA, :FORMA, :FORNECEDOR, :PARCELA, :PJUROS, :JUROS, "
        ":PDESCONTO, :DESCONTO, :PAGO, :LOTE)"));
    q.Param(QStringLiteral("CODIGO")) = p.Codigo;
    q.Param(QStringLiteral("TITULO")) = p.Titulo;
    q.Param(QStringLiteral("DATA")) = p.Data;
    q.Param(QStringLiteral("PLANO")) = p.Plano;
    q.Param(QStringLiteral("USUARIO")) = d.idUsuario;
    q.Param(QStringLiteral("EMPRESA")) = d.idEmpresa;
    q.Param(QStringLiteral("CONTA")) = p.Conta;
    q.Param(QStringLiteral("FORMA")) = p.Forma;
    // A single payment passes 0 for supplier and batch, and both become NULL; a batch payment
    // fills them.
    q.Param(QStringLiteral("FORNECEDOR")) = p.Fornecedor > 0 ? QVariant(p.Fornecedor) : QVariant();
    q.Param(QStringLiteral("PARCELA")) = QVariant::fromValue(R2(p.Parcela));
    q.Param(QStringLiteral("PJUROS")) = QVariant::fromValue(R2(p.PercJuros));
    q.Param(QStringLiteral("JUROS")) = QVariant::fromValue(R2(p.Juros));
    q.Param(QStringLiteral("PDESCONTO")) = QVariant::fromValue(R2(p.PercDesconto));
    q.Param(QStringLiteral("DESCONTO")) = QVariant::fromValue(R2(p.Desconto));
    q.Param(QStringLiteral("PAGO")) = QVariant::fromValue(R2(p.Pago));
    q.Param(QStringLiteral("LOTE")) = p.Lote > 0 ? QVariant(p.Lote) : QVariant();
    q.Executar();
}

// The column name is placed straight into the SQL text, since a name cannot be a parameter, so
// pass only literals from the code. With no company row the result is a null QVariant, whose
// toInt() gives 0.
QVariant DaEmpresa(TDados& d, const char* coluna) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT %1 FROM EMPRESA WHERE CODIGO = :E").arg(QLatin1String(coluna)));
    q.Param(QStringLiteral("E")) = d.idEmpresa;
    q.Abrir();
    return q.Vazia() ? QVariant() : q.Campo(0).Valor();
}

// No title of a shop comes near this; beyond it the sums and their columns overflow.
bool AlgumForaDoLimite(std::initializer_list<Decimal> valores) {
    // Both ends are accepted: 0.00 and 999,999,999.00 pass, while -0.01 and 999,999,999.01 do not.
    // Percentages go through the same limits as money.
    for (const Decimal& v : valores)
        if (v < kZero || v > Decimal::DeInteiro(999999999)) return true;
    return false;
}
TRecusa ForaDoLimite(const QString& campo) {
    return TRecusa::Aviso(kAtencao, QString::fromUtf8("Juros, desconto e valor pago vão de 0,00 a 999.999.999,00."), campo);
}
bool DataAceita(const QDate& d) { return d.isValid() && d.year() >= 1900 && d.year() <= 2100; }

// Rounds before comparing, so 0.01 left gives 'T' and 0.02 gives 'P'. A balance below zero is 'T'
// too. The 'A' state comes only from EstornarPagamento.
QString Situacao(const Decimal& restante) { return R2(restante) <= kCentavo ? QStringLiteral("T") : QStringLiteral("P"); }
}  // namespace

// Throws when the title is gone instead of returning an empty one, so callers need no check. The
// LEFT JOIN keeps a title whose supplier has no PESSOA row, with an empty name. The payment
// routines call it again after taking the lock to see the current balance.
TTituloAPagar LerTituloAPagar(TDados& d, int codigo) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT COALESCE(C.FKFORNECE, 0), C.FKEMPRESA, COALESCE(C.FK_COMPRA, 0), P.RAZAO, "
                                          "C.DOC, C.HISTORICO, C.SITUACAO, C.DATA, C.DTVENCIMENTO, C.DATA_PAGAMENTO, C.VALOR, "
                                          "COALESCE(C.JUROS, 0), COALESCE(C.DESCONTO, 0), COALESCE(C.VLPAGO, 0), "
                                          "COALESCE(C.VL_RESTANTE, 0) FROM CPAGAR C LEFT JOIN PESSOA P ON "
                                          "P.CODIGO = C.FKFORNECE WHERE C.CODIGO = :C"));
    q.Param(QStringLiteral("C")) = codigo;
    q.Abrir();
    if (q.Vazia()) throw Excecao(QString::fromUtf8("O título %1 não existe mais. Atualize a lista.").arg(codigo));
    TTituloAPagar t;
    t.Codigo = codigo;
    t.Fornecedor = q.Campo(0).ComoInteiro();
    t.Empresa = q.Campo(1).ComoInteiro();
    t.Compra = q.Campo(2).ComoInteiro();
    t.Nome = q.Campo(3).ComoTexto().trimmed();
    t.Documento = q.Campo(4).ComoTexto().trimmed();
    t.Historico = q.Campo(5).ComoTexto().trimmed();
    t.Situacao = q.Campo(6).ComoTexto().trimmed();
    t.Emissao = q.Campo(7).ComoData();
    t.Vencimento = q.Campo(8).ComoData();
    t.Pagamento = q.Campo(9).ComoData();
    t.Valor = q.Campo(10).ComoDecimal();
    t.Juros = q.Campo(11).ComoDecimal();
    t.Desconto = q.Campo(12).ComoDecimal();
    t.Pago = q.Campo(13).ComoDecimal();
    t.Restante = q.Campo(14).ComoDecimal();
    return t;
}

// Call it after the payment row is inserted, because the sums come from CPPAGAMENTO. It takes no
// lock of its own: the callers here already hold the title's row. `data` becomes the title's
// payment date even when the payment is partial.
void RecalcularTituloPagar(TDados& d, int titulo, const QDate& data) {
    const TTituloAPagar t = LerTituloAPagar(d, titulo);
    const TRecalculo r = Recalcular(d, titulo, t.Valor);
    Regravar(d, titulo, r, Situacao(r.restante), &data);
}

// ---------------------------------------------------------------- one title

Decimal TBaixaPagar::SaldoComJuros() const { return R2(ValorParcela + Juros); }
// Interest is added before the discount is taken: 100.00 with 5.00 of interest and 10.00 of
// discount gives 95.00.
Decimal TBaixaPagar::ValorAPagar() const { return R2(SaldoComJuros() - Desconto); }
// Rate and value are two views of the same interest, and whichever was edited recalculates the
// other: 2% of 250.00 gives 5.00. The base is the balance alone, without the discount.
void TBaixaPagar::JurosPelaTaxa() { Juros = (PercJuros * ValorParcela).Dividido(Cem(), 2); }
void TBaixaPagar::JurosPeloValor() {
    // The balance is the divisor below, so zero has to stop here with a message the user can
    // understand.
    if (ValorParcela.EhZero()) throw Excecao(QString::fromUtf8("Sem saldo no título não há taxa de juros a calcular."));
    // The inverse of JurosPelaTaxa, rounded to two places: 5.00 on 250.00 gives 2.00%.
    PercJuros = (Juros * Cem()).Dividido(ValorParcela, 2);
}
// The discount also applies to the balance alone; interest is not discounted.
void TBaixaPagar::DescontoPelaTaxa() { Desconto = (PercDesconto * ValorParcela).Dividido(Cem(), 2); }
void TBaixaPagar::DescontoPeloValor() {
    if (ValorParcela.EhZero()) throw Excecao(QString::fromUtf8("Sem saldo no título não há taxa de desconto a calcular."));
    PercDesconto = (Desconto * Cem()).Dividido(ValorParcela, 2);
}

// Drafts a payment without writing anything. The cash account comes from the company's record and
// is 0 when there is none, which ConferirBaixaPagar refuses. The plan of accounts is not filled
// here and must be chosen before the check passes.
TBaixaPagar NovaBaixaPagar(TDados& d, const TTituloAPagar& t, const QDate& hoje) {
    TBaixaPagar b;
    b.Titulo = t.Codigo;
    b.Conta = DaEmpresa(d, "ID_CAIXA_GERAL").toInt();
    b.Forma = 1;
    b.Data = hoje;
    // The open balance, not the title's face value. BaixarTituloPagar later compares it with the
    // stored balance to detect a payment made in between.
    b.ValorParcela = t.Restante;
    b.PercJuros = b.Juros = b.PercDesconto = b.Desconto = b.ValorPago = kZero;
    return b;
}

// Returns the first rule broken, so the order decides which message the user sees; the last
// argument tells which field it concerns. An empty TRecusa means accepted.
TRecusa ConferirBaixaPagar(const TBaixaPagar& b) {
    if (b.Plano <= 0) return TRecusa::Aviso(kFalta, QStringLiteral("Digite o TIPO DE CONTA!"), QStringLiteral("plano"));
    if (!b.Data.isValid()) return TRecusa::Aviso(kFalta, QStringLiteral("Digite DATA DE  PAGAMENTO!"), QStringLiteral("data"));
    if (!DataAceita(b.Data))
        return TRecusa::Aviso(kAtencao, QString::fromUtf8("A data vai de 01/01/1900 a 31/12/2100."), QStringLiteral("data"));
    if (AlgumForaDoLimite({b.ValorPago, b.Juros, b.Desconto, b.PercJuros, b.PercDesconto})) return ForaDoLimite(QStringLiteral("pago"));
    // Both sides are compared in cents, so a fraction of a cent typed in the paid value does not
    // cause a refusal.
    if (b.ValorAPagar() < R2(b.ValorPago))
        return TRecusa::Aviso(kAtencao, QString::fromUtf8("VALOR PAGO não pode ser maior que valor da conta!"),
                              QStringLiteral("pago"));
    if (b.Conta <= 0)
        return TRecusa::Aviso(kAtencao, QStringLiteral("Configure a conta caixa no cadastro de empresa!"), QStringLiteral("conta"));
    // Paying nothing is allowed when nothing is due: a balance of 100.00 with a discount of 100.00
    // passes with ValorPago at zero.
    if (b.ValorAPagar() > kZero && b.ValorPago <= kZero)
        return TRecusa::Aviso(kFalta, QStringLiteral("Digite o valor Pago!"), QStringLiteral("pago"));
    return {};
}

// Comes back with a refusal the user can act on, and throws when the write itself fails. `b` may
// be changed: after a refusal for a moved balance it carries the new one. `antesDeGravar`, when
// given, runs under the lock, after the balance check and before the first insert.
TRecusa BaixarTituloPagar(TDados& d, TBaixaPagar& b, int* pagamento, const std::function<void()>& antesDeGravar) {
    if (const TRecusa r = ConferirBaixaPagar(b); !r.Vazia()) return r;
    int codigo = 0;
    try {
        GravarComTrava(d, QStringLiteral("baixa do titulo a pagar %1").arg(b.Titulo), [&] {
            // The title stays locked to this computer until the payment is
            // committed: a second one waits here, then sees the balance left.
            TravarLinha(d, QStringLiteral("CPAGAR"), b.Titulo);
            const TTituloAPagar t = LerTituloAPagar(d, b.Titulo);
            // ValorParcela is the balance the user was looking at. If it was 100.00 and another
            // computer paid 40.00 meanwhile, the title now reads 60.00 and this payment is refused
            // instead of being applied to an old figure.
            if (t.Situacao == QLatin1String("T") || t.Restante != b.ValorParcela) {
                // The draft takes the current balance, so a second attempt is measured against it;
                // interest, discount and paid value stay as typed for the user to check.
                b.ValorParcela = t.Restante;
                throw ERecusa(TRecusa::Aviso(
                    kAtencao,
                    QString::fromUtf8("Este título recebeu outro pagamento enquanto esta baixa era feita: o saldo agora é "
                                      "R$ %1. Confira os valores e baixe de novo.")
                        .arg(MoedaComMilhar(t.Restante)),
                    QStringLiteral("pago")));
            }
            if (antesDeGravar) antesDeGravar();
            codigo = d.Numerador(QStringLiteral("CPPAGAMENTO"), QStringLiteral("CODIGO"), QStringLiteral("N"));
            // The two zeros are the supplier and the batch, stored as NULL for a single payment.
            InserirPagamento(d, {codigo, b.Titulo, 0, 0, b.Plano, b.Conta, b.Forma, b.Data, b.ValorParcela, b.PercJuros,
                                 b.Juros, b.PercDesconto, b.Desconto, b.ValorPago});
            // A payment made only of discount moves no money and leaves no cash row. The form on
            // the cash row comes from buscafpg, while b.Forma stays on the payment row.
            if (b.ValorPago > kZero)
                LancarNoCaixa(d, {codigo, b.Titulo, t.Empresa, b.Conta, b.Plano, buscafpg(d, QStringLiteral("D")), b.Data,
                                  t.Nome, b.ValorPago});
            // Has to follow the insert, or the new payment would be missing from the sums.
            RecalcularTituloPagar(d, b.Titulo, b.Data);
        });
    } catch (const ERecusa& r) {
        // The refusal raised inside the lambda becomes an ordinary return value here; other
        // standard exceptions are rethrown with the operation's text in front.
        return r.Recusa();
    } catch (const std::exception& e) {
        throw Excecao(QStringLiteral("Erro ao Baixar parcela!\r") + MensagemDaExcecao(e));
    }
    // Set only after the write has finished; on a refusal or an error the caller's variable keeps
    // what it had.
    if (pagamento) *pagamento = codigo;
    LogInfo(kCompras, QStringLiteral("baixa de titulo a pagar"),
            QStringLiteral("titulo %1 | pagamento %2 | pago %3").arg(b.Titulo).arg(codigo).arg(b.ValorPago.ParaTexto()));
    return {};
}

// Builds the colour, title and text of the hint shown for the draft. The cases run from what is
// missing to what is wrong, and full settlement is what remains when none of the others applies.
TDica DicaDaBaixaPagar(const TBaixaPagar& b, const QString& plano) {
    const Decimal c = b.ValorPago, s = b.ValorAPagar();
    // A slack of 0.009, just under a cent: against a balance of 95.00, a value of 95.004 still
    // counts as equal, while 95.01 is above and 94.99 is partial.
    const Decimal folga(9, 3);
    if (b.Plano <= 0)
        return {QStringLiteral("#2471A3"), QStringLiteral("Escolha o plano de contas"),
                QString::fromUtf8("É a natureza da despesa, e é por ela que este pagamento entra na DRE. Sem plano, o valor sai "
                                  "do caixa mas fica FORA do resultado do período.")};
    if (c <= kZero)
        return {QStringLiteral("#B9770E"), QStringLiteral("Falta o valor pago"),
                QStringLiteral("Saldo a pagar de ") + MoedaComMilhar(s) + QString::fromUtf8(", já com juros e desconto.")};
    if (c > s + folga)
        return {QStringLiteral("#A93226"), QStringLiteral("Valor acima do saldo"),
                QString::fromUtf8("Está pagando ") + MoedaComMilhar(c) + QStringLiteral(" para um saldo de ") +
                    MoedaComMilhar(s) + QStringLiteral(". Confira os juros e o desconto antes de baixar.")};
    if (c < s - folga)
        return {QStringLiteral("#B9770E"), QStringLiteral("Baixa PARCIAL"),
                QStringLiteral("Pagando ") + MoedaComMilhar(c) + QStringLiteral(" de ") + MoedaComMilhar(s) +
                    QString::fromUtf8(". O título continua em aberto com ") + MoedaComMilhar(s - c) + QStringLiteral(", em ") +
                    plano + QStringLiteral(".")};
    return {QStringLiteral("#148F77"), QString::fromUtf8("Quita o título"),
            MoedaComMilhar(c) + QStringLiteral(" em ") + plano + QString::fromUtf8(". O título passa a quitado.")};
}

// ---------------------------------------------------------------- batch

void TLotePagar::Totalizar() {
    // Whatever changes the balance, interest or discount must end here, because ConferirLotePagar
    // compares the payment with TotalFinal. A balance of 1000.00 with 20.00 of interest and 50.00
    // of discount gives 1020.00 and then 970.00.
    TotalCJuros = R2(Saldo + JurosValor);
    TotalFinal = R2(TotalCJuros - DescontoValor);
}
void TLotePagar::JurosPelaTaxa() {
    JurosValor = (JurosPerc * Saldo).Dividido(Cem(), 2);
    Totalizar();
}
void TLotePagar::JurosPeloValor() {
    // Tests the rounded balance because that is the divisor: 0.004 is not zero itself but rounds
    // to 0.00.
    if (R2(Saldo).EhZero()) throw Excecao(QString::fromUtf8("Sem saldo no lote não há taxa de juros a calcular."));
    JurosPerc = (R2(JurosValor) * Cem()).Dividido(R2(Saldo), 2);
    Totalizar();
}
void TLotePagar::DescontoPelaTaxa() {
    // The batch's discount is cut, not rounded, as it always was.
    DescontoValor = (Saldo.Truncado(2) * DescontoPerc.Truncado(2)).Dividido(Cem(), 6).Truncado(2);
    Totalizar();
}
void TLotePagar::DescontoPeloValor() {
    if (R2(Saldo).EhZero()) throw Excecao(QString::fromUtf8("Sem saldo no lote não há taxa de desconto a calcular."));
    DescontoPerc = (R2(DescontoValor) * Cem()).Dividido(R2(Saldo), 2);
    Totalizar();
}

namespace {
// The supplier's open titles marked by the logged user, oldest due date first.
QList<TTituloDoLotePagar> TitulosMarcados(TDados& d, int fornecedor) {
    // A null SITUACAO counts as open. The order matters beyond display: DistribuirPagamento spends
    // the money in this sequence, with the code deciding between equal due dates.
    TConsulta q(d.Conexao, QStringLiteral("SELECT CODIGO, DATA, DTVENCIMENTO, DOC, COALESCE(VL_RESTANTE, 0) FROM CPAGAR "
                                          "WHERE FLAG = 'S' AND FKFORNECE = :F AND FK_USUARIO = :U AND FKEMPRESA = :E AND "
                                          "COALESCE(SITUACAO, '') <> 'T' ORDER BY DTVENCIMENTO, CODIGO"));
    q.Param(QStringLiteral("F")) = fornecedor;
    q.Param(QStringLiteral("U")) = d.idUsuario;
    q.Param(QStringLiteral("E")) = d.idEmpresa;
    q.Abrir();
    QList<TTituloDoLotePagar> r;
    for (; !q.Eof(); q.Proximo())
        r.append({q.Campo(0).ComoInteiro(), q.Campo(1).ComoData(), q.Campo(2).ComoData(), q.Campo(3).ComoTexto().trimmed(),
                  q.Campo(4).ComoDecimal()});
    return r;
}
}  // namespace

// Rebuilds `l` from the marked titles, dropping whatever it held; only the refusal for a missing
// supplier leaves it untouched. A batch needs at least two titles.
TRecusa PrepararLotePagar(TDados& d, int fornecedor, const QDate& hoje, TLotePagar& l) {
    if (fornecedor <= 0) return TRecusa::Aviso(kFalta, QStringLiteral("Selecione o fornecedor!"), QStringLiteral("fornecedor"));
    l = TLotePagar();
    l.Fornecedor = fornecedor;
    l.Titulos = TitulosMarcados(d, fornecedor);
    if (l.Titulos.isEmpty())
        return TRecusa::Aviso(QStringLiteral("Nada marcado"),
                              QString::fromUtf8("Nenhuma conta em aberto deste fornecedor está marcada.\nMarque na lista as "
                                                "contas que entram no lote."));
    if (l.Titulos.size() == 1)
        return TRecusa::Aviso(kAtencao, QString::fromUtf8("Não é possivel fazer baixa em lote para apenas um registro!\nFaça "
                                                          "a baixa individual!"));
    // Provisional: BaixarLotePagar draws the number again just before inserting the batch.
    l.Codigo = d.Numerador(QStringLiteral("CPPAGAMENTO_LOTE"), QStringLiteral("CODIGO"), QStringLiteral("N"));
    l.Data = hoje;
    l.Saldo = kZero;
    for (const TTituloDoLotePagar& t : l.Titulos) l.Saldo = l.Saldo + t.Restante;
    l.Saldo = R2(l.Saldo);
    l.JurosPerc = l.JurosValor = l.DescontoPerc = l.DescontoValor = l.TotalPago = kZero;
    l.Totalizar();
    return {};
}

// Relies on TotalFinal being current, so Totalizar must have run after the last change. As in the
// single payment, the first broken rule is returned.
TRecusa ConferirLotePagar(const TLotePagar& l) {
    if (l.Plano <= 0) return TRecusa::Aviso(kFalta, QStringLiteral("Preencha Plano de Contas"), QStringLiteral("plano"));
    if (l.Conta <= 0) return TRecusa::Aviso(kFalta, QStringLiteral("Preencha Contas"), QStringLiteral("conta"));
    if (l.Forma <= 0) return TRecusa::Aviso(kFalta, QStringLiteral("Preencha Forma de Pagamento"), QStringLiteral("forma"));
    if (!DataAceita(l.Data))
        return TRecusa::Aviso(kAtencao, QString::fromUtf8("A data vai de 01/01/1900 a 31/12/2100."), QStringLiteral("data"));
    if (AlgumForaDoLimite({l.TotalPago, l.JurosValor, l.JurosPerc, l.DescontoValor, l.DescontoPerc}))
        return ForaDoLimite(QStringLiteral("pago"));
    if (l.TotalFinal < l.TotalPago)
        return TRecusa::Aviso(kAtencao, QString::fromUtf8("Valor Pago não pode ser maior que Valor à Pagar!"),
                              QStringLiteral("pago"));
    // The money covers interest first. With 50.00 of interest a payment of 30.00 is refused, which
    // keeps the amount left for the titles in DistribuirPagamento from going below zero.
    if (l.JurosValor > l.TotalPago)
        return TRecusa::Aviso(kAtencao, QString::fromUtf8("Valor Pago não pode ser menor que o Juros!"), QStringLiteral("pago"));
    if (l.TotalPago <= kZero) return TRecusa::Aviso(kFalta, QStringLiteral("Informe o Valor Pago!"), QStringLiteral("pago"));
    return {};
}

// Spreads the batch's payment over its titles in list order, without touching the database. Titles
// of 100.00 and 200.00 with 30.00 of interest and 330.00 paid leave 300.00 for principal: the
// first gets 100.00 plus 10.00 of interest, the second 200.00 plus 20.00. Titles the money does
// not reach get no entry.
QList<TParcelaDoLotePagar> DistribuirPagamento(const TLotePagar& l) {
    const Decimal p = l.TotalPago, j = l.JurosValor, x = l.DescontoValor, dp = l.DescontoPerc;
    // What remains for the titles themselves once the batch's interest is set aside.
    const Decimal a = p - j;
    // `s` accumulates the balances including the current title, `u` only those before it; `u` is
    // therefore advanced at the end of the loop.
    Decimal s = kZero, u = kZero;
    QList<TParcelaDoLotePagar> r;
    for (const TTituloDoLotePagar& t : l.Titulos) {
        s = s + t.Restante;
        // A title covered in full takes its whole balance, and the first one that is not takes
        // what is left plus the batch's discount. With no interest or discount and 150.00 paid on
        // titles of 100.00 and 200.00, the second takes 0 + (150 - 100) = 50.00.
        const Decimal q = a >= s ? t.Restante : x + (a - u);
        // Interest can keep the loop going after the principal has run out. Paying 330.00 with
        // 50.00 of interest on 100.00, 200.00 and 300.00 leaves 280.00: the titles take 100.00 and
        // 180.00, then the third works out at 280 - 300 = -20.00 and is skipped.
        if (q > kZero) {
            TParcelaDoLotePagar parcela;
            parcela.Titulo = t.Codigo;
            parcela.Parcela = q;
            // Interest is shared in proportion to the principal taken: 30.00 x 100 / 300 = 10.00.
            // Eight places in the division leave the rounding to cents for the end. When the
            // payment is all interest, the divisor would be zero.
            parcela.Juros = a > kZero ? R2((j * q).Dividido(a, 8)) : kZero;
            parcela.PercJuros = std::max(kZero, (parcela.Juros * Cem()).Dividido(q, 2));
            parcela.Desconto = (dp * q).Dividido(Cem(), 2);
            // The percentage itself, as a single payment stores it.
            parcela.PercDesconto = R2(dp);
            parcela.Pago = R2(parcela.Parcela + parcela.Juros - parcela.Desconto);
            r << parcela;
        }
        u = u + t.Restante;
        // Once the payment is smaller than the balances added so far, the titles after this one
        // are left alone.
        if (p < s) break;
    }
    return r;
}

namespace {
void InserirLote(TDados& d, const TLotePagar& l) {
    TConsulta q(d.Conexao, QStringLiteral(
        "INSERT INTO CPPAGAMENTO_LOTE (CODIGO, DATA, FK_PLANO, FK_FPG, FK_CONTA, SALDO, JUROS_PERC, JUROS_VALOR, TOTAL_C_JUROS, "
        "DESCONTO_PERC, DESCONTO_VALOR, TOTAL_FINAL, FK_EMPRESA, FK_USUARIO, TOTAL_PAGO) VALUES (:CODIGO, :DATA, :PLANO, "
        ":FORMA, :CONTA, :SALDO, :JP, :JV, :TCJ, :DP, :DV, :TF, :EMPRESA, :USUARIO, :TP)"));
    q.Param(QStringLiteral("CODIGO")) = l.Codigo;
    q.Param(QStringLiteral("DATA")) = l.Data;
    q.Param(QStringLiteral("PLANO")) = l.Plano;
    q.Param(QStringLiteral("FORMA")) = l.Forma;
    q.Param(QStringLiteral("CONTA")) = l.Conta;
    q.Param(QStringLiteral("SALDO")) = QVariant::fromValue(R2(l.Saldo));
    q.Param(QStringLiteral("JP")) = QVariant::fromValue(R2(l.JurosPerc));
    q.Param(QStringLiteral("JV")) = QVariant::fromValue(R2(l.JurosValor));
    q.Param(QStringLiteral("TCJ")) = QVariant::fromValue(R2(l.TotalCJuros));
    q.Param(QStringLiteral("DP")) = QVariant::fromValue(R2(l.DescontoPerc));
    q.Param(QStringLiteral("DV")) = QVariant::fromValue(R2(l.DescontoValor));
    q.Param(QStringLiteral("TF")) = QVariant::fromValue(R2(l.TotalFinal));
    q.Param(QStringLiteral("EMPRESA")) = d.idEmpresa;
    q.Param(QStringLiteral("USUARIO")) = d.idUsuario;
    q.Param(QStringLiteral("TP")) = QVariant::fromValue(R2(l.TotalPago));
    q.Executar();
}

// Locks the batch's titles (by code, so two batches never wait on each other
// crosswise) and refuses when one was paid or changed since the batch was made.
void TravarTitulosDoLote(TDados& d, const TLotePagar& l) {
    QList<TTituloDoLotePagar> titulos = l.Titulos;
    // Sorts a copy, so the batch keeps its due date order. Without it, one batch holding title 7
    // and waiting for 3 could meet another holding 3 and waiting for 7.
    std::sort(titulos.begin(), titulos.end(), [](const auto& a, const auto& b) { return a.Codigo < b.Codigo; });
    for (const TTituloDoLotePagar& t : titulos) {
        TravarLinha(d, QStringLiteral("CPAGAR"), t.Codigo);
        const TTituloAPagar atual = LerTituloAPagar(d, t.Codigo);
        // Checks all the batch's titles, even those the payment will not reach, since the totals
        // were worked out from all of them.
        if (atual.Situacao == QLatin1String("T") || atual.Restante != t.Restante)
            throw ERecusa(TRecusa::Aviso(kAtencao, QString::fromUtf8("O título %1 recebeu outro pagamento enquanto este lote era "
                                                                     "feito. Feche e prepare o lote de novo.")
                                                       .arg(t.Codigo)));
    }
}
}  // namespace

// Writes the batch header, one payment per share and the cash rows under a single locked write.
// Refusals are returned; other exceptions pass through to the caller as they are, without the
// added text of the single payment.
TRecusa BaixarLotePagar(TDados& d, TLotePagar& l, const std::function<void()>& antesDeGravar) {
    if (const TRecusa r = ConferirLotePagar(l); !r.Vazia()) return r;
    // Worked out before the lock from the balances in `l`. That holds because TravarTitulosDoLote
    // refuses the batch if one of those balances changed.
    const QList<TParcelaDoLotePagar> parcelas = DistribuirPagamento(l);
    try {
        GravarComTrava(d, QStringLiteral("baixa em lote do fornecedor %1").arg(l.Fornecedor), [&] {
            TravarTitulosDoLote(d, l);
            if (antesDeGravar) antesDeGravar();
            l.Codigo = d.Numerador(QStringLiteral("CPPAGAMENTO_LOTE"), QStringLiteral("CODIGO"), QStringLiteral("N"));
            // The header goes in before the payments, which refer to it through FK_LOTE.
            InserirLote(d, l);
            for (const TParcelaDoLotePagar& p : parcelas) {
                // Read for the supplier, company and name the new rows need; the shares themselves
                // came from the batch.
                const TTituloAPagar t = LerTituloAPagar(d, p.Titulo);
                const int codigo = d.Numerador(QStringLiteral("CPPAGAMENTO"), QStringLiteral("CODIGO"), QStringLiteral("N"));
                InserirPagamento(d, {codigo, p.Titulo, t.Fornecedor, l.Codigo, l.Plano, l.Conta, l.Forma, l.Data, p.Parcela,
                                     p.PercJuros, p.Juros, p.PercDesconto, p.Desconto, p.Pago});
                RecalcularTituloPagar(d, p.Titulo, l.Data);
                // The money left on the batch's date, not on the day it was typed.
                if (p.Pago > kZero)
                    LancarNoCaixa(d, {codigo, p.Titulo, t.Empresa, l.Conta, l.Plano, l.Forma, l.Data, t.Nome, p.Pago});
            }
            limpaFlagCP(d, l.Fornecedor);
        });
    } catch (const ERecusa& r) {
        return r.Recusa();
    }
    LogInfo(kCompras, QStringLiteral("baixa em lote de titulos a pagar"),
            QStringLiteral("lote %1 | fornecedor %2 | titulos %3 | pago %4")
                .arg(l.Codigo)
                .arg(l.Fornecedor)
                .arg(parcelas.size())
                .arg(l.TotalPago.ParaTexto()));
    return {};
}

// ---------------------------------------------------------------- reversal

void EstornarPagamento(TDados& d, int titulo, int pagamento) {
    // Deletes the payment with its cash row, then derives the title again from the payments that
    // remain. A `pagamento` of zero or less deletes nothing and only recalculates the title.
    GravarComTrava(d, QStringLiteral("estorno do pagamento %1 do titulo a pagar %2").arg(pagamento).arg(titulo), [&] {
        TravarLinha(d, QStringLiteral("CPAGAR"), titulo);
        if (pagamento > 0) {
            // The payment's money comes back to the account with it.
            for (const char* sql : {"DELETE FROM CAIXA WHERE FKPAGAR = :P AND TIPO_MOVIMENTO = 'PA'",
                                    "DELETE FROM CPPAGAMENTO WHERE CODIGO = :P AND FKPAGAR = :T"}) {
                TConsulta q(d.Conexao, QLatin1String(sql));
                q.Param(QStringLiteral("P")) = pagamento;
                // Only the second statement has :T, so it is bound only where the text contains
                // it.
                if (QLatin1String(sql).contains(QLatin1String(":T"))) q.Param(QStringLiteral("T")) = titulo;
                q.Executar();
            }
        }
        const TTituloAPagar t = LerTituloAPagar(d, titulo);
        const TRecalculo r = Recalcular(d, titulo, t.Valor);
        QString situacao = t.Situacao;
        // With no money paid the title goes back to 'A'; with some paid and a balance left it is
        // 'P'; otherwise it keeps its state. A title of 100.00 paid as 40.00 and 60.00 becomes 'P'
        // when the 60.00 is reversed, and 'A' when the 40.00 follows.
        if (r.pago.EhZero())
            situacao = QStringLiteral("A");
        else if (r.restante > kZero)
            situacao = QStringLiteral("P");
        Regravar(d, titulo, r, situacao, nullptr);
    });
    LogInfo(kCompras, QStringLiteral("estorno de pagamento"), QStringLiteral("pagamento %1 do titulo %2").arg(pagamento).arg(titulo));
}

// Lists payments by date, then by code within a day. The LEFT JOIN keeps a payment whose form of
// payment has no matching row, with an empty description; a title without payments gives an empty
// list.
QList<TPagamentoDoTitulo> PagamentosDoTitulo(TDados& d, int titulo) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT P.CODIGO, P.DATA, P.VALOR_PARCELA, P.JUROS, P.DESCONTO, P.VALOR_RECEBIDO, "
                                          "F.DESCRICAO, COALESCE(P.NUMERO_CHEQUE, 0) FROM CPPAGAMENTO P LEFT JOIN "
                                          "FORMA_PAGAMENTO F ON F.CODIGO = P.FK_FORMA_PGTO WHERE P.FKPAGAR = :T "
                                          "ORDER BY P.DATA, P.CODIGO"));
    q.Param(QStringLiteral("T")) = titulo;
    q.Abrir();
    QList<TPagamentoDoTitulo> r;
    for (; !q.Eof(); q.Proximo())
        r.append({q.Campo(0).ComoInteiro(), q.Campo(1).ComoData(), q.Campo(2).ComoDecimal(), q.Campo(3).ComoDecimal(),
                  q.Campo(4).ComoDecimal(), q.Campo(5).ComoDecimal(), q.Campo(6).ComoTexto().trimmed(),
                  q.Campo(7).ComoInteiro()});
    return r;
}
