/*
 * Handles the money customers owe: entering and changing titles in CRECEBER, receiving them singly
 * or in a batch, the ageing report and the collection messages. A write checks the typed data
 * first, then enters GravarComTrava, where existing titles are locked and read again before they
 * change. Refusals come back as a TRecusa, empty when the work was done; inside the locked part
 * they are thrown as ERecusa to abandon the write and caught at its edge. A receipt is a
 * CRRECEBIMENTO row with its rows in CAIXA, and its title is recalculated in the same write.
 * Batches and collection messages both start from titles marked FLAG = 'S'.
 */
#include "registers/Receber.h"

#include "core/data/Dados.h"
#include "core/data/ServicosFinanceiros.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "registers/Moeda.h"
#include "registers/Titulos.h"
#include "registers/Travas.h"
#include "ui/reports/RelatorioHtml.h"

namespace {
const QString kFinanceiro = QStringLiteral("Financeiro");
const QString kFalta = QStringLiteral("Falta preencher");
const QString kAtencao = QString::fromUtf8("Atenção");
const Decimal kZero(0, 2);

Decimal Cem() { return Decimal::DeInteiro(100); }

// One value of the logged company's row (null as an empty value).
QVariant DaEmpresa(TDados& d, const char* coluna) {
    // A column name cannot be a bound parameter, so it is placed in the SQL text. Callers must
    // therefore pass a fixed name, as the calls in this file do, and not something typed by a
    // user.
    TConsulta q(d.Conexao, QStringLiteral("SELECT %1 FROM EMPRESA WHERE CODIGO = :E").arg(QLatin1String(coluna)));
    q.Param(QStringLiteral("E")) = d.idEmpresa;
    q.Abrir();
    // A missing company row gives an invalid QVariant, which toInt reads as 0 and DecimalDaEmpresa
    // as zero.
    return q.Vazia() ? QVariant() : q.Campo(0).Valor();
}
// A setting left null counts as zero, so an unset JUROS_DIA means that no interest is proposed.
// The value goes through a TCampo to reuse its decimal conversion.
Decimal DecimalDaEmpresa(TDados& d, const char* coluna) {
    const QVariant v = DaEmpresa(d, coluna);
    return v.isNull() || !v.isValid() ? kZero : TCampo(QString(), v).ComoDecimal();
}

QString NomeDaPessoa(TDados& d, int pessoa) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT RAZAO FROM PESSOA WHERE CODIGO = :P"));
    q.Param(QStringLiteral("P")) = pessoa;
    q.Abrir();
    return q.Vazia() ? QString() : q.Campo(0).ComoTexto().trimmed();
}

// Dates a shop really posts on; beyond them the engine refuses in English or a
// typo (year 9999, year 100) would put cash rows where no report finds them.
bool DataNaJanela(const QDate& data) { return data >= QDate(1900, 1, 1) && data <= QDate(2099, 12, 31); }

}  // namespace

// ---------------------------------------------------------------- titles

TTituloManual NovoTituloManual(TDados& d) {
    // The title has no code yet: GravarTituloManual inserts when Codigo is 0 and fills it in.
    TTituloManual t;
    t.Emissao = Relogio::Agora().date();
    t.Empresa = d.idEmpresa;
    t.Recebido = kZero;
    return t;
}

TTituloManual LerTituloManual(TDados& d, int codigo) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT DATA, DOC, HISTORICO, VALOR, FKCLIENTE, DTVENCIMENTO, TIPO, FKEMPRESA, "
                                          "COALESCE(VRECEBIDO, 0), SITUACAO, COALESCE(FK_VENDA, 0), COALESCE(FK_NFE, 0) "
                                          "FROM CRECEBER WHERE CODIGO = :C"));
    q.Param(QStringLiteral("C")) = codigo;
    q.Abrir();
    // The title may have been removed since the list was shown. Throwing here also covers
    // GravarTituloManual, which reads the title again under lock.
    if (q.Vazia()) throw Excecao(QString::fromUtf8("O título %1 não existe mais.").arg(codigo));
    TTituloManual t;
    t.Codigo = codigo;
    t.Emissao = q.Campo(0).ComoData();
    t.Documento = q.Campo(1).ComoTexto().trimmed();
    t.Historico = q.Campo(2).ComoTexto().trimmed();
    t.Valor = q.Campo(3).ComoDecimal();
    t.Cliente = q.Campo(4).ComoInteiro();
    t.Vencimento = q.Campo(5).ComoData();
    t.Tipo = q.Campo(6).ComoTexto().trimmed();
    t.Empresa = q.Campo(7).ComoInteiro();
    t.Recebido = q.Campo(8).ComoDecimal();
    t.Situacao = q.Campo(9).ComoTexto().trimmed();
    // Either link is enough. A null link was turned into 0 by the query, so it counts as none.
    // GravarTituloManual uses this flag to keep the value and client of such titles.
    t.DeVendaOuNota = q.Campo(10).ComoInteiro() > 0 || q.Campo(11).ComoInteiro() > 0;
    // Repetition belongs to new titles only, so an opened one stands for itself.
    t.Repetir = 1;
    return t;
}

// Tested again by GravarTituloManual on a fresh read, because the copy on screen may be older than
// a payment made elsewhere.
TRecusa PodeAlterarTitulo(const TTituloManual& t) {
    if (t.Situacao == QLatin1String("P") || t.Situacao == QLatin1String("T"))
        return TRecusa::Aviso(kAtencao, QString::fromUtf8("Não é permitido alterar contas baixadas Parcialmente ou Totalmente!"));
    return {};
}

// Gives the due dates after the first, so the list has repetir - 1 entries and is empty for 1 or
// for an invalid date. The day always comes from the first date, so a short month does not pull
// the later ones back: 31/01/2023 repeated 4 times gives 28/02, 31/03 and 30/04.
QList<QDate> VencimentosRepetidos(const QDate& vencimento, int repetir) {
    QList<QDate> r;
    if (!vencimento.isValid()) return r;
    const int dia = vencimento.day();
    // Points to the first day of the next month; only its month and year are used.
    QDate referencia = QDate(vencimento.year(), vencimento.month(), vencimento.daysInMonth()).addDays(1);
    for (int i = 1; i < repetir; ++i) {
        const int mes = referencia.month(), ano = referencia.year();
        // February takes the 28th even in leap years; a shorter month its last day.
        const int ultimo = mes == 2 ? 28 : QDate(ano, mes, 1).daysInMonth();
        const QDate novo(ano, mes, std::min(dia, ultimo));
        r << novo;
        // Steps on from the real end of the month and not from the date just added. In a leap year
        // the day after 28 February is still in February, which would give that month a second
        // title.
        referencia = QDate(ano, mes, novo.daysInMonth()).addDays(1);
    }
    return r;
}

namespace {
// Returns the first problem found. The third argument of Aviso names the field it concerns. Later
// tests lean on earlier ones: the date must be valid and Repetir within range before the repeated
// dates are worked out.
TRecusa ConferirTituloManual(const TTituloManual& t) {
    if (t.Cliente <= 0) return TRecusa::Aviso(kFalta, QStringLiteral("Digite o Cliente!"), QStringLiteral("cliente"));
    if (t.Documento.trimmed().isEmpty())
        return TRecusa::Aviso(kFalta, QStringLiteral("Digite o Documento!"), QStringLiteral("documento"));
    if (!t.Vencimento.isValid())
        return TRecusa::Aviso(kFalta, QStringLiteral("Digite a data de vencimento!"), QStringLiteral("vencimento"));
    if (!DataNaJanela(t.Vencimento))
        return TRecusa::Aviso(kAtencao, QString::fromUtf8("O vencimento vai de 01/01/1900 a 31/12/2099."),
                              QStringLiteral("vencimento"));
    if (t.Valor <= kZero) return TRecusa::Aviso(kFalta, QStringLiteral("Digite o Valor!"), QStringLiteral("valor"));
    if (t.Valor > Decimal::DeInteiro(999999999))
        return TRecusa::Aviso(kAtencao, QString::fromUtf8("O valor é grande demais para um título."), QStringLiteral("valor"));
    // An existing title skips both repetition tests, since saving it never creates others.
    if (t.Codigo == 0 && (t.Repetir < 1 || t.Repetir > 1000))
        return TRecusa::Aviso(kAtencao, QString::fromUtf8("Repetir por aceita de 1 a 1000."), QStringLiteral("repetir"));
    // The dates only move forward, so testing the last covers the rest. Repetir above 1 and a
    // valid date guarantee that the list has a last item. A due date of 15/12/2099 with Repetir 2
    // reaches 15/01/2100 and is refused.
    if (t.Codigo == 0 && t.Repetir > 1 && !DataNaJanela(VencimentosRepetidos(t.Vencimento, t.Repetir).constLast()))
        return TRecusa::Aviso(kAtencao, QString::fromUtf8("As repetições passariam de 31/12/2099. Diminua o Repetir por "
                                                          "ou escolha outro vencimento."),
                              QStringLiteral("repetir"));
    if (t.Documento.trimmed().size() > 15 || t.Historico.trimmed().size() > 50)
        return TRecusa::Aviso(kAtencao, QString::fromUtf8("O documento aceita até 15 letras e o histórico até 50."),
                              QStringLiteral("documento"));
    return {};
}

// Each repetition is a title of its own for the full value, not a share of it: 100.00 repeated 3
// times makes three titles of 100.00 with the same document. VALOR and VL_RESTANTE take the same
// parameter because nothing has been received yet.
void InserirRepeticao(TDados& d, const TTituloManual& t, const QDate& vencimento) {
    TConsulta q(d.Conexao, QStringLiteral("INSERT INTO CRECEBER (CODIGO, DATA, FKEMPRESA, VALOR, TIPO, DOC, FKCLIENTE, "
                                          "HISTORICO, REMESSA, REMESSA_REENVIAR, DESCONTO, JUROS, VRECEBIDO, VL_RESTANTE, "
                                          "SITUACAO, DTVENCIMENTO) VALUES (:CODIGO, :DATA, :EMPRESA, :VALOR, :TIPO, :DOC, "
                                          ":CLIENTE, :HISTORICO, 'N', 'S', 0, 0, 0, :VALOR, 'A', :VENCIMENTO)"));
    q.Param(QStringLiteral("CODIGO")) = d.Numerador(QStringLiteral("CRECEBER"), QStringLiteral("CODIGO"), QStringLiteral("N"));
    q.Param(QStringLiteral("DATA")) = Relogio::Agora().date();
    q.Param(QStringLiteral("EMPRESA")) = d.idEmpresa;
    q.Param(QStringLiteral("VALOR")) = QVariant::fromValue(t.Valor);
    q.Param(QStringLiteral("TIPO")) = t.Tipo;
    q.Param(QStringLiteral("DOC")) = t.Documento;
    q.Param(QStringLiteral("CLIENTE")) = t.Cliente;
    q.Param(QStringLiteral("HISTORICO")) = t.Historico;
    q.Param(QStringLiteral("VENCIMENTO")) = vencimento;
    q.Executar();
}
}  // namespace

