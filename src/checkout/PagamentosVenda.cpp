/*
 * Keeps one payment line per method on a sale: CadastraFPG inserts the missing lines with value 0,
 * and LancarValorDaForma later replaces the value of one of them. Each posting reads the line and
 * the sale's sums from the database again, checks them in order and writes last, so a refusal
 * changes nothing. ValorQueFalta and TrocoDaVenda are the shared arithmetic behind both the
 * refusals and the banner of VestirCampoValor. SugerirCedulas and TextoDaCedula work on amounts
 * alone, without the database.
 */
#include "checkout/PagamentosVenda.h"

#include "core/data/Dados.h"
#include "core/data/ServicosFinanceiros.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"

#include <QLocale>
#include <algorithm>
#include <vector>

namespace {
const QString kArea = QStringLiteral("Fechamento");
// Mantissa 5 at scale 3, that is 0.005: differences below half a cent count as equal when a
// posting is checked.
const Decimal kMeioCentavo(5, 3);

struct TFormaNova {
    int Codigo = 0;
    QString Tipo;
};

// A null USAVD is read as empty and therefore counts as offered; an explicit 'N' leaves the method
// out. The order by CODIGO fixes the order in which CadastraFPG numbers the new lines.
std::vector<TFormaNova> FormasSemLinha(TDados& d, int venda) {
    TConsulta q(d.Conexao, QStringLiteral("select F.CODIGO, F.TIPO from FORMA_PAGAMENTO F where F.ATIVO = 'S' and "
                                          "upper(trim(coalesce(F.USAVD, ''))) <> 'N' and not exists (select 1 from "
                                          "VENDAS_FPG L where L.VENDAS_MASTER = :V and L.ID_FORMA = F.CODIGO) "
                                          "order by F.CODIGO"));
    q.Param(QStringLiteral("V")).ComoInteiro(venda);
    q.Abrir();
    std::vector<TFormaNova> f;
    for (q.Primeiro(); !q.Eof(); q.Proximo()) f.push_back({q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto().trimmed()});
    return f;
}

// Tells CadastraFPG whether its write reached the database. Looking for the first method is enough
// there, because the lines are written together or not at all.
bool TemLinhaDaForma(TDados& d, int venda, int forma) {
    TConsulta q(d.Conexao, QStringLiteral("select count(*) from VENDAS_FPG where VENDAS_MASTER = :V and ID_FORMA = :F"));
    q.Param(QStringLiteral("V")).ComoInteiro(venda);
    q.Param(QStringLiteral("F")).ComoInteiro(forma);
    q.Abrir();
    return q.Campo(0).ComoInteiro() > 0;
}

struct TLinhaForma {
    bool Existe = false;
    QString Nome, Tipo, Nsu;
    Decimal Valor;
    bool FezTEF = false;
};

// Takes the line with the lowest CODIGO. The left join keeps a line whose method is no longer
// registered, so it can still be posted on.
TLinhaForma LinhaDaForma(TDados& d, int venda, int forma) {
    TConsulta q(d.Conexao, QStringLiteral("select first 1 coalesce(trim(F.DESCRICAO), ''), coalesce(trim(L.TIPO), ''), "
                                          "coalesce(L.VALOR, 0), coalesce(L.FEZ_TEF, 'N'), coalesce(L.NSU, '') from "
                                          "VENDAS_FPG L left join FORMA_PAGAMENTO F on F.CODIGO = L.ID_FORMA where "
                                          "L.VENDAS_MASTER = :V and L.ID_FORMA = :F order by L.CODIGO"));
    q.Param(QStringLiteral("V")).ComoInteiro(venda);
    q.Param(QStringLiteral("F")).ComoInteiro(forma);
    q.Abrir();
    // Existe stays false here, which is how the caller tells a missing line from a line holding 0.
    if (q.Vazia()) return {};
    // The values follow the struct's field order, not the select's: Nsu is column 4 and comes
    // before Valor, which is column 2.
    TLinhaForma l{true, q.Campo(0).ComoTexto(), q.Campo(1).ComoTexto(), q.Campo(4).ComoTexto().trimmed(),
                  q.Campo(2).ComoDecimal(), q.Campo(3).ComoTexto().trimmed() == QLatin1String("S")};
    // The refusals show this name to the cashier, so a method without a description is shown by
    // its code, as in "FORMA 7".
    if (l.Nome.isEmpty()) l.Nome = QStringLiteral("FORMA ") + QString::number(forma);
    return l;
}

// Addresses the line by sale and method and replaces its value, adding nothing to what was there.
// Errors go up to the caller.
void GravarValorDaForma(TDados& d, int venda, int forma, const Decimal& valor) {
    d.GravarAtomico(QStringLiteral("valor da forma de pagamento"), [&] {
        TConsulta q(d.Conexao, QStringLiteral("update VENDAS_FPG set VALOR = :VALOR where VENDAS_MASTER = :V and "
                                              "ID_FORMA = :F"));
        q.Param(QStringLiteral("VALOR")).ComoDecimal(valor);
        q.Param(QStringLiteral("V")).ComoInteiro(venda);
        q.Param(QStringLiteral("F")).ComoInteiro(forma);
        q.Executar();
    });
}

// Point as decimal separator and no grouping, for the log; texts shown to the cashier use MoedaBR.
QString Valor2(const Decimal& v) { return QString::number(v.ParaDouble(), 'f', 2); }

// ",0.00": thousands with a point, cents with a comma.
QString MoedaBR(const Decimal& v) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.ParaDouble(), 'f', 2); }
}