// Works on the caller's structure: the texts come back trimmed and in capitals, a new title comes
// back with its code, and a title from a sale or invoice comes back with its stored value and
// client. The checks run after the trimming, so they measure the text that will be stored.
TRecusa GravarTituloManual(TDados& d, TTituloManual& t) {
    t.Documento = t.Documento.trimmed().toUpper();
    t.Historico = t.Historico.trimmed().toUpper();
    if (const TRecusa r = ConferirTituloManual(t); !r.Vazia()) return r;
    const bool novo = t.Codigo == 0;
    try {
        GravarComTrava(d, QStringLiteral("titulo a receber manual"), [&] {
            Decimal restante = t.Valor;
            if (novo) {
                // The number is taken inside the write, and both catch blocks set it back to 0 if
                // the write fails. Otherwise a second attempt would try to update a title that was
                // never kept.
                t.Codigo = d.Numerador(QStringLiteral("CRECEBER"), QStringLiteral("CODIGO"), QStringLiteral("N"));
                TConsulta q(d.Conexao, QStringLiteral(
                    "INSERT INTO CRECEBER (CODIGO, DATA, FKEMPRESA, REMESSA, REMESSA_REENVIAR, FKCONTA, VALOR, DESCONTO, "
                    "JUROS, VRECEBIDO, VL_RESTANTE, SITUACAO, DOC, HISTORICO, FKCLIENTE, DTVENCIMENTO, TIPO) VALUES "
                    "(:CODIGO, :DATA, :EMPRESA, 'N', 'S', 0, :VALOR, 0, 0, 0, :VALOR, 'A', :DOC, :HISTORICO, :CLIENTE, "
                    ":VENCIMENTO, :TIPO)"));
                q.Param(QStringLiteral("CODIGO")) = t.Codigo;
                q.Param(QStringLiteral("DATA")) = t.Emissao.isValid() ? t.Emissao : Relogio::Agora().date();
                q.Param(QStringLiteral("EMPRESA")) = d.idEmpresa;
                q.Param(QStringLiteral("VALOR")) = QVariant::fromValue(t.Valor);
                q.Param(QStringLiteral("DOC")) = t.Documento;
                q.Param(QStringLiteral("HISTORICO")) = t.Historico;
                q.Param(QStringLiteral("CLIENTE")) = t.Cliente;
                q.Param(QStringLiteral("VENCIMENTO")) = t.Vencimento;
                q.Param(QStringLiteral("TIPO")) = t.Tipo;
                q.Executar();
            } else {
                // Another computer may have received the title since it was opened.
                TravarLinha(d, QStringLiteral("CRECEBER"), t.Codigo);
                // Read after the lock, so the state tested here cannot be changed by another save
                // that also locks the title.
                const TTituloManual atual = LerTituloManual(d, t.Codigo);
                if (const TRecusa r = PodeAlterarTitulo(atual); !r.Vazia()) throw ERecusa(r);
                // The value and client of such a title belong to its sale or invoice, so whatever
                // was typed for them is replaced by what is stored.
                if (atual.DeVendaOuNota) {
                    t.Valor = atual.Valor;
                    t.Cliente = atual.Cliente;
                }
                // The balance is rebuilt and not copied, since the value may have changed. With a
                // value of 500.00, nothing received and 50.00 returned by
                // AbatimentoDeDevolucaoVenda, 450.00 remains.
                restante = t.Valor - atual.Recebido - AbatimentoDeDevolucaoVenda()(d, t.Codigo);
                TConsulta q(d.Conexao, QStringLiteral(
                    "UPDATE CRECEBER SET DATA = :DATA, DOC = :DOC, HISTORICO = :HISTORICO, VALOR = :VALOR, "
                    "FKCLIENTE = :CLIENTE, DTVENCIMENTO = :VENCIMENTO, TIPO = :TIPO, VL_RESTANTE = :RESTANTE "
                    "WHERE CODIGO = :CODIGO"));
                q.Param(QStringLiteral("DATA")) = t.Emissao;
                q.Param(QStringLiteral("DOC")) = t.Documento;
                q.Param(QStringLiteral("HISTORICO")) = t.Historico;
                q.Param(QStringLiteral("VALOR")) = QVariant::fromValue(t.Valor);
                q.Param(QStringLiteral("CLIENTE")) = t.Cliente;
                q.Param(QStringLiteral("VENCIMENTO")) = t.Vencimento;
                q.Param(QStringLiteral("TIPO")) = t.Tipo;
                q.Param(QStringLiteral("RESTANTE")) = QVariant::fromValue(restante);
                q.Param(QStringLiteral("CODIGO")) = t.Codigo;
                q.Executar();
            }
            // Only a boleto title takes a boleto number (and a boleto written off
            // at the bank a new one); a carteira, cheque or card title stays as typed.
            if (t.Tipo == QLatin1String("B")) {
                // Runs for edits as well as for new titles: a changed boleto loses its link to the
                // earlier remittance and is marked for sending again before UpdateTipoBoleto is
                // called.
                TConsulta b(d.Conexao, QStringLiteral("UPDATE CRECEBER SET ID_CBR_REMESSA_UUID = NULL, REMESSA_REENVIAR = 'S', "
                                                      "REMESSA = 'N' WHERE CODIGO = :C"));
                b.Param(QStringLiteral("C")) = t.Codigo;
                b.Executar();
                UpdateTipoBoleto(d, t.Codigo);
            }
            // Repetir counts the title already inserted, so 12 adds eleven more. They belong to
            // the same write, and a failure in one of them abandons the whole series.
            if (novo)
                for (const QDate& vencimento : VencimentosRepetidos(t.Vencimento, t.Repetir)) InserirRepeticao(d, t, vencimento);
        });
    } catch (const ERecusa& r) {
        // A refusal is an expected answer and is returned for the screen to show; other exceptions
        // go on to the caller.
        if (novo) t.Codigo = 0;
        return r.Recusa();
    } catch (...) {
        if (novo) t.Codigo = 0;
        throw;
    }
    LogInfo(kFinanceiro, QStringLiteral("titulo a receber gravado"),
            QStringLiteral("titulo %1 | repeticoes %2").arg(t.Codigo).arg(novo ? t.Repetir - 1 : 0));
    return {};
}

// ---------------------------------------------------------------- one title

TTituloAReceber LerTituloAReceber(TDados& d, int codigo) {
    // The left join keeps a title whose client is missing, with an empty name. Null interest,
    // discount, received and remaining amounts read as zero, so callers can calculate with them
    // directly.
    TConsulta q(d.Conexao, QStringLiteral("SELECT R.FKCLIENTE, R.FKEMPRESA, P.RAZAO, R.DOC, R.SITUACAO, R.DATA, R.DTVENCIMENTO, "
                                          "R.VALOR, COALESCE(R.JUROS, 0), COALESCE(R.DESCONTO, 0), COALESCE(R.VRECEBIDO, 0), "
                                          "COALESCE(R.VL_RESTANTE, 0) FROM CRECEBER R LEFT JOIN PESSOA P ON "
                                          "P.CODIGO = R.FKCLIENTE WHERE R.CODIGO = :C"));
    q.Param(QStringLiteral("C")) = codigo;
    q.Abrir();
    if (q.Vazia()) throw Excecao(QString::fromUtf8("O título %1 não existe mais. Atualize a lista.").arg(codigo));
    TTituloAReceber t;
    t.Codigo = codigo;
    t.Cliente = q.Campo(0).ComoInteiro();
    t.Empresa = q.Campo(1).ComoInteiro();
    t.Nome = q.Campo(2).ComoTexto().trimmed();
    t.Documento = q.Campo(3).ComoTexto().trimmed();
    t.Situacao = q.Campo(4).ComoTexto().trimmed();
    t.Emissao = q.Campo(5).ComoData();
    t.Vencimento = q.Campo(6).ComoData();
    t.Valor = q.Campo(7).ComoDecimal();
    t.Juros = q.Campo(8).ComoDecimal();
    t.Desconto = q.Campo(9).ComoDecimal();
    t.Recebido = q.Campo(10).ComoDecimal();
    t.Restante = q.Campo(11).ComoDecimal();
    return t;
}

// The grace period comes from the company's CARENCIA_JUROS, and a null one counts as 0 days.
// Truncating to no decimals makes the mantissa the day count itself; with decimals left, it would
// be a multiple of it.
int DiasDeAtraso(TDados& d, const QDate& vencimento, const QDate& hoje) {
    const QVariant carencia = DaEmpresa(d, "CARENCIA_JUROS");
    return static_cast<int>(DiasAtraso(vencimento, hoje, carencia.toInt()).Truncado(0).Mantissa());
}

// The result is a percentage that grows by the day with no compounding: 10 counted days at a
// JUROS_DIA of 0.10 propose 1.00 percent.
Decimal TaxaDeJurosProposta(TDados& d, const QDate& vencimento, const QDate& hoje) {
    return Decimal::DeInteiro(DiasDeAtraso(d, vencimento, hoje)) * DecimalDaEmpresa(d, "JUROS_DIA");
}

// For a parcel of 200.00 with interest of 5.00 and a discount of 10.00, this gives 205.00 and
// ValorAReceber gives 195.00. Neither is stored, so both follow changes to the fields.
Decimal TBaixa::SaldoComJuros() const { return (ValorParcela + Juros).Arredondado(2); }
Decimal TBaixa::ValorAReceber() const { return (SaldoComJuros() - Desconto).Arredondado(2); }

void TBaixa::JurosPeloValor() {
    // The rate divides by the parcel, so a zero one is refused instead of dividing by zero.
    if (ValorParcela.EhZero()) throw Excecao(QString::fromUtf8("Sem saldo no título não há taxa de juros a calcular."));
    // Interest of 5.00 on 200.00 reads as 2.50 percent, and JurosPelaTaxa turns 2.50 back into
    // 5.00. Both use the parcel without interest.
    PercJuros = (Juros * Cem()).Dividido(ValorParcela, 2);
}
void TBaixa::JurosPelaTaxa() { Juros = (PercJuros * ValorParcela).Dividido(Cem(), 2); }
void TBaixa::DescontoPeloValor() {
    // The rate is read against the balance with interest and written against
    // the balance without it, as the screen always did.
    if (SaldoComJuros().EhZero()) throw Excecao(QString::fromUtf8("Sem saldo no título não há taxa de desconto a calcular."));
    PercDesconto = (Desconto * Cem()).Dividido(SaldoComJuros(), 2);
}
// The two directions use different bases. On a parcel of 200.00 with 5.00 of interest, a discount
// of 10.25 reads as 5.00 percent of 205.00, while a rate of 5.00 typed here gives 10.00. Calling
// one after the other therefore changes the amount.
void TBaixa::DescontoPelaTaxa() { Desconto = (PercDesconto * ValorParcela).Dividido(Cem(), 2); }

// Proposes receiving the whole balance with the interest due on the given day. The amount received
// starts at zero and has to be filled in before ConferirBaixa accepts a balance to pay.
TBaixa NovaBaixa(TDados& d, const TTituloAReceber& t, const QDate& hoje) {
    TBaixa b;
    b.Titulo = t.Codigo;
    // An unset general cash account becomes 0, which ConferirBaixa refuses with the advice to
    // configure it.
    b.Conta = DaEmpresa(d, "ID_CAIXA_GERAL").toInt();
    b.Forma = 1;
    b.Data = hoje;
    b.ValorParcela = t.Restante;
    b.PercJuros = TaxaDeJurosProposta(d, t.Vencimento, hoje);
    // Needs ValorParcela and PercJuros, so it comes after both have been set.
    b.JurosPelaTaxa();
    b.PercDesconto = b.Desconto = b.ValorRecebido = kZero;
    return b;
}

namespace {
// What the cash rows of one receipt need. BaixarTitulo and BaixarLote fill it by position, and
// several neighbouring fields are plain integers, so changing their order here would swap values
// without an error from the compiler.
struct TLinhasDoRecebimento {
    int Recebimento = 0, Titulo = 0, Empresa = 0;
    QDate Data;
    int Plano = 0, Conta = 0, Forma = 0, Turno = 0;
    QString Nome;
    Decimal Valor;
    // The fee row: its kind and history differ between one title and a batch.
    QString TipoTaxa, HistoricoTaxa;
};

// A payment method that is missing, or has no fee, gives zero, and no fee row is then written.
Decimal TaxaDaForma(TDados& d, int forma) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT COALESCE(TAXA, 0) FROM FORMA_PAGAMENTO WHERE CODIGO = :F"));
    q.Param(QStringLiteral("F")) = forma;
    q.Abrir();
    return q.Vazia() ? kZero : q.Campo(0).ComoDecimal();
}

// Writes one cash movement; the caller puts the amount in entrada or saida and passes zero for the
// other. The company is a separate argument because the money row belongs to the title's company
// and the fee row to the logged one.
void InserirLinhaCaixa(TDados& d, const TLinhasDoRecebimento& l, const QString& tipo, const QString& historico,
                       const Decimal& entrada, const Decimal& saida, const QVariant& plano, int empresa) {
    TConsulta q(d.Conexao, QStringLiteral(
        "INSERT INTO CAIXA (CODIGO, EMISSAO, HORA_EMISSAO, DOC, HISTORICO, TIPO_MOVIMENTO, ECARTAO, ENTRADA, SAIDA, FKPLANO, "
        "FKCONTA, FPG, FKRECEBER, TRANSFERENCIA, ID_USUARIO, EMPRESA, DT_CADASTRO, ID_SUBCAIXA) VALUES (:CODIGO, :EMISSAO, "
        ":HORA, :DOC, :HISTORICO, :TIPO, 'C', :ENTRADA, :SAIDA, :PLANO, :CONTA, :FPG, :RECEBER, 0, :USUARIO, :EMPRESA, "
        ":CADASTRO, :TURNO)"));
    // The clock is read once, so the hour and the entry date belong to the same moment. EMISSAO is
    // the date of the receipt, which may be another day.
    const QDateTime agora = Relogio::Agora();
    q.Param(QStringLiteral("CODIGO")) = d.Numerador(QStringLiteral("CAIXA"), QStringLiteral("CODIGO"), QStringLiteral("N"));
    q.Param(QStringLiteral("EMISSAO")) = l.Data;
    q.Param(QStringLiteral("HORA")) = agora.time();
    // Ties the row to its title and receipt: title 12 with receipt 345 gives REC.12/345.
    q.Param(QStringLiteral("DOC")) = QStringLiteral("REC.%1/%2").arg(l.Titulo).arg(l.Recebimento);
    q.Param(QStringLiteral("HISTORICO")) = historico.left(50);
    q.Param(QStringLiteral("TIPO")) = tipo;
    q.Param(QStringLiteral("ENTRADA")) = QVariant::fromValue(entrada);
    q.Param(QStringLiteral("SAIDA")) = QVariant::fromValue(saida);
    q.Param(QStringLiteral("PLANO")) = plano;
    q.Param(QStringLiteral("CONTA")) = l.Conta;
    q.Param(QStringLiteral("FPG")) = l.Forma;
    q.Param(QStringLiteral("RECEBER")) = l.Recebimento;
    q.Param(QStringLiteral("USUARIO")) = d.idUsuario;
    q.Param(QStringLiteral("EMPRESA")) = empresa;
    q.Param(QStringLiteral("CADASTRO")) = agora.date();
    // No shift is stored as null and not as 0.
    q.Param(QStringLiteral("TURNO")) = l.Turno > 0 ? QVariant(l.Turno) : QVariant();
    q.Executar();
}