// The first reading takes no lock, so opening a sale that already has its lines costs a single
// query. That answer may be stale by the time of the write, which is why the list is read again
// inside it.
int CadastraFPG(TDados& dados, int venda) {
    std::vector<TFormaNova> formas = FormasSemLinha(dados, venda);
    if (formas.empty()) return 0;
    LogPasso(kArea, QStringLiteral("gravar as linhas de pagamento"),
             QStringLiteral("venda %1 | %2 forma(s)").arg(venda).arg(formas.size()));
    int primeiro = 0;
    try {
        dados.GravarAtomico(
            QStringLiteral("linhas de pagamento da venda ") + QString::number(venda),
            [&] {
                TConsulta q(dados.Conexao,
                            QStringLiteral("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, VALOR, TROCO, "
                                           "FK_USUARIO, SITUACAO, FEZ_TEF, TIPO) values (:CODIGO, :VENDAS_MASTER, "
                                           ":ID_FORMA, 0, 0, :FK_USUARIO, null, 'N', :TIPO)"));
                // The sale row is held for the write and the missing methods
                // read again under it: a second screen opening the same sale
                // at the same moment waits, then finds the lines written.
                TConsulta trava(dados.Conexao, QStringLiteral("select CODIGO from VENDAS_MASTER where CODIGO = :V with lock"));
                trava.Param(QStringLiteral("V")).ComoInteiro(venda);
                trava.Abrir();
                // Overwrites the outer list on purpose: the check after a lost answer, the
                // returned count and the log then speak of what this write inserted, not of what
                // the unlocked reading saw.
                formas = FormasSemLinha(dados, venda);
                // Reset with the list, so that a repeated write does not keep a code taken by an
                // attempt that was undone.
                primeiro = 0;
                for (const TFormaNova& f : formas) {
                    // Every line asks for its own code: another till numbers
                    // its lines at the same time.
                    const int codigo = dados.Numerador(QStringLiteral("VENDAS_FPG"), QStringLiteral("CODIGO"),
                                                       QStringLiteral("N"));
                    if (primeiro == 0) primeiro = codigo;
                    q.Param(QStringLiteral("CODIGO")).ComoInteiro(codigo);
                    q.Param(QStringLiteral("VENDAS_MASTER")).ComoInteiro(venda);
                    q.Param(QStringLiteral("ID_FORMA")).ComoInteiro(f.Codigo);
                    q.Param(QStringLiteral("FK_USUARIO")).ComoInteiro(dados.idUsuario);
                    // The line keeps its own one-letter copy of the type. SomaPagamentos and
                    // LancarValorDaForma recognise cash by the 'D' in this column, not by the
                    // method's register.
                    q.Param(QStringLiteral("TIPO")).ComoTexto(f.Tipo.left(1));
                    q.Executar();
                }
            },
            [&] { return formas.empty() || TemLinhaDaForma(dados, venda, formas.front().Codigo); });
    } catch (const std::exception& e) {
        LogErro(kArea, QStringLiteral("linhas de pagamento nao gravadas"),
                QStringLiteral("venda %1 | %2 forma(s) | %3").arg(venda).arg(formas.size()).arg(ClasseDaExcecao(e) + QStringLiteral(": ") + MensagemDaExcecao(e)));
        // Logged here and passed on, so the caller still has to deal with the failure.
        throw;
    }
    // Empty at this point means that another screen wrote the lines while this one waited for the
    // lock; nothing was inserted, so the result is 0.
    if (formas.empty()) return 0;
    LogInfo(kArea, QStringLiteral("linhas de pagamento gravadas"),
            QStringLiteral("venda %1 | %2 forma(s) | codigos a partir de %3").arg(venda).arg(formas.size()).arg(primeiro));
    return static_cast<int>(formas.size());
}