// The receipt's money row and, for a method with a fee, the fee row; the
// receipt's earlier rows go first. Runs inside the caller's write.
void EscreverLinhasDoRecebimento(TDados& d, const TLinhasDoRecebimento& l) {
    // FKRECEBER holds the receipt code, so deleting by it removes the money row and the fee row
    // together, and writing a receipt again does not count it twice.
    TConsulta apagar(d.Conexao, QStringLiteral("DELETE FROM CAIXA WHERE FKRECEBER = :R"));
    apagar.Param(QStringLiteral("R")) = l.Recebimento;
    apagar.Executar();
    const Decimal valor = l.Valor.Arredondado(2);
    InserirLinhaCaixa(d, l, QStringLiteral("RE"), l.Nome, valor, kZero, l.Plano, l.Empresa);
    const Decimal taxa = TaxaDaForma(d, l.Forma);
    if (taxa <= kZero) return;
    // The money row keeps the full amount and the fee goes out separately: 200.00 with a fee of
    // 2.50 percent enters as 200.00 and leaves as 5.00.
    const Decimal tarifa = (valor * taxa).Dividido(Cem(), 2);
    InserirLinhaCaixa(d, l, l.TipoTaxa, l.HistoricoTaxa, kZero, tarifa, DaEmpresa(d, "ID_PLANO_TAXA_CARTAO"), d.idEmpresa);
}

// No title of a shop comes near this; beyond it the sums and their columns overflow.
TRecusa ValoresDaBaixaNoLimite(std::initializer_list<Decimal> valores) {
    // The limit of 999,999,999 itself passes. Negative values are not caught here, so callers
    // refuse them before this.
    for (const Decimal& v : valores)
        if (v > Decimal::DeInteiro(999999999))
            return TRecusa::Aviso(kAtencao, QString::fromUtf8("Juros, desconto e valor recebido vão até 999.999.999,00."),
                                  QStringLiteral("recebido"));
    return {};
}

TRecusa DataDoRecebimentoNaJanela(const QDate& data) {
    if (DataNaJanela(data)) return {};
    return TRecusa::Aviso(kAtencao, QString::fromUtf8("A data do recebimento vai de 01/01/1900 a 31/12/2099."),
                          QStringLiteral("data"));
}

// Returns the first problem, judging only what is in the structure. Whether the title still has
// this balance is decided later by BaixarTitulo, under lock.
TRecusa ConferirBaixa(const TBaixa& b) {
    if (b.Plano <= 0) return TRecusa::Aviso(kFalta, QStringLiteral("Digite PLANO DE CONTAS!"), QStringLiteral("plano"));
    if (b.Conta <= 0)
        return TRecusa::Aviso(kAtencao, QStringLiteral("Configure a conta caixa no cadastro de empresa!"), QStringLiteral("conta"));
    if (!b.Data.isValid()) return TRecusa::Aviso(kFalta, QStringLiteral("Digite DATA DE  PAGAMENTO!"), QStringLiteral("data"));
    if (const TRecusa r = DataDoRecebimentoNaJanela(b.Data); !r.Vazia()) return r;
    if (b.ValorRecebido < kZero || b.Juros < kZero || b.Desconto < kZero)
        return TRecusa::Aviso(kAtencao, QString::fromUtf8("Valores negativos não são aceitos na baixa."),
                              QStringLiteral("recebido"));
    if (const TRecusa r = ValoresDaBaixaNoLimite({b.ValorRecebido, b.Juros, b.Desconto, b.PercJuros, b.PercDesconto}); !r.Vazia())
        return r;
    // Paying less than the amount due is allowed and leaves a balance. A discount above the
    // balance is also stopped here: 100.00 less 120.00 leaves -20.00 to receive, and even a
    // payment of 0.00 is greater than that.
    if (b.ValorRecebido.Arredondado(2) > b.ValorAReceber())
        return TRecusa::Aviso(kAtencao, QString::fromUtf8("VALOR RECEBIDO não pode ser maior que valor da conta!"),
                              QStringLiteral("recebido"));
    // A payment of zero passes only when nothing is left to receive, as when a discount of 50.00
    // covers a parcel of 50.00.
    if (b.ValorAReceber() > kZero && b.ValorRecebido <= kZero)
        return TRecusa::Aviso(kFalta, QStringLiteral("Digite o valor Recebido!"), QStringLiteral("recebido"));
    return {};
}

// Shared by single and batch receipts. The client, cheque, shift and batch are stored as null when
// they are not above zero; a single receipt passes 0 as its batch. The discount rate is an
// argument of its own because a batch passes one worked out for the whole group.
void InserirRecebimento(TDados& d, int codigo, const TBaixa& b, int cliente, int lote, const Decimal& percDesconto) {
    TConsulta q(d.Conexao, QStringLiteral(
        "INSERT INTO CRRECEBIMENTO (CODIGO, FKCLIENTE, FKRECEBER, DATA, FKPLANO, FKUSUARIO, FKKEMPRESA, FKCONTA, "
        "FK_FORMA_PGTO, NUMERO_CHEQUE, VALOR_PARCELA, PERC_JUROS, JUROS, PERC_DESCONTO, DESCONTO, VALOR_RECEBIDO, "
        "ID_SUBCAIXA, FKLOTE) VALUES (:CODIGO, :CLIENTE, :TITULO, :DATA, :PLANO, :USUARIO, :EMPRESA, :CONTA, :FORMA, "
        ":CHEQUE, :PARCELA, :PJUROS, :JUROS, :PDESCONTO, :DESCONTO, :RECEBIDO, :TURNO, :LOTE)"));
    q.Param(QStringLiteral("CODIGO")) = codigo;
    q.Param(QStringLiteral("CLIENTE")) = cliente > 0 ? QVariant(cliente) : QVariant();
    q.Param(QStringLiteral("TITULO")) = b.Titulo;
    q.Param(QStringLiteral("DATA")) = b.Data;
    q.Param(QStringLiteral("PLANO")) = b.Plano;
    q.Param(QStringLiteral("USUARIO")) = d.idUsuario;
    q.Param(QStringLiteral("EMPRESA")) = d.idEmpresa;
    q.Param(QStringLiteral("CONTA")) = b.Conta;
    q.Param(QStringLiteral("FORMA")) = b.Forma;
    q.Param(QStringLiteral("CHEQUE")) = b.NumeroCheque > 0 ? QVariant(b.NumeroCheque) : QVariant();
    q.Param(QStringLiteral("PARCELA")) = QVariant::fromValue(b.ValorParcela);
    q.Param(QStringLiteral("PJUROS")) = QVariant::fromValue(b.PercJuros);
    q.Param(QStringLiteral("JUROS")) = QVariant::fromValue(b.Juros.Arredondado(2));
    q.Param(QStringLiteral("PDESCONTO")) = QVariant::fromValue(percDesconto);
    q.Param(QStringLiteral("DESCONTO")) = QVariant::fromValue(b.Desconto.Arredondado(2));
    q.Param(QStringLiteral("RECEBIDO")) = QVariant::fromValue(b.ValorRecebido.Arredondado(2));
    q.Param(QStringLiteral("TURNO")) = b.Turno > 0 ? QVariant(b.Turno) : QVariant();
    q.Param(QStringLiteral("LOTE")) = lote > 0 ? QVariant(lote) : QVariant();
    q.Executar();
}
}  // namespace

// Receives one title, fully or in part. The caller's structure is changed in one case only: when
// the balance has moved, ValorParcela takes the new one. The receipt number reaches the optional
// pointer only after the write has succeeded.
TRecusa BaixarTitulo(TDados& d, TBaixa& b, int* recebimento, const std::function<void()>& antesDeGravar) {
    if (const TRecusa r = ConferirBaixa(b); !r.Vazia()) return r;
    int codigo = 0;
    try {
        GravarComTrava(d, QStringLiteral("baixa do titulo %1").arg(b.Titulo), [&] {
            // The title stays locked to this computer until the receipt is committed:
            // a second one waits here and then sees the balance this one left.
            TravarLinha(d, QStringLiteral("CRECEBER"), b.Titulo);
            // Read after the lock, so the balance compared below already includes any payment this
            // call had to wait for.
            const TTituloAReceber t = LerTituloAReceber(d, b.Titulo);
            if (t.Situacao == QLatin1String("T") || t.Restante != b.ValorParcela) {
                // The new balance is handed back, so after the user has checked the amounts a
                // second attempt compares equal and can go through.
                b.ValorParcela = t.Restante;
                throw ERecusa(TRecusa::Aviso(
                    kAtencao,
                    QString::fromUtf8("Este título recebeu outro pagamento enquanto esta baixa era feita: o saldo agora é "
                                      "R$ %1. Confira os valores e salve de novo.")
                        .arg(MoedaComMilhar(t.Restante)),
                    QStringLiteral("recebido")));
            }
            // Runs once the title is locked and confirmed but before the first row is written, so
            // an exception from it stops the receipt.
            if (antesDeGravar) antesDeGravar();
            codigo = d.Numerador(QStringLiteral("CRRECEBIMENTO"), QStringLiteral("CODIGO"), QStringLiteral("N"));
            InserirRecebimento(d, codigo, b, t.Cliente, 0, b.PercDesconto);
            // A title settled by discount alone still gets its receipt, but no money moved, so it
            // gets no cash row.
            if (b.ValorRecebido > kZero) {
                TLinhasDoRecebimento l{codigo, b.Titulo, t.Empresa, b.Data, b.Plano, b.Conta, b.Forma, b.Turno, t.Nome,
                                       b.ValorRecebido, QStringLiteral("RE"), t.Nome + QString::fromUtf8(" - TAXA CARTÃO")};
                EscreverLinhasDoRecebimento(d, l);
            }
            // Comes once the new receipt is in the table, and within the same write, so the
            // receipt and the title's new state are kept together.
            RecalcularTituloAposRecebimento(d, b.Titulo, b.Data);
        });
    } catch (const ERecusa& r) {
        // A refusal is returned with its own text. Other standard exceptions are wrapped in an
        // Excecao that says the receipt failed.
        return r.Recusa();
    } catch (const std::exception& e) {
        throw Excecao(QStringLiteral("Erro ao Baixar parcela!\r") + MensagemDaExcecao(e));
    }
    if (recebimento) *recebimento = codigo;
    LogInfo(kFinanceiro, QStringLiteral("baixa de titulo"),
            QStringLiteral("titulo %1 | recebimento %2 | recebido %3").arg(b.Titulo).arg(codigo).arg(b.ValorRecebido.ParaTexto()));
    return {};
}

// ---------------------------------------------------------------- batch

TRecusa PrepararLote(TDados& d, int cliente, const QDate& hoje, TLote& l) {
    // Leaves the caller's batch untouched; past this point it is cleared and filled again.
    if (cliente <= 0) return TRecusa::Aviso(kFalta, QStringLiteral("Selecione o Cliente!"), QStringLiteral("cliente"));
    l = TLote();
    l.Cliente = cliente;
    l.Data = hoje;
    const Decimal jurosDia = DecimalDaEmpresa(d, "JUROS_DIA");
    // Tells the caller whether the company charges daily interest at all, whatever the dates of
    // the selected titles.
    l.JurosPelaRegra = jurosDia > kZero;
    // The order matters beyond the screen: Ratear spends the payment in this sequence, so the
    // oldest due dates are covered first and the code settles ties.
    TConsulta q(d.Conexao, QStringLiteral("SELECT CODIGO, DATA, DOC, COALESCE(VL_RESTANTE, 0), DTVENCIMENTO FROM CRECEBER "
                                          "WHERE FLAG = 'S' AND FKCLIENTE = :C AND COALESCE(SITUACAO, '') <> 'T' "
                                          "ORDER BY DTVENCIMENTO, CODIGO"));
    q.Param(QStringLiteral("C")) = cliente;
    q.Abrir();
    Decimal semJuros, juros, comJuros;
    for (; !q.Eof(); q.Proximo()) {
        TTituloDoLote t;
        t.Codigo = q.Campo(0).ComoInteiro();
        t.Emissao = q.Campo(1).ComoData();
        t.Documento = q.Campo(2).ComoTexto().trimmed();
        t.Restante = q.Campo(3).ComoDecimal();
        t.Vencimento = q.Campo(4).ComoData();
        t.Dias = DiasDeAtraso(d, t.Vencimento, hoje);
        // Simple interest per title, cut to three decimals and not rounded. A rate of 0.033 over 7
        // days on 123.45 gives 0.2851695, kept as 0.285. The third decimal stays until the totals,
        // so that rounding each title does not add up.
        t.Juros = (jurosDia * Decimal::DeInteiro(t.Dias) * t.Restante).Dividido(Cem(), 8).Truncado(3);
        t.SaldoComJuros = (t.Restante + t.Juros).Truncado(3);
        semJuros += t.Restante;
        juros += t.Juros;
        comJuros += t.SaldoComJuros;
        l.Titulos << t;
    }
    // Tested after the loop because the count is known only then. On this refusal and the next,
    // the batch keeps the titles it found but its totals have not been worked out.
    if (l.Titulos.size() == 1)
        return TRecusa::Aviso(kAtencao, QString::fromUtf8("Não é possivel fazer baixa em lote para apenas um registro!\r\n"
                                                          "Faça a baixa individual!"));
    if (l.Titulos.isEmpty())
        return TRecusa::Aviso(QStringLiteral("Nada marcado"),
                              QString::fromUtf8("Nenhum título em aberto deste cliente está marcado.\r\n"
                                                "Marque na lista os títulos que entram no lote."));
    l.Saldo = semJuros.Arredondado(2);
    l.JurosValor = juros.Arredondado(2);
    l.TotalCJuros = comJuros.Arredondado(2);
    l.JurosPerc = kZero;
    // A zero total would divide by zero, so the rate then stays at zero.
    if (l.Saldo > kZero && !l.TotalCJuros.EhZero()) {
        // The rate opens as the share of interest in the total with interest, not in the balance:
        // 5.00 on a balance of 200.00 gives 100 less 97.56, or 2.44. The methods of TLote that
        // convert between rate and amount work on the balance.
        const Decimal perc = (Cem() - (l.Saldo * Cem()).Dividido(l.TotalCJuros, 8)).Arredondado(2);
        if (perc > kZero) l.JurosPerc = perc;
    }
    l.DescontoPerc = l.DescontoValor = l.TotalRecebido = kZero;
    l.TotalFinal = (l.TotalCJuros - l.DescontoValor).Arredondado(2);
    return {};
}

// Must follow any change to the balance, interest or discount; the four methods below call it
// themselves. It rounds nothing and does not touch the amount received.
void TLote::Totalizar() {
    TotalCJuros = Saldo + JurosValor;
    TotalFinal = TotalCJuros - DescontoValor;
}
void TLote::JurosPelaTaxa() {
    // The rate applies to the balance without interest: 2.50 on 200.00 gives 5.000. The amount is
    // cut at three decimals, and BaixarLote brings it to cents before saving.
    JurosValor = (JurosPerc * Saldo).Dividido(Cem(), 8).Truncado(3);
    Totalizar();
}
void TLote::JurosPeloValor() {
    // With no balance the rate is zero, whereas a single receipt throws in the same situation.
    JurosPerc = Saldo.EhZero() ? kZero : (JurosValor * Cem()).Dividido(Saldo, 8).Truncado(3);
    // Only the rate is held at zero. A negative amount stays as typed, and ConferirLote refuses it
    // later.
    if (JurosPerc < kZero) JurosPerc = kZero;
    Totalizar();
}
void TLote::DescontoPelaTaxa() {
    DescontoValor = (DescontoPerc * Saldo).Dividido(Cem(), 8).Truncado(3);
    Totalizar();
}
void TLote::DescontoPeloValor() {
    // Both discount directions use the balance without interest, so 10.00 on 200.00 reads as 5.00
    // percent and 5.00 percent gives 10.00 again.
    DescontoPerc = Saldo.EhZero() ? kZero : (DescontoValor * Cem()).Dividido(Saldo, 2);
    Totalizar();
}