// With a total of 100.00 and 30.00 received, 70.00 is due; with 120.00 received the difference is
// negative and the result is 0.00.
Decimal ValorQueFalta(const Decimal& total, const Decimal& recebido) {
    const Decimal falta = total - recebido;
    return falta > Decimal() ? falta : Decimal(0, 2);
}

// For a total of 80.00 and lines adding up to 100.00, the change is 20.00 if some of it is cash.
// With no cash the same excess gives 0.00, since cards and the like return no change.
Decimal TrocoDaVenda(const Decimal& total, const Decimal& soma, const Decimal& dinheiro) {
    if (dinheiro.EhZero() || soma <= total) return Decimal(0, 2);
    return soma - total;
}

// The three amounts come from one statement, so they describe the same moment of the sale. A sale
// that does not exist gives the struct's default amounts, not an error.
TSomaPagamentos SomaPagamentos(TDados& dados, int venda) {
    TConsulta q(dados.Conexao,
                QStringLiteral("select coalesce(V.TOTAL, 0), (select coalesce(sum(L.VALOR), 0) from VENDAS_FPG L where "
                               "L.VENDAS_MASTER = V.CODIGO), (select coalesce(sum(L.VALOR), 0) from VENDAS_FPG L where "
                               "L.VENDAS_MASTER = V.CODIGO and L.TIPO = 'D') from VENDAS_MASTER V where V.CODIGO = :V"));
    q.Param(QStringLiteral("V")).ComoInteiro(venda);
    q.Abrir();
    if (q.Vazia()) return {};
    return {q.Campo(0).ComoDecimal(), q.Campo(1).ComoDecimal(), q.Campo(2).ComoDecimal()};
}

// What is due is tested before the change, and the amounts pick the caption. For a total of 80.00:
// nothing received shows "A RECEBER" 80.00 in blue, 50.00 shows "AINDA FALTA" 30.00, 100.00 with
// cash shows "TROCO" 20.00 and locks the field, and exactly 80.00 shows a green 0.00.
TFaixaValor VestirCampoValor(const TSomaPagamentos& s) {
    const Decimal falta = ValorQueFalta(s.Total, s.Recebido);
    const bool recebeu = s.Recebido > Decimal();
    if (falta > Decimal())
        return recebeu ? TFaixaValor{QStringLiteral("AINDA FALTA"), TCorFaixa::Vermelha, falta, false}
                       : TFaixaValor{QStringLiteral("A RECEBER"), TCorFaixa::Azul, falta, false};
    const Decimal troco = TrocoDaVenda(s.Total, s.Recebido, s.Dinheiro);
    if (troco > Decimal()) return {QStringLiteral("TROCO"), TCorFaixa::AzulCheia, troco, true};
    return {QStringLiteral("A RECEBER"), TCorFaixa::Verde, Decimal(0, 2), false};
}

// For 57.30 the rounding gives 58, 60 and 100, the single notes add 200, and the repeats are
// dropped: 58, 60, 100, 200.
QList<Decimal> SugerirCedulas(const Decimal& base) {
    QList<Decimal> lista;
    if (base <= Decimal()) return lista;
    const qint64 centavos = base.ComEscala(2).Mantissa();
    // One cent more than the base, so that rounding up lands strictly above it: for 50.00 the
    // multiple of 50 becomes 100, not 50 again.
    const qint64 c = centavos + 1;
    auto tentar = [&](qint64 reais) {
        const Decimal v = Decimal::DeInteiro(reais);
        // Once five amounts are in, later candidates are dropped, so the order of the attempts
        // below decides which ones survive.
        if (v > base && !lista.contains(v) && lista.size() < 5) lista << v;
    };
    for (qint64 n : {1, 5, 10, 20, 50, 100}) {
        // A whole base such as 57.00 would only get the next real, 58, which helps nobody pay; the
        // step of 1 serves to round cents away.
        if (n == 1 && centavos % 100 == 0) continue;
        // Integer division rounding up to the next multiple of n reais. With 5730 cents and n = 5:
        // (500 + 5731 - 1) / 500 = 12, giving 60.
        tentar(n * ((100 * n + c - 1) / (100 * n)));
    }
    // Then the single notes that cover the base alone; those not above it are turned down by
    // tentar.
    for (qint64 n : {2, 5, 10, 20, 50, 100, 200}) tentar(n);
    // The next multiple of 200 above the base, for sales larger than one note: 450.00 gives (45001
    // + 19999) / 20000 = 3, so 600.
    tentar(((c + 19999) / 20000) * 200);
    // Sorting comes last because the attempts do not arrive in ascending order.
    std::sort(lista.begin(), lista.end());
    return lista;
}