namespace {
// Expects amounts already in cents and totals brought up to date, which BaixarLote does just
// before calling. Returns the first problem found.
TRecusa ConferirLote(const TLote& l) {
    if (l.Plano <= 0) return TRecusa::Aviso(kFalta, QStringLiteral("Preencha Plano de Contas"), QStringLiteral("plano"));
    if (l.Conta <= 0) return TRecusa::Aviso(kFalta, QStringLiteral("Preencha Contas"), QStringLiteral("conta"));
    if (l.Forma <= 0) return TRecusa::Aviso(kFalta, QStringLiteral("Preencha Forma de Pagamento"), QStringLiteral("forma"));
    if (!l.Data.isValid())
        return TRecusa::Aviso(kFalta, QString::fromUtf8("Digite a data do recebimento!"), QStringLiteral("data"));
    if (const TRecusa r = DataDoRecebimentoNaJanela(l.Data); !r.Vazia()) return r;
    // A discount above the balance with interest leaves a negative total to
    // receive: that is what the user must read, not a word about negatives.
    if (l.DescontoValor > l.TotalCJuros)
        return TRecusa::Aviso(kAtencao, QString::fromUtf8("O desconto não pode ser maior que o saldo com juros."),
                              QStringLiteral("desconto"));
    if (l.TotalRecebido < kZero || l.JurosValor < kZero || l.DescontoValor < kZero)
        return TRecusa::Aviso(kAtencao, QString::fromUtf8("Valores negativos não são aceitos na baixa."),
                              QStringLiteral("recebido"));
    if (const TRecusa r = ValoresDaBaixaNoLimite({l.TotalRecebido, l.JurosValor, l.DescontoValor, l.JurosPerc, l.DescontoPerc});
        !r.Vazia())
        return r;
    if (l.TotalRecebido > l.TotalFinal)
        return TRecusa::Aviso(kAtencao, QString::fromUtf8("Valor Recebido não pode ser maior que Valor à Receber!"),
                              QStringLiteral("recebido"));
    // Interest is paid before principal. This also keeps the principal worked out in Ratear from
    // going negative: what is received less the interest is at least zero, and the discount only
    // adds to it.
    if (l.JurosValor > l.TotalRecebido)
        return TRecusa::Aviso(kAtencao, QString::fromUtf8("Valor Recebido não pode ser menor que o Juros!"),
                              QStringLiteral("recebido"));
    // A batch needs some money, so one settled entirely by discount is refused here, while
    // ConferirBaixa accepts that for a single title.
    if (l.TotalRecebido.EhZero())
        return TRecusa::Aviso(kFalta, QStringLiteral("Informe o valor Pago!"), QStringLiteral("recebido"));
    return {};
}

// Stores the batch as a whole; the receipts point to it by Codigo, which must be set before this
// call. SALDO is the balance of the selected titles, even when the payment covers only part of it.
// The two rates are rounded here, while the amounts arrive in cents.
void InserirLote(TDados& d, const TLote& l) {
    TConsulta q(d.Conexao, QStringLiteral(
        "INSERT INTO CRRECEBIMENTO_LOTE (CODIGO, DATA, FK_PLANO, FK_FPG, FK_CONTA, SALDO, JUROS_PERC, JUROS_VALOR, "
        "TOTAL_C_JUROS, DESCONTO_PERC, DESCONTO_VALOR, TOTAL_FINAL, TOTAL_RECEBIDO, FK_EMPRESA, FK_USUARIO) VALUES "
        "(:CODIGO, :DATA, :PLANO, :FORMA, :CONTA, :SALDO, :JPERC, :JVALOR, :CJUROS, :DPERC, :DVALOR, :FINAL, :RECEBIDO, "
        ":EMPRESA, :USUARIO)"));
    q.Param(QStringLiteral("CODIGO")) = l.Codigo;
    q.Param(QStringLiteral("DATA")) = l.Data;
    q.Param(QStringLiteral("PLANO")) = l.Plano;
    q.Param(QStringLiteral("FORMA")) = l.Forma;
    q.Param(QStringLiteral("CONTA")) = l.Conta;
    q.Param(QStringLiteral("SALDO")) = QVariant::fromValue(l.Saldo);
    q.Param(QStringLiteral("JPERC")) = QVariant::fromValue(l.JurosPerc.Arredondado(2));
    q.Param(QStringLiteral("JVALOR")) = QVariant::fromValue(l.JurosValor);
    q.Param(QStringLiteral("CJUROS")) = QVariant::fromValue(l.TotalCJuros);
    q.Param(QStringLiteral("DPERC")) = QVariant::fromValue(l.DescontoPerc.Arredondado(2));
    q.Param(QStringLiteral("DVALOR")) = QVariant::fromValue(l.DescontoValor);
    q.Param(QStringLiteral("FINAL")) = QVariant::fromValue(l.TotalFinal);
    q.Param(QStringLiteral("RECEBIDO")) = QVariant::fromValue(l.TotalRecebido);
    q.Param(QStringLiteral("EMPRESA")) = d.idEmpresa;
    q.Param(QStringLiteral("USUARIO")) = d.idUsuario;
    q.Executar();
}

// The selection again, locked: what this batch was prepared from must still be there.
void TravarTitulosDoLote(TDados& d, const TLote& l) {
    // Each title is locked first and read afterwards, so the balance compared is the one the batch
    // will work on.
    for (const TTituloDoLote& t : l.Titulos) {
        TravarLinha(d, QStringLiteral("CRECEBER"), t.Codigo);
        TConsulta q(d.Conexao, QStringLiteral("SELECT COALESCE(VL_RESTANTE, 0) FROM CRECEBER WHERE CODIGO = :C AND FLAG = 'S' "
                                              "AND COALESCE(SITUACAO, '') <> 'T' AND FKCLIENTE = :P"));
        q.Param(QStringLiteral("C")) = t.Codigo;
        q.Param(QStringLiteral("P")) = l.Cliente;
        q.Abrir();
        // One title that was paid, unmarked, moved to another client or given a different balance
        // stops the whole batch, because the totals on screen were added up from all of them.
        if (q.Vazia() || q.Campo(0).ComoDecimal() != t.Restante)
            throw ERecusa(TRecusa::Aviso(kAtencao, QString::fromUtf8("Os títulos deste lote mudaram em outro computador "
                                                                     "enquanto a baixa era feita. Atualize a lista e "
                                                                     "marque os títulos de novo.")));
    }
}

// One receipt of the spread: its title, parcel, interest, discount and money.
struct TParcelaDoLote {
    int Titulo = 0;
    Decimal Parcela, Juros, Desconto, Recebido;
};

// Splits the payment among the titles in list order, filling each one before the next. With titles
// of 100.00 and 200.00, interest 6.00, discount 3.00 and 153.00 received, the principal covered is
// 150.00: the first title takes 100.00 and the second 50.00. The interest is split 4.00 and 2.00,
// the discount 2.00 and 1.00, and the money 102.00 and 51.00.
QList<TParcelaDoLote> Ratear(const TLote& l) {
    // The principal paid off is the money left after the interest plus the discount, since a
    // discount also settles debt.
    const Decimal coberto = l.TotalRecebido - l.JurosValor + l.DescontoValor;
    LogPasso(kFinanceiro, QStringLiteral("baixa em lote"),
             QStringLiteral("lote %1 cliente %2 | saldo %3 juros %4 desconto %5 recebido %6 | principal coberto %7")
                 .arg(l.Codigo).arg(l.Cliente)
                 .arg(l.Saldo.ParaTexto(), l.JurosValor.ParaTexto(), l.DescontoValor.ParaTexto(),
                      l.TotalRecebido.ParaTexto(), coberto.ParaTexto()));
    QList<TParcelaDoLote> parcelas;
    Decimal soma, aplicado;
    for (const TTituloDoLote& t : l.Titulos) {
        soma += t.Restante;
        // While the running sum is covered, the title is paid in full. The first one beyond it
        // gets the rest, as in 150.00 - 100.00 = 50.00.
        Decimal p = coberto >= soma ? t.Restante : coberto - aplicado;
        if (p > t.Restante) {
            LogAviso(kFinanceiro, QStringLiteral("baixa em lote: parcela acima do titulo"),
                     QStringLiteral("titulo %1 | parcela %2 limitada ao saldo %3")
                         .arg(t.Codigo).arg(p.ParaTexto(), t.Restante.ParaTexto()));
            p = t.Restante;
        }
        // Adds the full balance even for a title paid in part, so the remainder for the following
        // ones is zero or less and they are skipped.
        aplicado += t.Restante;
        // A title the payment did not reach gets no receipt and keeps its balance.
        if (p <= kZero) continue;
        TParcelaDoLote r{t.Codigo, p.Arredondado(2), kZero, kZero, kZero};
        if (coberto > kZero) {
            // Interest and discount follow each title's share of the principal covered, not of the
            // balance: 6.00 x 50.00 / 150.00 is 2.00.
            r.Juros = (l.JurosValor * p).Dividido(coberto, 8).Truncado(3).Arredondado(2);
            r.Desconto = (l.DescontoValor * p).Dividido(coberto, 8).Truncado(3).Arredondado(2);
        }
        r.Recebido = r.Parcela + r.Juros - r.Desconto;
        parcelas << r;
    }
    // The shares were cut: the last receipt takes what they left, so the
    // receipts (and their cash rows) add up to the money paid.
    if (!parcelas.isEmpty()) {
        Decimal juros, desconto, recebido;
        for (int i = 0; i + 1 < parcelas.size(); ++i) {
            juros += parcelas[i].Juros;
            desconto += parcelas[i].Desconto;
            recebido += parcelas[i].Recebido;
        }
        // Three equal titles sharing 10.00 of interest get 3.33 each, which loses a cent; the last
        // one takes 10.00 less 6.66, or 3.34. The parcel itself is not adjusted, only how
        // interest, discount and money are divided.
        TParcelaDoLote& ultima = parcelas.last();
        ultima.Juros = l.JurosValor - juros;
        ultima.Desconto = l.DescontoValor - desconto;
        ultima.Recebido = l.TotalRecebido - recebido;
    }
    return parcelas;
}
}  // namespace

// Receives a prepared batch: one batch row, then one receipt with cash rows for each title
// reached. The amounts in the caller's structure stay rounded to cents even when the batch is
// refused, and Codigo is set only if it was saved.
TRecusa BaixarLote(TDados& d, TLote& l, const std::function<void()>& antesDeGravar) {
    // The stored columns keep cents: the checks and the spread work on them.
    l.JurosValor = l.JurosValor.Arredondado(2);
    l.DescontoValor = l.DescontoValor.Arredondado(2);
    l.TotalRecebido = l.TotalRecebido.Arredondado(2);
    // The totals must follow the rounded parts, because ConferirLote compares the payment with
    // TotalFinal.
    l.Totalizar();
    if (const TRecusa r = ConferirLote(l); !r.Vazia()) return r;
    const QString nome = NomeDaPessoa(d, l.Cliente);
    try {
        GravarComTrava(d, QStringLiteral("baixa em lote do cliente %1").arg(l.Cliente), [&] {
            // Before the hook and before any number is taken, so a selection that has changed
            // stops the batch with nothing written.
            TravarTitulosDoLote(d, l);
            if (antesDeGravar) antesDeGravar();
            l.Codigo = d.Numerador(QStringLiteral("CRRECEBIMENTO_LOTE"), QStringLiteral("CODIGO"), QStringLiteral("N"));
            // Comes before the receipts, which carry the batch code.
            InserirLote(d, l);
            const QList<TParcelaDoLote> parcelas = Ratear(l);
            // The receipts of a batch carry the batch's discount rate as a fraction: 5.00 percent
            // becomes 0.05, the same on each of them.
            const Decimal percDesconto = l.DescontoPerc.Dividido(Cem(), 2);
            Decimal juros, desconto, principal;
            for (const TParcelaDoLote& p : parcelas) {
                TBaixa b;
                b.Titulo = p.Titulo;
                b.Plano = l.Plano;
                b.Conta = l.Conta;
                b.Forma = l.Forma;
                b.Data = l.Data;
                b.Turno = l.Turno;
                b.ValorParcela = p.Parcela;
                b.Juros = p.Juros;
                b.Desconto = p.Desconto;
                b.ValorRecebido = p.Recebido;
                // The rate is worked out again from the cents this title received, so it agrees
                // with its own row and may differ slightly from the batch's rate.
                b.PercJuros = p.Juros > kZero ? (p.Juros * Cem()).Dividido(p.Parcela, 2) : kZero;
                const int codigo = d.Numerador(QStringLiteral("CRRECEBIMENTO"), QStringLiteral("CODIGO"), QStringLiteral("N"));
                InserirRecebimento(d, codigo, b, l.Cliente, l.Codigo, percDesconto);
                RecalcularTituloAposRecebimento(d, p.Titulo, l.Data, true);
                // The money row goes to the company that owns the title, which can differ from one
                // title to the next, so it is read for each.
                TLinhasDoRecebimento linhas{codigo, p.Titulo, LerTituloAReceber(d, p.Titulo).Empresa, l.Data, l.Plano, l.Conta,
                                            l.Forma, l.Turno, nome, p.Recebido, QStringLiteral("TC"),
                                            QString::fromUtf8("TX CARTÃO-") + nome};
                EscreverLinhasDoRecebimento(d, linhas);
                // These three sums serve only the closing log line, where the principal applied
                // can be compared with the balance selected.
                juros += p.Juros;
                desconto += p.Desconto;
                principal += p.Parcela;
            }
            // Clears the marks on all of the client's titles, including those the payment did not
            // reach, so the next batch starts from a new selection.
            TConsulta marcas(d.Conexao, QStringLiteral("UPDATE CRECEBER SET FLAG = 'N' WHERE FKCLIENTE = :C"));
            marcas.Param(QStringLiteral("C")) = l.Cliente;
            marcas.Executar();
            LogInfo(kFinanceiro, QStringLiteral("baixa em lote aplicada"),
                    QStringLiteral("lote %1 | principal aplicado %2 de %3 | juros %4 desconto %5")
                        .arg(l.Codigo).arg(principal.ParaTexto(), l.Saldo.ParaTexto(), juros.ParaTexto(), desconto.ParaTexto()));
        });
    } catch (const ERecusa& r) {
        // The code was given inside the write that has just been abandoned, so it must not stay in
        // the caller's batch as if that row existed.
        l.Codigo = 0;
        return r.Recusa();
    } catch (...) {
        l.Codigo = 0;
        throw;
    }
    return {};
}

// ---------------------------------------------------------------- ageing

QList<TPosicaoCliente> PosicaoDeRecebiveis(TDados& d, int empresa, const QDate& hoje) {
    // Calendar days from the due date; the interest's grace has no place here.
    TConsulta q(d.Conexao, QStringLiteral(
        "SELECT R.FKCLIENTE, COALESCE(P.RAZAO, '(sem cliente)'), COUNT(*), "
        "SUM(IIF(R.DTVENCIMENTO >= :HOJE, COALESCE(R.VL_RESTANTE, 0), 0)), "
        "SUM(IIF(R.DTVENCIMENTO BETWEEN :D30 AND :D1, COALESCE(R.VL_RESTANTE, 0), 0)), "
        "SUM(IIF(R.DTVENCIMENTO BETWEEN :D60 AND :D31, COALESCE(R.VL_RESTANTE, 0), 0)), "
        "SUM(IIF(R.DTVENCIMENTO BETWEEN :D90 AND :D61, COALESCE(R.VL_RESTANTE, 0), 0)), "
        "SUM(IIF(R.DTVENCIMENTO < :D90, COALESCE(R.VL_RESTANTE, 0), 0)), "
        "SUM(COALESCE(R.VL_RESTANTE, 0)) "
        "FROM CRECEBER R LEFT JOIN PESSOA P ON P.CODIGO = R.FKCLIENTE "
        "WHERE R.FKEMPRESA = :EMPRESA AND COALESCE(R.SITUACAO, '') <> 'T' "
        "GROUP BY R.FKCLIENTE, P.RAZAO ORDER BY 9 DESC, 2"));
    q.Param(QStringLiteral("HOJE")) = hoje;
    // Sets the limits of the bands, which touch without overlapping. With today at 30/06/2024, 1
    // to 30 days late runs from 31/05 to 29/06, 31 to 60 from 01/05 to 30/05, and 61 to 90 from
    // 01/04 to 30/04; anything earlier is in the last band. A title due today is not yet late.
    for (int dias : {1, 30, 31, 60, 61, 90}) q.Param(QStringLiteral("D%1").arg(dias)) = hoje.addDays(-dias);
    q.Param(QStringLiteral("EMPRESA")) = empresa;
    q.Abrir();
    QList<TPosicaoCliente> r;
    // One row per client, the largest total first. A title without a due date falls in no band but
    // still counts in Total, so the bands can add up to less.
    for (; !q.Eof(); q.Proximo()) {
        TPosicaoCliente p;
        p.Cliente = q.Campo(0).ComoInteiro();
        p.Nome = q.Campo(1).ComoTexto().trimmed();
        p.Titulos = q.Campo(2).ComoInteiro();
        p.AVencer = q.Campo(3).ComoDecimal();
        p.Faixa1 = q.Campo(4).ComoDecimal();
        p.Faixa2 = q.Campo(5).ComoDecimal();
        p.Faixa3 = q.Campo(6).ComoDecimal();
        p.Faixa4 = q.Campo(7).ComoDecimal();
        p.Total = q.Campo(8).ComoDecimal();
        r << p;
    }
    return r;
}

// Returns false, after telling the user, when the company has no open title, and true once the
// report has been opened.
bool EmitirPosicaoDeRecebiveis(TDados& d, int empresa, const QDate& hoje) {
    LogPasso(kFinanceiro, QString::fromUtf8("posição de recebíveis"), QString::fromUtf8("montando o relatório"));
    const QList<TPosicaoCliente> linhas = PosicaoDeRecebiveis(d, empresa, hoje);
    if (linhas.isEmpty()) {
        Avisar(QString::fromUtf8("Posição de Recebíveis"), QString::fromUtf8("Não há título em aberto nesta empresa."));
        return false;
    }
    TRelatorioHtml rel(QString::fromUtf8("Posição de Recebíveis"),
                       QString::fromUtf8("Saldo em aberto por cliente e por faixa de atraso, na data de hoje"));
    rel.AddColuna(QStringLiteral("Cliente"), QStringLiteral("CLIENTE"), TAlinRel::raEsquerda, QString(), false);
    rel.AddColuna(QString::fromUtf8("Títulos"), QStringLiteral("QTD"), TAlinRel::raDireita, QStringLiteral("inteiro"), true);
    const char* const colunas[][2] = {{"A vencer", "A_VENCER"}, {"1 a 30 dias", "F1"}, {"31 a 60 dias", "F2"},
                                      {"61 a 90 dias", "F3"}, {"Mais de 90 dias", "F4"}, {"Total", "TOTAL"}};
    for (const auto& c : colunas)
        rel.AddColuna(QString::fromUtf8(c[0]), QLatin1String(c[1]), TAlinRel::raDireita, QStringLiteral("moeda"), true);
    rel.RotuloAssinatura = QString::fromUtf8("Responsável pela cobrança");
    // The callbacks below share this index and the list by reference, so the reader they form must
    // not be used after this function ends.
    int linha = 0;
    TLeituraRelatorio leitura;
    // The same names appear as column keys above and in the table of values below. One changed in
    // a single place would leave its column empty.
    leitura.campos = {QStringLiteral("CLIENTE"), QStringLiteral("QTD"), QStringLiteral("A_VENCER"), QStringLiteral("F1"),
                      QStringLiteral("F2"), QStringLiteral("F3"), QStringLiteral("F4"), QStringLiteral("TOTAL")};
    leitura.primeiro = [&] { linha = 0; };
    leitura.eof = [&] { return linha >= linhas.size(); };
    leitura.proximo = [&] { ++linha; };
    // Reads from the current row, so it may be called only while eof is false. The name is matched
    // in capitals, and an unknown one gives an empty value.
    leitura.campo = [&](const QString& nome) {
        const TPosicaoCliente& p = linhas.at(linha);
        const QHash<QString, QVariant> valores = {
            {QStringLiteral("CLIENTE"), p.Nome},
            {QStringLiteral("QTD"), p.Titulos},
            {QStringLiteral("A_VENCER"), QVariant::fromValue(p.AVencer)},
            {QStringLiteral("F1"), QVariant::fromValue(p.Faixa1)},
            {QStringLiteral("F2"), QVariant::fromValue(p.Faixa2)},
            {QStringLiteral("F3"), QVariant::fromValue(p.Faixa3)},
            {QStringLiteral("F4"), QVariant::fromValue(p.Faixa4)},
            {QStringLiteral("TOTAL"), QVariant::fromValue(p.Total)}};
        return TCampo(nome, valores.value(nome.toUpper()));
    };
    rel.CarregarLeitura(leitura);
    LogInfo(kFinanceiro, QString::fromUtf8("posição de recebíveis"),
            QStringLiteral("%1 cliente(s) com saldo").arg(linhas.size()));
    rel.Abrir();
    return true;
}