// At scale 2 the mantissa is the amount in cents, so a remainder by 100 tells whether cents must
// be shown: 5550 leaves 50 and keeps two decimals.
QString TextoDaCedula(const Decimal& valor) {
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const Decimal v = valor.ComEscala(2);
    const bool inteiro = v.Mantissa() % 100 == 0;
    return br.toString(v.ParaDouble(), 'f', inteiro ? 0 : 2);
}

// The limits on the value itself come first and need no query; then the line, the card approval
// and the balance are checked, and the write is the last step. A database error is not turned into
// an outcome: it goes up to the caller.
TResultadoLancamento LancarValorDaForma(TDados& dados, int venda, int forma, const Decimal& valor) {
    if (valor < Decimal()) {
        LogAviso(kArea, QStringLiteral("valor negativo barrado"),
                 QStringLiteral("venda %1 | forma %2 | pedido %3").arg(venda).arg(forma).arg(Valor2(valor)));
        Avisar(QString::fromUtf8("Valor inválido"),
               QString::fromUtf8("O valor de um pagamento não pode ser negativo: nada foi lançado.\n\n"
                                 "Para tirar um pagamento, lance 0,00 nele (ou use X ou Esc)."));
        return {TLancamentoForma::ValorInvalido, {}};
    }
    if (valor > TetoDoValorEmReais()) {
        LogAviso(kArea, QStringLiteral("valor acima do teto barrado"),
                 QStringLiteral("venda %1 | forma %2 | pedido %3").arg(venda).arg(forma).arg(valor.ParaTexto()));
        Avisar(QString::fromUtf8("Valor inválido"),
               QString::fromUtf8("O valor de um pagamento vai até %1: nada foi lançado.").arg(TextoDoTetoEmReais()));
        return {TLancamentoForma::ValorInvalido, {}};
    }
    const TLinhaForma linha = LinhaDaForma(dados, venda, forma);
    if (!linha.Existe) {
        LogAviso(kArea, QStringLiteral("forma sem linha na venda"), QStringLiteral("venda %1 | forma %2").arg(venda).arg(forma));
        return {TLancamentoForma::SemLinha, {}};
    }
    const Decimal diferenca = valor - linha.Valor;
    // The difference is tested in both directions, so lowering the value is refused like raising
    // it, and 0 counts as a change too. Posting the same amount again passes.
    if (linha.FezTEF && linha.Valor > Decimal() && (diferenca >= kMeioCentavo || -diferenca >= kMeioCentavo)) {
        LogAviso(kArea, QStringLiteral("valor de cartao aprovado no TEF nao muda"),
                 QStringLiteral("venda %1 | forma %2 %3 | NSU %4 | na forma %5 | pedido %6")
                     .arg(venda)
                     .arg(forma)
                     .arg(linha.Nome, linha.Nsu, Valor2(linha.Valor), Valor2(valor)));
        Avisar(QStringLiteral("Cartão já aprovado"),
               QStringLiteral("Este cartão já foi aprovado no TEF, e o valor dele não pode mais mudar.\n\n"
                              "Para cobrar outro valor, tire este pagamento (X ou Esc) e estorne a transação no TEF."));
        return {TLancamentoForma::CartaoAprovadoNoTEF, {}};
    }
    const TSomaPagamentos soma = SomaPagamentos(dados, venda);
    // The line's present value is already inside Recebido and is about to be replaced, so it is
    // added back. With a total of 100.00 and 70.00 received, 20.00 of it on this line, 30.00 is
    // due and the line may hold up to 50.00.
    const Decimal cabe = ValorQueFalta(soma.Total, soma.Recebido) + linha.Valor;
    // Cash is exempt because its excess becomes change; the half cent keeps a tiny fraction from
    // causing a refusal.
    if (linha.Tipo != QLatin1String("D") && valor - cabe > kMeioCentavo) {
        LogAviso(kArea, QStringLiteral("lancamento acima do saldo barrado"),
                 QStringLiteral("venda %1 | forma %2 %3 | pedido %4 | cabe %5")
                     .arg(venda)
                     .arg(forma)
                     .arg(linha.Nome, Valor2(valor), Valor2(cabe)));
        Avisar(QStringLiteral("Valor acima do que falta"),
               QStringLiteral("Em %1 o valor nao pode passar de R$ %2, que e o que falta receber. Acima disso so em "
                              "dinheiro, que tem troco.")
                   .arg(linha.Nome, MoedaBR(cabe)));
        return {TLancamentoForma::AcimaDoQueFalta, cabe};
    }
    LogInfo(kArea, QStringLiteral("forma de pagamento lancada"),
            QStringLiteral("venda %1 | forma %2 %3 | %4").arg(venda).arg(forma).arg(linha.Nome, Valor2(valor)));
    GravarValorDaForma(dados, venda, forma, valor);
    return {TLancamentoForma::Lancado, {}};
}