// ---------------------------------------------------------------- dunning

QStringList PedacosDaMensagem(const QString& texto, int limite) {
    // Cuts the text into pieces of at most limite characters, breaking between lines where
    // possible so that a parcel's date and amount stay together. The limit must be at least 1, or
    // the cutting loop below would never shorten its line.
    QStringList pedacos;
    QString atual;
    auto fechar = [&] {
        // A piece of spaces or blank lines only is dropped, so no empty message is sent.
        if (!atual.trimmed().isEmpty()) pedacos << atual;
        atual.clear();
    };
    for (QString linha : texto.split(QStringLiteral("\r\n"))) {
        // A line longer than the limit has to be broken. What came before it is closed first to
        // keep the order. With a limit of 10, a line of 23 gives two pieces of 10, and the
        // remaining 3 start the next piece, which later lines may join.
        if (linha.size() > limite) {
            fechar();
            while (linha.size() > limite) {
                pedacos << linha.left(limite);
                linha = linha.mid(limite);
            }
            atual = linha;
        } else if (atual.isEmpty()) {
            atual = linha;
        } else if (atual.size() + 2 + linha.size() <= limite) {
            atual += QStringLiteral("\r\n") + linha;
        } else {
            fechar();
            atual = linha;
        }
    }
    fechar();
    return pedacos;
}

QList<TDevedor> DevedoresACobrar(TDados& d, int cliente, const QDate& hoje) {
    // Shared by both queries, so a client is listed only for parcels that will appear in the
    // message. A title due today is not late yet, and one with no remaining balance, or a null
    // one, is left out.
    const QString condicoes = QStringLiteral("R.DTVENCIMENTO < :HOJE AND COALESCE(R.SITUACAO, '') <> 'T' AND "
                                             "R.VL_RESTANTE > 0 AND R.FLAG = 'S'");
    TConsulta q(d.Conexao, QStringLiteral("SELECT DISTINCT R.FKCLIENTE, P.FANTASIA, P.WHATSAPP FROM CRECEBER R JOIN PESSOA P "
                                          "ON P.CODIGO = R.FKCLIENTE WHERE %1 AND R.FKCLIENTE BETWEEN :DE AND :ATE "
                                          "ORDER BY R.FKCLIENTE").arg(condicoes));
    q.Param(QStringLiteral("HOJE")) = hoje;
    // One client makes the range start and end at its code; zero or less opens it to all positive
    // codes.
    q.Param(QStringLiteral("DE")) = cliente > 0 ? cliente : 1;
    q.Param(QStringLiteral("ATE")) = cliente > 0 ? cliente : 2147483647;
    q.Abrir();
    QString cabecalho = DaEmpresa(d, "MENSAGEM_COBRANCA").toString().trimmed();
    if (cabecalho.isEmpty()) cabecalho = QString::fromUtf8("Olá! Constam parcelas em atraso no seu cadastro:");
    QList<TDevedor> r;
    for (; !q.Eof(); q.Proximo()) {
        // The text starts with the heading and gains one line per parcel, the earliest due first.
        // The line break used is the one at which PedacosDaMensagem splits.
        TDevedor dev{q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto().trimmed(), q.Campo(2).ComoTexto().trimmed(), cabecalho};
        TConsulta t(d.Conexao, QStringLiteral("SELECT R.DTVENCIMENTO, R.VL_RESTANTE FROM CRECEBER R WHERE %1 AND R.FKCLIENTE = :C "
                                              "ORDER BY R.DTVENCIMENTO, R.VL_RESTANTE").arg(condicoes));
        t.Param(QStringLiteral("HOJE")) = hoje;
        t.Param(QStringLiteral("C")) = dev.Cliente;
        t.Abrir();
        for (; !t.Eof(); t.Proximo())
            dev.Texto += QStringLiteral("\r\n") + t.Campo(0).ComoData().toString(QStringLiteral("dd/MM/yyyy")) +
                         QStringLiteral("  R$ ") + MoedaComMilhar(t.Campo(1).ComoDecimal());
        r << dev;
    }
    return r;
}

// Sends through the two functions it is given and keeps only the counts and notes. Each debtor
// ends in exactly one of SemNumero, ComErro and NaFila, so the three add up to Devedores.
TResumoCobranca CobrarAtrasados(const QList<TDevedor>& devedores, int cliente, const TEnviarCobranca& enviar,
                                const std::function<bool(const QString&)>& foneValido) {
    TResumoCobranca r;
    if (devedores.isEmpty()) {
        r.Titulo = QStringLiteral("Nada para cobrar");
        r.Mensagem = QString::fromUtf8("Nenhuma parcela em atraso está marcada. Marque as parcelas vencidas dos clientes que "
                                       "vão receber a cobrança e tente de novo.");
        return r;
    }
    LogPasso(kFinanceiro, QStringLiteral("cobranca por WhatsApp"), QStringLiteral("cliente %1").arg(cliente));
    r.Devedores = devedores.size();
    QStringList notas;
    for (const TDevedor& dev : devedores) {
        // Tested before anything is sent; the debtor is noted for the user and the others go on.
        if (!foneValido(dev.WhatsApp)) {
            ++r.SemNumero;
            notas << dev.Fantasia + QString::fromUtf8(": sem WhatsApp válido no cadastro");
            continue;
        }
        bool erro = false;
        for (const QString& pedaco : PedacosDaMensagem(dev.Texto)) {
            QString texto;
            const int resultado = enviar(dev, pedaco, texto);
            // A result of 1 means the message was queued while the sending program was closed. It
            // counts as queued, and only a note is added at the end.
            if (resultado == 1) r.FaladorFechado = true;
            // Above 1 the piece failed and texto holds the reason. The rest of this debtor's
            // message is not sent, though earlier pieces have already been handed over, and the
            // next debtor is still tried.
            if (resultado > 1) {
                erro = true;
                notas << dev.Fantasia + QStringLiteral(": ") + texto;
                break;
            }
        }
        if (erro) ++r.ComErro;
        else ++r.NaFila;
    }
    LogInfo(kFinanceiro, QStringLiteral("cobranca por WhatsApp"),
            QStringLiteral("%1 cliente(s) | %2 na fila | %3 sem numero | %4 com erro | servidor %5")
                .arg(r.Devedores).arg(r.NaFila).arg(r.SemNumero).arg(r.ComErro)
                .arg(r.FaladorFechado ? QStringLiteral("False") : QStringLiteral("True")));
    // Put before the notes on single clients, because it concerns all the messages.
    if (r.FaladorFechado)
        notas.prepend(QString::fromUtf8("O Falador não está aberto: as mensagens ficaram na fila e saem quando ele for aberto."));
    r.Notas = notas;
    // Nothing queued is reported as a failure even if the only cause was missing numbers. With 5
    // debtors, one without a number and one with an error, the text says 3 of 5 and comes with
    // reservations. Sucesso is set only when each debtor was queued and the sending program was
    // open.
    if (r.NaFila == 0) {
        r.Titulo = QString::fromUtf8("Cobrança não enviada");
        r.Mensagem = QStringLiteral("Nenhuma mensagem foi para a fila do WhatsApp.");
    } else if (r.SemNumero > 0 || r.ComErro > 0 || r.FaladorFechado) {
        r.Titulo = QString::fromUtf8("Cobrança na fila, com ressalvas");
        r.Mensagem = QStringLiteral("%1 de %2 cliente(s) com a cobrança na fila do WhatsApp.").arg(r.NaFila).arg(r.Devedores);
    } else {
        r.Titulo = QString::fromUtf8("Cobrança na fila");
        r.Mensagem = QStringLiteral("%1 cliente(s) com a cobrança na fila do WhatsApp.").arg(r.NaFila);
        r.Sucesso = true;
    }
    return r;
}
